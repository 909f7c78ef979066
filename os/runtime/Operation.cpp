/*
 * Carries an operation through executing, cancelled and finished, sending observation notices
 * around each change. The operation observes its own "isFinished", so the notice from
 * setFinished() and one sent by a subclass both end in finishedNotice(), which runs the completion
 * block, wakes waiters and tells the queue, in that order. Notices and blocks run without the
 * mutex held, since they may call getters that lock it.
 */
#include "os/runtime/Operation.h"

#include <exception>

#include "os/base/Log.h"
#include "os/runtime/OperationQueue.h"

namespace os {

Operation::Operation() {
    addObserver(this, "isFinished", [this](const std::string&, Object&) { finishedNotice(); });
}

Operation::~Operation() = default;

void Operation::start() {
    if (isExecuting() || isFinished()) return;
    // Cancelled before it began: it finishes without running main() or ever reporting that it
    // executes.
    if (isCancelled()) {
        setFinished(true);
        return;
    }
    setExecuting(true);
    try {
        main();
    } catch (const std::exception& e) {
        log(LogLevel::Error, std::string("os::Operation: uncaught exception in main(): ") + e.what());
    } catch (...) {
        log(LogLevel::Error, "os::Operation: uncaught exception in main()");
    }
    // Cleared before setFinished(), so an observer of "isFinished" no longer sees the operation
    // executing. A main() that threw gets here too, and finishes normally.
    setExecuting(false);
    setFinished(true);
}

bool Operation::isCancelled() const { return cancelled_.load(); }

bool Operation::isExecuting() const {
    std::lock_guard lock(mutex_);
    return executing_;
}

bool Operation::isFinished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

// Only raises the flag: a main() already running goes on unless it checks isCancelled() itself.
void Operation::cancel() {
    if (isCancelled() || isFinished()) return;
    willChangeValueForKey("isCancelled");
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
        cancelled_ = true;
    }
    didChangeValueForKey("isCancelled");
}

QueuePriority Operation::queuePriority() const { return priority_.load(); }

void Operation::setQueuePriority(QueuePriority priority) { priority_.store(priority); }

Operation::Block Operation::completionBlock() const {
    std::lock_guard lock(mutex_);
    return completion_;
}

void Operation::setCompletionBlock(Block block) {
    std::lock_guard lock(mutex_);
    completion_ = std::move(block);
}

void Operation::waitUntilFinished() {
    std::unique_lock lock(mutex_);
    // Waits for the handled notice, not `finished_`, which a subclass keeping its own finished
    // state may never set.
    finishedCv_.wait(lock, [&] { return finishHandled_; });
}

void Operation::setExecuting(bool executing) {
    {
        std::lock_guard lock(mutex_);
        if (executing_ == executing) return;
    }
    willChangeValueForKey("isExecuting");
    {
        std::lock_guard lock(mutex_);
        if (executing_ == executing) return;
        executing_ = executing;
    }
    didChangeValueForKey("isExecuting");
}

void Operation::setFinished(bool finished) {
    {
        std::lock_guard lock(mutex_);
        if (finished_ == finished) return;
    }
    willChangeValueForKey("isFinished");
    {
        std::lock_guard lock(mutex_);
        // Checked again because the lock was released for the notice; of two racing callers, just
        // one changes the value and sends the closing notice.
        if (finished_ == finished) return;
        finished_ = finished;
    }
    didChangeValueForKey("isFinished");  // observed by finishedNotice()
}

void Operation::finishedNotice() {
    if (!isFinished()) return;
    auto keepAlive = weak_from_this().lock();  // the queue may hold the last reference
    Block completion;
    Ref<OperationQueue> queue;
    {
        std::lock_guard lock(mutex_);
        // A repeated notice stops here, so the completion block runs once and the queue is told
        // once.
        if (finishHandled_) return;
        finishHandled_ = true;
        completion = std::move(completion_);
        completion_ = nullptr;  // released once run, as it often captures the operation
        queue = queue_.lock();
    }
    if (completion) {
        try {
            completion();
        } catch (const std::exception& e) {
            log(LogLevel::Error, std::string("os::Operation: uncaught exception in a completion block: ") + e.what());
        } catch (...) {
            log(LogLevel::Error, "os::Operation: uncaught exception in a completion block");
        }
    }
    {
        std::lock_guard lock(mutex_);
    }
    finishedCv_.notify_all();
    // Told last: the operation keeps its place in the queue while its completion block runs, and a
    // waiting one can take that place only afterwards.
    if (queue) queue->operationDidFinish(*this);
}

Value Operation::valueForKey(const std::string& key) const {
    // Goes through the virtual getters, so a subclass that overrides them is read correctly by
    // key.
    if (key == "isCancelled" || key == "cancelled") return isCancelled();
    if (key == "isExecuting" || key == "executing") return isExecuting();
    if (key == "isFinished" || key == "finished") return isFinished();
    if (key == "isAsynchronous" || key == "isConcurrent") return isAsynchronous();
    if (key == "queuePriority") return static_cast<int>(queuePriority());
    if (key == "name") return name_;
    return Object::valueForKey(key);
}

}  // namespace os
