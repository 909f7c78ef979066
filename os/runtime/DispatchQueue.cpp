/*
 * Runs blocks on the main run loop or on pool threads, in the order queued. A background queue
 * keeps its blocks in a deque, and async() submits a drainer to the pool while fewer than the
 * queue's width are at work; each drainer takes blocks until the deque is empty. Each background
 * block counts as one WorkTracker unit from before it is queued until after its captures are
 * destroyed. Later blocks go through DelayedScheduler, or the run loop for the main queue.
 */
#include "os/runtime/DispatchQueue.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>

#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DelayedScheduler.h"
#include "os/runtime/RunLoop.h"
#include "os/runtime/ThreadPool.h"
#include "os/runtime/WorkTracker.h"

namespace os {

struct DispatchQueue::Impl {
    std::string label;
    int width = 1;
    bool isMain = false;
    std::mutex mutex;
    std::deque<Block> blocks;
    int running = 0;  // drainers at work, at most `width`
};

namespace {

thread_local DispatchQueue* tl_current = nullptr;

// Puts the previous queue back on leaving, so a block run inside another queue's block leaves
// current() right for the outer one.
struct CurrentQueueScope {
    DispatchQueue* saved;
    explicit CurrentQueueScope(DispatchQueue* q) : saved(tl_current) { tl_current = q; }
    ~CurrentQueueScope() { tl_current = saved; }
};

// Exceptions stop here: one that escaped would end the drainer without lowering `running`, and the
// queue would lose that place.
void runProtected(const DispatchQueue& q, const DispatchQueue::Block& block) {
    try {
        block();
    } catch (const std::exception& e) {
        log(LogLevel::Error, "os::DispatchQueue " + q.label() + ": uncaught exception in a block: " + e.what());
    } catch (...) {
        log(LogLevel::Error, "os::DispatchQueue " + q.label() + ": uncaught exception in a block");
    }
}

Ref<DispatchQueue> makeQueue(std::string label, int width, bool isMain) {
    auto impl = std::make_unique<DispatchQueue::Impl>();
    impl->label = std::move(label);
    // A width of 0 or less becomes 1; otherwise async() would never find a free place and no block
    // would run.
    impl->width = std::max(1, width);
    impl->isMain = isMain;
    return make<DispatchQueue>(std::move(impl));
}

// Runs blocks of `q` one at a time until none is left; up to `width` drainers run at once.
void drain(const Ref<DispatchQueue>& q) {
    auto& impl = q->impl();
    CurrentQueueScope scope(q.get());
    for (;;) {
        DispatchQueue::Block block;
        {
            std::lock_guard lock(impl.mutex);
            if (impl.blocks.empty()) {
                // Given up under the same lock that saw the deque empty, so an async() that pushes
                // afterwards finds the place free and starts a new drainer.
                --impl.running;
                return;
            }
            block = std::move(impl.blocks.front());
            impl.blocks.pop_front();
        }
        WorkTracker::setThreadHoldsUnit(true);
        runProtected(*q, block);
        // Destroys the captures while this queue is still current and before end(), so work their
        // destructors queue is counted before this unit goes.
        block = nullptr;
        WorkTracker::setThreadHoldsUnit(false);
        WorkTracker::end();
    }
}

}  // namespace

DispatchQueue::DispatchQueue(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
DispatchQueue::~DispatchQueue() = default;

Ref<DispatchQueue> DispatchQueue::main() {
    static auto* q = new Ref<DispatchQueue>(makeQueue("main", 1, true));
    return *q;
}

Ref<DispatchQueue> DispatchQueue::global() {
    // hardware_concurrency() may return 0 when unknown; 0 and 1 both give a width of 2.
    static auto* q = new Ref<DispatchQueue>(
        makeQueue("global", static_cast<int>(std::max(2u, std::thread::hardware_concurrency())), false));
    return *q;
}

Ref<DispatchQueue> DispatchQueue::serial(const std::string& label) { return makeQueue(label, 1, false); }

Ref<DispatchQueue> DispatchQueue::concurrent(const std::string& label, int width) {
    return makeQueue(label, width, false);
}

const std::string& DispatchQueue::label() const { return impl_->label; }
int DispatchQueue::width() const { return impl_->width; }

void DispatchQueue::async(Block block) {
    if (!block) return;
    if (impl_->isMain) {
        RunLoop::main()->perform([this, block = std::move(block)] {
            CurrentQueueScope scope(this);
            block();
        });
        return;
    }
    auto self = this->self<DispatchQueue>();
    // Counted before the push, as a drainer already at work may take the block and call end() at
    // once.
    WorkTracker::begin();
    bool startDrainer = false;
    {
        std::lock_guard lock(impl_->mutex);
        impl_->blocks.push_back(std::move(block));
        // With width 2 and three quick blocks, the first two start a drainer each and the third
        // waits for whichever comes back to the deque first.
        if (impl_->running < impl_->width) {
            ++impl_->running;
            startDrainer = true;
        }
    }
    if (startDrainer) ThreadPool::shared().submit([self] { drain(self); });
}

void DispatchQueue::runHereOrAsync(Block block) {
    if (!block) return;
    if (impl_->isMain || impl_->width != 1) return async(std::move(block));
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->running > 0) {
            // Busy: the drainer at work takes it in turn.
            WorkTracker::begin();
            impl_->blocks.push_back(std::move(block));
            return;
        }
        impl_->running = 1;  // ours: async() now queues behind this block
    }
    WorkTracker::begin();
    {
        CurrentQueueScope scope(this);
        // The caller may itself be a worker in the middle of a counted block, so its own mark is
        // saved and put back.
        const bool held = WorkTracker::threadHoldsUnit();
        WorkTracker::setThreadHoldsUnit(true);
        runProtected(*this, block);
        block = nullptr;
        WorkTracker::setThreadHoldsUnit(held);
    }
    WorkTracker::end();
    bool more = false;
    {
        std::lock_guard lock(impl_->mutex);
        // When blocks were queued meanwhile, `running` stays 1 and the place passes to the drainer
        // submitted below, which lowers it when done; otherwise the queue becomes idle under this
        // same lock.
        more = !impl_->blocks.empty();
        if (!more) impl_->running = 0;
    }
    if (more) ThreadPool::shared().submit([self = this->self<DispatchQueue>()] { drain(self); });
}

void DispatchQueue::sync(Block block) {
    if (!block) return;
    if (isCurrent() && (impl_->isMain || impl_->width == 1))
        Exception::raise(kInternalInconsistencyException,
                         "sync onto the queue \"" + impl_->label + "\" from itself would deadlock");
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    std::exception_ptr error;
    // Refers to the caller's locals, which stay alive because sync() does not return before `done`
    // is set. Catching here keeps the exception from runProtected(), which would only log it.
    auto run = [&] {
        try {
            block();
        } catch (...) {
            error = std::current_exception();
        }
        // Held through the notify: the waiter cannot return and destroy the mutex and condition
        // variable until this lock is released.
        std::lock_guard lock(m);
        done = true;
        cv.notify_all();
    };
    if (impl_->isMain) {
        RunLoop::main()->perform([this, &run] {
            CurrentQueueScope scope(this);
            run();
        });
    } else {
        async(run);
    }
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return done; });
    }
    if (error) std::rethrow_exception(error);
}

void DispatchQueue::after(double seconds, Block block) {
    if (!block) return;
    // Written as a negation so that NaN also takes this path and never becomes a key in the
    // scheduler's ordered map.
    if (!(seconds > 0)) {
        async(std::move(block));
        return;
    }
    if (impl_->isMain) {
        RunLoop::main()->performAfter(seconds, nullptr, {}, [this, block = std::move(block)] {
            CurrentQueueScope scope(this);
            block();
        });
        return;
    }
    // The delay becomes an absolute time: at clock time 100, after(2.5) is due at 102.5. The Ref
    // keeps the queue alive until then.
    DelayedScheduler::shared().add(Clock::now() + seconds, self<DispatchQueue>(), std::move(block));
}

bool DispatchQueue::isMainThread() { return RunLoop::isMainThread(); }

DispatchQueue* DispatchQueue::current() {
    // Looked at before the thread: a serial block run on the main thread by runHereOrAsync()
    // reports the serial queue, not main.
    if (tl_current) return tl_current;
    if (RunLoop::isMainThread()) return main().get();
    return nullptr;
}

bool DispatchQueue::isCurrent() const { return current() == this; }

// If the block throws, std::call_once leaves the flag unset, passes the exception on, and a later
// call tries again.
void dispatchOnce(OnceFlag& flag, const std::function<void()>& block) { std::call_once(flag.flag, block); }

}  // namespace os
