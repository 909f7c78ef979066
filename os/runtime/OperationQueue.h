#pragma once
// Operation queues: operations run on real threads (the main queue on the main run loop), at most
// maxConcurrentOperationCount at once; the next one picked is the waiting operation of highest
// queue priority, first added first. "operationCount" (waiting + running) is observable through
// os::Object property observation, notified on the thread that changed it.

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "os/base/Executor.h"
#include "os/base/Object.h"
#include "os/runtime/BlockOperation.h"
#include "os/runtime/Operation.h"

namespace os {

class OperationQueue : public Object, public Executor {
public:
    // "Let the system decide": a generous cap, as every waiting operation may hold a thread.
    static constexpr int kDefaultMaxConcurrentOperationCount = -1;
    static constexpr int kSystemMaxConcurrentOperationCount = 64;

    OperationQueue();
    ~OperationQueue() override;

    static Ref<OperationQueue> mainQueue();
    // The queue running the current operation, or nullptr.
    static OperationQueue* currentQueue();

    // Throws NSInvalidArgumentException when the operation is in a queue already, executing or finished.
    void addOperation(const Ref<Operation>& operation);
    void addOperations(const std::vector<Ref<Operation>>& operations, bool waitUntilFinished);
    void addOperationWithBlock(std::function<void()> block);
    void async(std::function<void()> block) override { addOperationWithBlock(std::move(block)); }

    int maxConcurrentOperationCount() const;
    void setMaxConcurrentOperationCount(int count);  // -1: the system default; 0: none run

    long operationCount() const;  // waiting + running
    std::vector<Ref<Operation>> operations() const;

    void cancelAllOperations();
    // Blocks until no operation is waiting or running, including operations added meanwhile.
    void waitUntilAllOperationsAreFinished();

    bool isSuspended() const;
    void setSuspended(bool suspended);

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool isMainQueue() const { return isMain_; }

    Value valueForKey(const std::string& key) const override;

private:
    friend class Operation;
    void operationDidFinish(Operation& operation);
    void schedule();
    void launch(const Ref<Operation>& operation);
    int effectiveLimitLocked() const;

    mutable std::mutex mutex_;
    std::condition_variable emptyCv_;
    std::vector<Ref<Operation>> waiting_;
    std::vector<Ref<Operation>> running_;
    int announcing_ = 0;  // finished operations whose count notice is still being sent
    int maxConcurrent_ = kDefaultMaxConcurrentOperationCount;
    bool suspended_ = false;
    bool isMain_ = false;
    std::string name_;
};

}  // namespace os
