#pragma once
// A unit of work for an OperationQueue. Subclass and override main(); or, for an asynchronous
// (concurrent) operation, override start() and isAsynchronous(), return from start() at once and
// report progress with setExecuting()/setFinished(). "isExecuting", "isFinished" and
// "isCancelled" observation notices are sent only when the value really changes.
// A subclass may instead override isExecuting()/isFinished() with state of its own and send the
// "isExecuting"/"isFinished" notices itself: the first "isFinished" notice while isFinished() is
// true finishes the operation (completion block, waiters, its queue).

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {

class OperationQueue;

enum class QueuePriority : int { VeryLow = -8, Low = -4, Normal = 0, High = 4, VeryHigh = 8 };

class Operation : public Object {
public:
    using Block = std::function<void()>;

    Operation();
    ~Operation() override;

    // The default start() runs main() unless cancelled, then finishes. Starting an operation
    // that is executing or finished does nothing.
    virtual void start();
    virtual void main() {}
    virtual bool isAsynchronous() const { return false; }
    bool isConcurrent() const { return isAsynchronous(); }

    virtual bool isCancelled() const;
    virtual bool isExecuting() const;
    virtual bool isFinished() const;
    bool isReady() const { return true; }
    virtual void cancel();

    QueuePriority queuePriority() const;
    void setQueuePriority(QueuePriority priority);  // honoured at the queue's next pick

    // Runs once, on the thread that finishes the operation, before the queue lets it go.
    Block completionBlock() const;
    void setCompletionBlock(Block block);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // Kept for callers that set it; threads all run at one priority here.
    double threadPriority() const { return threadPriority_; }
    void setThreadPriority(double priority) { threadPriority_ = priority; }

    void waitUntilFinished();

    Value valueForKey(const std::string& key) const override;

protected:
    void setExecuting(bool executing);
    void setFinished(bool finished);

private:
    friend class OperationQueue;
    void finishedNotice();

    mutable std::mutex mutex_;
    std::condition_variable finishedCv_;
    std::atomic<bool> cancelled_{false};  // atomic: a queue looks at every waiting operation
    bool executing_ = false;
    bool finished_ = false;
    bool finishHandled_ = false;
    std::atomic<QueuePriority> priority_{QueuePriority::Normal};
    Block completion_;
    std::string name_;
    double threadPriority_ = 0.5;
    Weak<OperationQueue> queue_;
    bool enqueued_ = false;
};

}  // namespace os
