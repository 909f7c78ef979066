/*
 * Keeps operations in a waiting and a running list and starts them by priority within a
 * concurrency limit. addOperation() appends to the waiting list, schedule() moves what may start
 * to the running list, and launch() sends it to the main run loop or a pool thread. When the
 * operation reports that it finished, operationDidFinish() removes it and calls schedule() again,
 * which keeps the queue moving. One mutex guards both lists; notices, launches and cancels happen
 * outside it because they can lead back into the queue.
 */
#include "os/runtime/OperationQueue.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "os/base/Exception.h"
#include "os/base/Log.h"
#include "os/runtime/RunLoop.h"
#include "os/runtime/ThreadPool.h"
#include "os/runtime/WorkTracker.h"

namespace os {
namespace {

thread_local OperationQueue* tl_currentQueue = nullptr;

// A worker that has just finished an operation of a queue takes that queue's next one itself
// instead of handing it to another thread.
struct Runner {
    OperationQueue* queue = nullptr;
    // True only while operationDidFinish() calls schedule() on this thread, when launch() may
    // leave an operation in `next`.
    bool finishing = false;
    Ref<Operation> next;
};
thread_local Runner tl_runner;

struct CurrentQueueScope {
    OperationQueue* saved;
    explicit CurrentQueueScope(OperationQueue* q) : saved(tl_currentQueue) { tl_currentQueue = q; }
    ~CurrentQueueScope() { tl_currentQueue = saved; }
};

}  // namespace

OperationQueue::OperationQueue() = default;
OperationQueue::~OperationQueue() {
    // Operations still waiting (a suspended queue) never run: they no longer count as work.
    for (std::size_t i = 0; i < waiting_.size(); ++i) WorkTracker::end();
}

Ref<OperationQueue> OperationQueue::mainQueue() {
    static auto* q = new Ref<OperationQueue>([] {
        auto queue = make<OperationQueue>();
        queue->isMain_ = true;
        queue->maxConcurrent_ = 1;
        queue->name_ = "main";
        return queue;
    }());
    return *q;
}

OperationQueue* OperationQueue::currentQueue() {
    if (tl_currentQueue) return tl_currentQueue;
    if (RunLoop::isMainThread()) return mainQueue().get();
    return nullptr;
}

void OperationQueue::addOperation(const Ref<Operation>& operation) {
    if (!operation) return;
    // Asked before locking, because the default getters lock the operation's own non-recursive
    // mutex.
    bool refused = operation->isExecuting() || operation->isFinished();
    if (!refused) {
        std::lock_guard lock(operation->mutex_);
        // Tested and set under one lock, so of two queues adding the same operation one wins. The
        // mark is never cleared: an operation can be enqueued once in its life.
        refused = operation->enqueued_;
        if (!refused) {
            operation->enqueued_ = true;
            operation->queue_ = self<OperationQueue>();
        }
    }
    if (refused)
        Exception::raise(kInvalidArgumentException,
                         "an operation is in a queue already, executing or finished and cannot be enqueued");
    willChangeValueForKey("operationCount");
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(operation);
    }
    // Matched by the end() in operationDidFinish(), or by the one in the destructor if the
    // operation never left the waiting list.
    WorkTracker::begin();
    didChangeValueForKey("operationCount");
    schedule();
}

void OperationQueue::addOperations(const std::vector<Ref<Operation>>& operations, bool waitUntilFinished) {
    for (auto& op : operations) addOperation(op);
    if (!waitUntilFinished) return;
    for (auto& op : operations)
        if (op) op->waitUntilFinished();
}

void OperationQueue::addOperationWithBlock(std::function<void()> block) {
    if (!block) return;
    addOperation(BlockOperation::create(std::move(block)));
}

int OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(mutex_);
    return maxConcurrent_;
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
    if (isMain_) return;  // the main queue runs one at a time
    {
        std::lock_guard lock(mutex_);
        // A count of 0 is kept as it is: no operation then gets a free place, and schedule()
        // starts only cancelled synchronous ones.
        maxConcurrent_ = count < 0 ? kDefaultMaxConcurrentOperationCount : count;
    }
    schedule();
}

int OperationQueue::effectiveLimitLocked() const {
    if (isMain_) return 1;
    return maxConcurrent_ < 0 ? kSystemMaxConcurrentOperationCount : maxConcurrent_;
}

long OperationQueue::operationCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<long>(waiting_.size() + running_.size());
}

std::vector<Ref<Operation>> OperationQueue::operations() const {
    std::lock_guard lock(mutex_);
    std::vector<Ref<Operation>> all = running_;
    all.insert(all.end(), waiting_.begin(), waiting_.end());
    return all;
}

void OperationQueue::cancelAllOperations() {
    // Works on a copy without the queue's mutex, as cancel() sends notices and an operation that
    // finishes in response calls operationDidFinish(), which locks it.
    for (auto& op : operations()) op->cancel();
    // Waiting operations that are now cancelled may no longer need a free place, so look again at
    // once.
    schedule();
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    // Empty once every finished operation's count notice has gone out too.
    auto empty = [&] { return waiting_.empty() && running_.empty() && announcing_ == 0; };
    if (isMain_ && RunLoop::isMainThread()) {
        // The main queue's operations run on this very thread: drive the main loop meanwhile.
        auto loop = RunLoop::main();
        for (;;) {
            {
                std::lock_guard lock(mutex_);
                if (empty()) return;
            }
            // Each turn may run one of the queue's operations. When no turn was run, a loop
            // already inside a block can never reach them, hence the exception.
            if (!loop->runOnce()) {
                if (loop->isRunningBlock())
                    Exception::raise(kInternalInconsistencyException,
                                     "waiting for the main operation queue from inside a main-queue block would deadlock");
                std::unique_lock lock(mutex_);
                // Kept to 2 ms because new work for the main loop does not signal this condition
                // variable; the loop has to be tried again.
                emptyCv_.wait_for(lock, std::chrono::milliseconds(2), empty);
            }
        }
    }
    std::unique_lock lock(mutex_);
    emptyCv_.wait(lock, empty);
}

bool OperationQueue::isSuspended() const {
    std::lock_guard lock(mutex_);
    return suspended_;
}

void OperationQueue::setSuspended(bool suspended) {
    {
        std::lock_guard lock(mutex_);
        if (suspended_ == suspended) return;
        suspended_ = suspended;
    }
    schedule();
}

// Starts operations until the queue is suspended, nothing waits or the places are full. Each round
// picks under the lock and launches after releasing it, so several threads may call this at once
// without picking the same operation.
void OperationQueue::schedule() {
    for (;;) {
        Ref<Operation> next;
        {
            std::lock_guard lock(mutex_);
            if (suspended_ || waiting_.empty()) return;
            auto pick = waiting_.end();
            // A cancelled synchronous operation only finishes: it does not wait for a free place.
            for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
                if ((*it)->isCancelled() && !(*it)->isAsynchronous()) {
                    pick = it;
                    break;
                }
            }
            if (pick == waiting_.end()) {
                // With a limit of 2 and two running, 2 >= 2 ends the call; the next finish calls
                // schedule() again.
                if (static_cast<int>(running_.size()) >= effectiveLimitLocked()) return;
                pick = waiting_.begin();
                int best = static_cast<int>((*pick)->queuePriority());
                for (auto it = waiting_.begin() + 1; it != waiting_.end(); ++it) {
                    int priority = static_cast<int>((*it)->queuePriority());
                    // Strictly greater, so equals keep the order they were added in: with
                    // priorities 0, 4, 4 the first 4 is picked.
                    if (priority > best) {
                        pick = it;
                        best = priority;
                    }
                }
            }
            next = *pick;
            waiting_.erase(pick);
            // Changes lists under a single lock, so operationCount() never sees the operation
            // missing or counted twice, and no count notice is due.
            running_.push_back(next);
        }
        launch(next);
    }
}

namespace {

// Marks the thread as holding a work unit only for the length of start(). The unit itself ends in
// operationDidFinish(), since an asynchronous operation is still going when start() returns.
void startOperation(const Ref<Operation>& operation, bool background) {
    WorkTracker::setThreadHoldsUnit(background);
    try {
        operation->start();
    } catch (const std::exception& e) {
        log(LogLevel::Error, std::string("os::OperationQueue: uncaught exception in start(): ") + e.what());
    } catch (...) {
        log(LogLevel::Error, "os::OperationQueue: uncaught exception in start()");
    }
    WorkTracker::setThreadHoldsUnit(false);
}

}  // namespace

void OperationQueue::launch(const Ref<Operation>& operation) {
    auto self = this->self<OperationQueue>();
    if (isMain_) {
        RunLoop::main()->perform([self, operation] {
            CurrentQueueScope scope(self.get());
            startOperation(operation, false);
            // Finishes a synchronous operation whose start() returned or threw without beginning;
            // left alone, it would hold the main queue's single place.
            if (!operation->isExecuting() && !operation->isFinished() && !operation->isAsynchronous())
                operation->setFinished(true);
        });
        return;
    }
    // This thread is still inside the finished operation's start(), so the pick is left for the
    // loop below to run once that returns. The slot holds one: if schedule() finds two free
    // places, the first pick goes here and the second to the pool.
    if (tl_runner.queue == this && tl_runner.finishing && !tl_runner.next) {
        tl_runner.next = operation;
        return;
    }
    ThreadPool::shared().submit([self, operation] {
        CurrentQueueScope scope(self.get());
        // Marks this thread as a runner for the queue, which is what lets launch() recognise it;
        // the earlier state is put back at the end.
        Runner saved = std::exchange(tl_runner, Runner{self.get(), false, nullptr});
        // Emptying the slot each round makes room for the operation picked when this one finishes,
        // so a serial run of synchronous operations can stay on one thread.
        for (auto op = operation; op; op = std::exchange(tl_runner.next, nullptr)) {
            startOperation(op, true);
            // A start() that threw before it began would otherwise hold its place for ever.
            if (!op->isExecuting() && !op->isFinished() && !op->isAsynchronous()) op->setFinished(true);
        }
        tl_runner = std::move(saved);
    });
}

// Reached from the operation's finishedNotice(), on whichever thread finished it, after the
// completion block. That caller holds a reference, so the operation outlives its removal from the
// list.
void OperationQueue::operationDidFinish(Operation& operation) {
    willChangeValueForKey("operationCount");
    bool found = false, empty;
    {
        std::lock_guard lock(mutex_);
        // The waiting list is searched too, as an operation can finish before the queue picks it,
        // for instance when its start() is called directly.
        for (auto* list : {&running_, &waiting_}) {
            auto it = std::find_if(list->begin(), list->end(), [&](const Ref<Operation>& o) { return o.get() == &operation; });
            if (it != list->end()) {
                list->erase(it);
                found = true;
                break;
            }
        }
        // Keeps waitUntilAllOperationsAreFinished() waiting after the lists are empty, until the
        // count notice has been delivered.
        if (found) ++announcing_;
    }
    if (!found) return;
    didChangeValueForKey("operationCount");
    {
        std::lock_guard lock(mutex_);
        --announcing_;
        empty = waiting_.empty() && running_.empty() && announcing_ == 0;
    }
    if (empty) emptyCv_.notify_all();
    bool wasFinishing = tl_runner.finishing;
    // Set just for this schedule() call, so that launch() may give the next operation to this same
    // thread.
    tl_runner.finishing = true;
    schedule();
    tl_runner.finishing = wasFinishing;
    // Ended after schedule(), so this operation still counts as work while its successor is being
    // launched.
    WorkTracker::end();
}

Value OperationQueue::valueForKey(const std::string& key) const {
    if (key == "operationCount") return operationCount();
    if (key == "maxConcurrentOperationCount") return maxConcurrentOperationCount();
    if (key == "isSuspended" || key == "suspended") return isSuspended();
    if (key == "name") return name_;
    return Object::valueForKey(key);
}

}  // namespace os
