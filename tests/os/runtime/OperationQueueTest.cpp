/*
 * Checks how an operation queue limits, orders, cancels, counts and waits for its operations.
 * Several tests park a first operation on a latch in a queue with one place, so that the others
 * stay waiting while the test changes or cancels them. Opening the latch lets the queue drain, and
 * a wait on the queue or for idle comes before the results are read. Blocks capture test locals by
 * reference, so that wait must also come before the test returns. Two Operation subclasses return
 * from start while still executing and finish in a later call, one through the base setters, one
 * through flags of its own.
 */
#include "os/runtime/OperationQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "os/base/Exception.h"
#include "os/runtime/RunLoop.h"
#include "os/testing/Testing.h"
#include "Record.h"

namespace {

// Blocks hold their places until released, so the queue has to fill up to the limit: with limit 2,
// eight operations are added and two must be active together. A queue that ran fewer would leave
// the test waiting at active == limit, and one that ran more would show in maxActive.
TEST(OperationQueue, RunsAtMostMaxConcurrentOperationsAtOnce) {
    for (int limit : {1, 2, 5}) {
        auto q = os::make<os::OperationQueue>();
        q->setMaxConcurrentOperationCount(limit);
        std::mutex m;
        std::condition_variable cv;
        int active = 0, maxActive = 0;
        bool released = false;
        for (int i = 0; i < limit * 4; ++i) {
            q->addOperationWithBlock([&] {
                std::unique_lock lock(m);
                // The peak is taken under the same mutex as the count, so no overlap between two
                // blocks is missed.
                maxActive = std::max(maxActive, ++active);
                cv.notify_all();
                cv.wait(lock, [&] { return released; });
                --active;
            });
        }
        {
            std::unique_lock lock(m);
            cv.wait(lock, [&] { return active == limit; });
            released = true;
            // Wakes the held blocks. Operations that start later find released already true and
            // pass straight through, but they still update maxActive.
            cv.notify_all();
        }
        q->waitUntilAllOperationsAreFinished();
        EXPECT_EQ(maxActive, limit) << "limit " << limit;
        EXPECT_EQ(q->operationCount(), 0);
    }
}

// The blocker takes the only place, so the five named operations are all waiting when the gate
// opens. From then on each free place goes to the highest priority present, and equal priorities
// keep the order of adding, which is why b runs before e.
TEST(OperationQueue, PicksTheHighestPriorityAtEachPickIncludingChangesWhileWaiting) {
    auto q = os::make<os::OperationQueue>();
    q->setMaxConcurrentOperationCount(1);
    std::latch gate(1);
    Record order;
    q->addOperationWithBlock([&] { gate.wait(); });
    auto add = [&](const std::string& name, os::QueuePriority p) {
        auto op = os::BlockOperation::create([&order, name] { order.add(name); });
        op->setQueuePriority(p);
        q->addOperation(op);
        return op;
    };
    auto a = add("a", os::QueuePriority::VeryLow);
    add("b", os::QueuePriority::Normal);
    add("c", os::QueuePriority::High);
    add("d", os::QueuePriority::Low);
    add("e", os::QueuePriority::Normal);
    // Raised from VeryLow after it was queued. Had the queue fixed its order when adding, a would
    // run last instead of first.
    a->setQueuePriority(os::QueuePriority::VeryHigh);
    // Five waiting operations plus the blocker, which still counts while it runs.
    EXPECT_EQ(q->operationCount(), 6);
    gate.count_down();
    q->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(order.get(), (std::vector<std::string>{"a", "c", "b", "e", "d"}));
}

// A cancelled operation skips its block but still becomes finished and calls its completion block,
// so anyone waiting on it is not left hanging. That gives two entries in ran and three in
// completed.
TEST(OperationQueue, CancelledOperationsDoNotRunButFinishWithTheirCompletion) {
    auto q = os::make<os::OperationQueue>();
    q->setMaxConcurrentOperationCount(1);
    std::latch gate(1);
    Record ran, completed;
    auto blocker = os::BlockOperation::create([&] { gate.wait(); });
    q->addOperation(blocker);
    std::vector<os::Ref<os::BlockOperation>> ops;
    for (auto name : {"one", "two", "three"}) {
        auto op = os::BlockOperation::create([&ran, name] { ran.add(name); });
        op->setCompletionBlock([&completed, name] { completed.add(name); });
        ops.push_back(op);
        q->addOperation(op);
    }
    // The blocker still holds the only place, so "two" cannot have started yet.
    ops[1]->cancel();
    EXPECT_TRUE(ops[1]->isCancelled());
    gate.count_down();
    q->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran.get(), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(completed.get().size(), 3u);
    EXPECT_TRUE(ops[1]->isFinished());

    // Cancel all: waiting operations never run, even with no free place; the running one ends itself.
    std::latch gate2(1), started(1);
    std::atomic<bool> sawCancel{false};
    auto running = os::make<os::BlockOperation>();
    // The block uses a raw pointer to its own operation. Capturing the Ref would make the
    // operation own a block that owns the operation.
    running->addExecutionBlock([&, raw = running.get()] {
        started.count_down();
        gate2.wait();
        sawCancel = raw->isCancelled();
    });
    q->addOperation(running);
    // The operation must be inside its block before the cancel. Cancelled any earlier, it would be
    // skipped and sawCancel would stay false.
    started.wait();
    int waitingRan = 0;
    for (int i = 0; i < 5; ++i) q->addOperationWithBlock([&] { ++waitingRan; });
    q->cancelAllOperations();
    // Cancelling sets only the flag on a running operation and does not interrupt it, so the gate
    // must still be opened for the wait below to end.
    gate2.count_down();
    q->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(waitingRan, 0);
    EXPECT_TRUE(sawCancel);
}

TEST(OperationQueue, WaitUntilAllFinishedIncludesOperationsAddedMeanwhile) {
    auto q = os::make<os::OperationQueue>();
    q->setMaxConcurrentOperationCount(2);
    std::atomic<int> done{0};
    // Each operation adds its two children before its own block ends, so the queue does not run
    // empty between levels. The wait must cover 1 + 2 + 4 + 8 + 16 = 31 operations, though one was
    // added before it began.
    std::function<void(int)> spawn = [&](int depth) {
        q->addOperationWithBlock([&, depth] {
            if (depth < 4) {
                spawn(depth + 1);
                spawn(depth + 1);
            }
            ++done;
        });
    };
    spawn(0);
    q->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(done.load(), 31);  // a full binary tree of depth 4
    EXPECT_EQ(q->operationCount(), 0);
}

TEST(OperationQueue, OperationCountIsObservableOnTheChangingThread) {
    auto q = os::make<os::OperationQueue>();
    std::mutex m;
    std::vector<std::pair<long, bool>> notices;  // (count, on main thread)
    // Used only for its address, which identifies the observer when it is removed; its value is
    // not read.
    int token;
    q->addObserver(&token, "operationCount", [&](const std::string&, os::Object& o) {
        auto count = o.valueForKey("operationCount").integerValue();
        std::lock_guard lock(m);
        notices.emplace_back(count, os::RunLoop::isMainThread());
    });
    std::latch gate(1);
    q->addOperationWithBlock([&] { gate.wait(); });
    {
        // The lock is confined to this scope. The second notice takes the same mutex on a worker,
        // so holding it through the wait below would block that worker and the test together.
        std::lock_guard lock(m);
        ASSERT_EQ(notices.size(), 1u);
        // Adding sends the notice before it returns, on the thread that added; the later drop to 0
        // is reported from the worker that ended the operation.
        EXPECT_EQ(notices[0], std::make_pair(1L, true));
    }
    gate.count_down();
    q->waitUntilAllOperationsAreFinished();
    std::lock_guard lock(m);
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1], std::make_pair(0L, false));
    q->removeObserver(&token);
}

// Starts, returns at once, and finishes when told to.
class AsyncOperation : public os::Operation {
public:
    bool isAsynchronous() const override { return true; }
    void start() override {
        setExecuting(true);
        // Set last, after the notice from setExecuting, so a test that sees it knows the state
        // change is over.
        startReturned = true;
    }
    void complete() {
        setExecuting(false);
        setFinished(true);
    }
    std::atomic<bool> startReturned{false};
};

// Completing twice must yield one set of notices, because the setters stay silent when the value
// is already the one given.
TEST(OperationQueue, AsynchronousOperationsSendStateNoticesOnlyOnARealChange) {
    auto q = os::make<os::OperationQueue>();
    auto op = os::make<AsyncOperation>();
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> notices;
    int token;
    for (auto key : {"isExecuting", "isFinished"}) {
        op->addObserver(&token, key, [&](const std::string& k, os::Object& o) {
            std::lock_guard lock(m);
            notices.push_back(k + "=" + o.valueForKey(k).stringValue());
            cv.notify_all();
        });
    }
    bool completionRan = false;
    op->setCompletionBlock([&] { completionRan = true; });
    q->addOperation(op);
    {
        std::unique_lock lock(m);
        // The first notice is sent from inside start, so it does not prove that start has got to
        // its end; the loop on startReturned covers the rest.
        cv.wait(lock, [&] { return !notices.empty(); });
    }
    while (!op->startReturned) std::this_thread::yield();
    EXPECT_TRUE(op->isExecuting());
    EXPECT_EQ(q->operationCount(), 1);  // start returned, the operation still counts

    op->complete();
    op->complete();  // no change, no notices
    q->waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(completionRan);
    std::lock_guard lock(m);
    EXPECT_EQ(notices, (std::vector<std::string>{"isExecuting=1", "isExecuting=0", "isFinished=1"}));
    op->removeObserver(&token);
}

// Keeps its own state and sends the notices itself, as concurrent operations often do.
class SelfReportingOperation : public os::Operation {
public:
    bool isAsynchronous() const override { return true; }
    bool isExecuting() const override { return executing; }
    bool isFinished() const override { return finished; }
    void start() override {
        willChangeValueForKey("isExecuting");
        executing = true;
        didChangeValueForKey("isExecuting");
    }
    // Both flags change between the will and did calls, so an observer woken by either did notice
    // already reads the final state of both.
    void complete() {
        willChangeValueForKey("isExecuting");
        willChangeValueForKey("isFinished");
        executing = false;
        finished = true;
        didChangeValueForKey("isExecuting");
        didChangeValueForKey("isFinished");
    }
    std::atomic<bool> executing{false}, finished{false};
};

// The base setters are not used here, so the isFinished notice is what tells the queue to free its
// place. With a limit of 1, the second operation can run only after that.
TEST(OperationQueue, AnOperationWithItsOwnStateFinishesOnItsFinishedNotice) {
    auto q = os::make<os::OperationQueue>();
    q->setMaxConcurrentOperationCount(1);
    auto first = os::make<SelfReportingOperation>();
    std::atomic<bool> secondRan{false}, completed{false};
    first->setCompletionBlock([&] { completed = true; });
    q->addOperation(first);
    q->addOperationWithBlock([&] { secondRan = true; });
    while (!first->isExecuting()) std::this_thread::yield();
    EXPECT_EQ(q->operationCount(), 2);
    EXPECT_FALSE(secondRan);
    first->complete();
    q->waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(completed);
    EXPECT_TRUE(secondRan);
}

TEST(OperationQueue, MainQueueRunsOnTheMainRunLoop) {
    auto main = os::OperationQueue::mainQueue();
    EXPECT_EQ(main, os::OperationQueue::mainQueue());
    EXPECT_EQ(os::OperationQueue::currentQueue(), main.get());
    std::vector<std::string> order;
    // Adding from the main thread does not run the block in place, hence the empty order below.
    // The wait is made on the main thread too, so it has to run the main loop itself for these
    // blocks to get their turn.
    main->addOperationWithBlock([&] {
        order.push_back(os::RunLoop::isMainThread() ? "first on main" : "first elsewhere");
        EXPECT_EQ(os::OperationQueue::currentQueue(), main.get());
    });
    main->addOperationWithBlock([&] { order.push_back("second"); });
    EXPECT_TRUE(order.empty());
    main->waitUntilAllOperationsAreFinished();
    EXPECT_EQ(order, (std::vector<std::string>{"first on main", "second"}));

    auto bg = os::make<os::OperationQueue>();
    bool sawBg = false;
    bg->addOperationWithBlock([&] { sawBg = os::OperationQueue::currentQueue() == bg.get() && !os::RunLoop::isMainThread(); });
    os::testing::waitForIdle();
    EXPECT_TRUE(sawBg);
}

TEST(OperationQueue, RejectsAnOperationAddedTwice) {
    auto q = os::make<os::OperationQueue>();
    // Suspension keeps the operation waiting, so the second add meets one that is queued and not
    // yet run. Once finished, it is refused by a fresh queue as well.
    q->setSuspended(true);
    auto op = os::BlockOperation::create([] {});
    q->addOperation(op);
    EXPECT_THROW(q->addOperation(op), os::Exception);
    q->setSuspended(false);
    q->waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(op->isFinished());
    EXPECT_THROW(os::make<os::OperationQueue>()->addOperation(op), os::Exception);
}

// A waiting operation counts as work in flight even while its queue is suspended. Destroying the
// queue must drop the operation unrun and give that count back, or the idle wait would fail.
TEST(OperationQueue, ASuspendedQueueThatGoesAwayLeavesNothingInFlight) {
    bool ran = false;
    {
        auto q = os::make<os::OperationQueue>();
        q->setSuspended(true);
        q->addOperationWithBlock([&] { ran = true; });
        EXPECT_FALSE(os::testing::isIdle());
    }
    EXPECT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(ran);
}

TEST(OperationQueue, IsAnExecutor) {
    auto q = os::make<os::OperationQueue>();
    os::Executor& executor = *q;
    std::atomic<bool> ran{false};
    // Called through the base type, yet the block must land in the queue as an operation, since
    // the wait on q is what guarantees it has run.
    executor.async([&] { ran = true; });
    q->waitUntilAllOperationsAreFinished();
    EXPECT_TRUE(ran);
}

}  // namespace
