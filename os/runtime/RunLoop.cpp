/*
 * Runs posted blocks and due timers one turn at a time. Posting calls change the queues under the
 * state mutex and then signal the condition variable; the thread in runLoopBody() takes a turn
 * with runOnce(), then checks everything again under that mutex before it sleeps. Blocks and timer
 * callbacks run with the mutex released, so they may call back into the loop. The state mutex is
 * held while a timer's own mutex is taken, so code holding a timer's mutex must not call into the
 * loop. A registry of weak references lets clock changes and cancellations reach the loops of
 * other threads.
 */
#include "os/runtime/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <thread>

#include "os/base/Log.h"
#include "os/runtime/Clock.h"
#include "os/runtime/Timer.h"
#include "os/runtime/WorkTracker.h"

namespace os {

struct RunLoop::State {
    mutable std::mutex mutex;
    std::condition_variable cv;
    std::deque<Block> blocks;
    std::deque<Block> endOfTurn;
    std::vector<Ref<Timer>> timers;
    bool stopRequested = false;
    int blockDepth = 0;  // > 0 while a posted block runs: nested turns run no blocks
    bool waiting = false;
    double waitLimit = 0;
    long sources = 0;

    bool hasAnythingLocked() const {
        if (!blocks.empty() || !endOfTurn.empty() || sources > 0) return true;
        for (auto& t : timers)
            if (t->isValid()) return true;
        return false;
    }

    // Blocks count as due only at depth 0, because a nested turn runs none. Counting them there
    // would make a nested run spin: it would see due work, take a turn that does nothing and look
    // again.
    bool hasDueLocked(double now) const {
        if (blockDepth == 0 && (!blocks.empty() || !endOfTurn.empty())) return true;
        for (auto& t : timers)
            if (t->isValid() && t->fireTime() <= now) return true;
        return false;
    }
    std::optional<double> nextFireLocked() const {
        std::optional<double> next;
        for (auto& t : timers)
            if (t->isValid() && (!next || t->fireTime() < *next)) next = t->fireTime();
        return next;
    }
};

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

struct Registry {
    std::mutex mutex;
    std::vector<Weak<RunLoop>> loops;
};

Registry& registry() {
    static auto* r = new Registry;
    return *r;
}

Ref<RunLoop> makeLoop() {
    static const bool listening = [] {
        Clock::addChangeListener([] {
            for (auto& loop : RunLoop::allRunLoops()) loop->wake();
        });
        return true;
    }();
    (void)listening;
    auto loop = make<RunLoop>();
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::erase_if(r.loops, [](const Weak<RunLoop>& w) { return w.expired(); });
    r.loops.push_back(loop);
    return loop;
}

std::atomic<std::thread::id> g_mainThread{};
thread_local Ref<RunLoop> tl_loop;

void runProtected(const std::function<void()>& block) {
    try {
        block();
    } catch (const std::exception& e) {
        log(LogLevel::Error, std::string("os::RunLoop: uncaught exception in a block: ") + e.what());
    } catch (...) {
        log(LogLevel::Error, "os::RunLoop: uncaught exception in a block");
    }
}

}  // namespace

RunLoop::RunLoop() : state_(std::make_unique<State>()) {}
RunLoop::~RunLoop() = default;

Ref<RunLoop> RunLoop::main() {
    static auto* loop = new Ref<RunLoop>(makeLoop());
    std::thread::id none{};
    // The id is stored only while it is still empty, so the first thread to get here becomes the
    // main one, even if it merely asked isMainThread().
    g_mainThread.compare_exchange_strong(none, std::this_thread::get_id());
    return *loop;
}

Ref<RunLoop> RunLoop::current() {
    if (isMainThread()) return main();
    if (!tl_loop) tl_loop = makeLoop();
    return tl_loop;
}

void RunLoop::setMainThread() {
    main();
    g_mainThread.store(std::this_thread::get_id());
}

bool RunLoop::isMainThread() {
    main();
    return g_mainThread.load() == std::this_thread::get_id();
}

std::vector<Ref<RunLoop>> RunLoop::allRunLoops() {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    std::vector<Ref<RunLoop>> out;
    for (auto& w : r.loops)
        if (auto l = w.lock()) out.push_back(std::move(l));
    return out;
}

// The empty lock closes a gap. runLoopBody() holds the mutex from its checks until the wait
// begins, so after this the loop is either waiting and gets the signal, or has yet to check.
void RunLoop::wake() {
    { std::lock_guard lock(state_->mutex); }
    state_->cv.notify_all();
    WorkTracker::bump();
}

void RunLoop::perform(Block block) {
    {
        std::lock_guard lock(state_->mutex);
        state_->blocks.push_back(std::move(block));
    }
    state_->cv.notify_all();
    WorkTracker::bump();
}

void RunLoop::performAtEndOfTurn(Block block) {
    {
        std::lock_guard lock(state_->mutex);
        state_->endOfTurn.push_back(std::move(block));
    }
    state_->cv.notify_all();
    WorkTracker::bump();
}

void RunLoop::addTimer(const Ref<Timer>& timer) {
    if (!timer || !timer->isValid()) return;
    // The loop is set before the timer joins the list, so that invalidate() on another thread can
    // find it. An invalidation that lands before the insertion has nothing to remove; the second
    // isValid() check covers that case.
    timer->setRunLoop(self<RunLoop>());
    {
        std::lock_guard lock(state_->mutex);
        if (std::find(state_->timers.begin(), state_->timers.end(), timer) == state_->timers.end())
            state_->timers.push_back(timer);
    }
    if (!timer->isValid()) removeTimer(timer.get());  // invalidated meanwhile: do not keep it
    state_->cv.notify_all();
    WorkTracker::bump();
}

void RunLoop::removeTimer(const Timer* timer) {
    Ref<Timer> keep;  // released after the lock
    {
        std::lock_guard lock(state_->mutex);
        auto it = std::find_if(state_->timers.begin(), state_->timers.end(),
                               [&](const Ref<Timer>& t) { return t.get() == timer; });
        if (it == state_->timers.end()) return;
        keep = std::move(*it);
        state_->timers.erase(it);
    }
    WorkTracker::bump();
}

// With a delay of 0 the fire time is the current time, yet a turn already firing its timers has
// made its pick, so the block waits for a later turn. The target serves as a key for
// cancelPerforms().
void RunLoop::performAfter(double delay, const void* target, const std::string& name, Block block) {
    auto timer = make<Timer>(delay, false, [block = std::move(block)](Timer&) { block(); });
    timer->setPerformKey(target, name);
    addTimer(timer);
}

void RunLoop::cancelPerforms(const void* target, const std::string* name) {
    std::vector<Ref<Timer>> matching;
    {
        std::lock_guard lock(state_->mutex);
        for (auto& t : state_->timers)
            if (t->matchesPerform(target, name)) matching.push_back(t);
    }
    for (auto& t : matching) t->invalidate();
}

void RunLoop::cancelPreviousPerformRequests(const void* target, const std::string& name) {
    for (auto& loop : allRunLoops()) loop->cancelPerforms(target, &name);
}

void RunLoop::cancelPreviousPerformRequests(const void* target) {
    for (auto& loop : allRunLoops()) loop->cancelPerforms(target, nullptr);
}

// The due timers are picked before any fires, so this turn fires each at most once, even a
// repeating one that is due again. Equal fire times go by creation order.
bool RunLoop::runOnce() {
    bool did = false;
    double now = Clock::now();
    std::vector<Ref<Timer>> due;
    {
        std::lock_guard lock(state_->mutex);
        for (auto& t : state_->timers)
            if (t->isValid() && t->fireTime() <= now) due.push_back(t);
    }
    std::sort(due.begin(), due.end(), [](const Ref<Timer>& a, const Ref<Timer>& b) {
        double fa = a->fireTime(), fb = b->fireTime();
        return fa != fb ? fa < fb : a->sequence() < b->sequence();
    });
    for (auto& t : due) {
        if (!t->isValid() || t->fireTime() > now) continue;  // invalidated or moved by an earlier one
        t->fireFromRunLoop(now);
        did = true;
    }
    due.clear();

    std::size_t n;
    {
        std::lock_guard lock(state_->mutex);
        // With 3 blocks queued n is 3; if the first posts a fourth, it stays for the next turn, so
        // blocks that keep posting cannot starve the timers. Inside a running block n is 0, which
        // keeps one block from starting within another.
        n = state_->blockDepth > 0 ? 0 : state_->blocks.size();
    }
    // The blocks posted before this turn, then the end-of-turn blocks present once they are done
    // (including those they posted); end-of-turn blocks posted after that wait for the next turn.
    auto runBlocks = [&](std::deque<Block> State::*source, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            Block block;
            {
                std::lock_guard lock(state_->mutex);
                auto& q = (*state_).*source;
                if (q.empty()) return;
                block = std::move(q.front());
                q.pop_front();
                ++state_->blockDepth;
            }
            runProtected(block);
            // Destroys the captures outside the mutex, since their destructors may post to this
            // loop, and while the depth is still raised, so that a turn run from there starts no
            // other block.
            block = nullptr;
            {
                std::lock_guard lock(state_->mutex);
                --state_->blockDepth;
            }
            WorkTracker::bump();
            did = true;
        }
    };
    runBlocks(&State::blocks, n);
    {
        std::lock_guard lock(state_->mutex);
        n = state_->blockDepth > 0 ? 0 : state_->endOfTurn.size();
    }
    runBlocks(&State::endOfTurn, n);
    return did;
}

// Shared body of run() and runUntil(): runs until `limit`, stop(), or (`exitWhenEmpty`) until
// nothing is left. Returns whether anything ran or is still attached.
static bool runLoopBody(RunLoop& loop, RunLoop::State& s, double limit, bool exitWhenEmpty) {
    bool did = false;
    for (;;) {
        if (loop.runOnce()) did = true;
        std::unique_lock lock(s.mutex);
        bool anything = s.hasAnythingLocked();
        // A stop is used up by the first run that sees it, the innermost one when runs are nested.
        // If it was requested before the run began, the run still takes one turn.
        if (s.stopRequested) {
            s.stopRequested = false;
            return did || anything;
        }
        double now = Clock::now();
        if (now >= limit) return did || anything;
        if (s.hasDueLocked(now)) continue;
        if (exitWhenEmpty && !anything) return did;
        double deadline = limit;
        if (auto next = s.nextFireLocked()) deadline = std::min(deadline, *next);

        if (Clock::isVirtual() && RunLoop::isMainThread() && deadline != kForever) {
            // In tests the main thread drives virtual time: move it on to the next deadline.
            lock.unlock();
            // The mutex has to be free here, as the clock listener calls wake(), which takes it.
            // With the clock at 100, a limit of 105 and a one-shot timer at 102, the clock moves
            // to 102, the timer fires, then it moves to 105 and the run ends.
            Clock::setVirtualNow(deadline);
            continue;
        }
        s.waiting = true;
        s.waitLimit = limit;
        WorkTracker::park();
        // No predicate is needed, since the loop checks everything again after any wake-up.
        // Waiting does not advance the virtual clock, so there the thread relies on being
        // signalled. Timed waits are capped at a day; a longer one just goes round again.
        if (Clock::isVirtual() || deadline == kForever) {
            s.cv.wait(lock);
        } else {
            // A wait for the time left: the clock may read other than the system's (a chosen time).
            s.cv.wait_for(lock, std::chrono::duration<double>(std::min(deadline - Clock::now(), 86400.0)));
        }
        WorkTracker::unpark();
        s.waiting = false;
    }
}

void RunLoop::run() { runLoopBody(*this, *state_, kForever, this != main().get()); }

void RunLoop::attachSource() {
    {
        std::lock_guard lock(state_->mutex);
        ++state_->sources;
    }
    state_->cv.notify_all();
}

void RunLoop::detachSource() {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->sources > 0) --state_->sources;
    }
    state_->cv.notify_all();
    WorkTracker::bump();
}

void RunLoop::stop() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stopRequested = true;
    }
    state_->cv.notify_all();
}

bool RunLoop::runUntil(double time) { return runLoopBody(*this, *state_, time, this != main().get()); }

bool RunLoop::runFor(double seconds) { return runUntil(Clock::now() + seconds); }

bool RunLoop::hasDueWork() const {
    std::lock_guard lock(state_->mutex);
    return state_->hasDueLocked(Clock::now());
}

std::optional<double> RunLoop::nextFireTime() const {
    std::lock_guard lock(state_->mutex);
    return state_->nextFireLocked();
}

bool RunLoop::hasTimers() const {
    std::lock_guard lock(state_->mutex);
    for (auto& t : state_->timers)
        if (t->isValid()) return true;
    return false;
}

bool RunLoop::isWaiting() const {
    std::lock_guard lock(state_->mutex);
    return state_->waiting;
}

// A waiting thread has parked its work unit, so the count of pending work can read zero although
// this loop is about to run. The wait limit has meaning only while the waiting flag is set.
bool RunLoop::isWaitingWithDueWork() const {
    std::lock_guard lock(state_->mutex);
    if (!state_->waiting) return false;
    double now = Clock::now();
    return state_->stopRequested || state_->waitLimit <= now || state_->hasDueLocked(now);
}

bool RunLoop::isRunningBlock() const {
    std::lock_guard lock(state_->mutex);
    return state_->blockDepth > 0;
}

void RunLoop::reset() {
    std::vector<Ref<Timer>> timers;
    {
        // The list is swapped out first because invalidate() calls removeTimer(), which takes this
        // mutex and edits the list. removeTimer() then finds nothing and returns before its own
        // bump, hence the single bump at the end.
        std::lock_guard lock(state_->mutex);
        timers.swap(state_->timers);
        state_->stopRequested = false;
    }
    for (auto& t : timers) t->invalidate();
    WorkTracker::bump();
}

}  // namespace os
