/*
 * Exercises serial, concurrent and main queues, with the groups, timers and once-flags built on
 * them. Background blocks run on other threads, while main blocks run only when the test pumps the
 * main loop, so tests post work, then drain it with sync, waitForIdle or runUntilIdle before
 * reading results. Blocks capture locals by reference, which makes that draining necessary for
 * lifetime as well as order. Delays follow a virtual clock that the tests move with advance().
 */
#include "os/runtime/DispatchQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "os/base/Exception.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchGroup.h"
#include "os/runtime/RunLoop.h"
#include "os/runtime/Timer.h"
#include "os/testing/Testing.h"
#include "Record.h"

namespace {

TEST(DispatchQueue, SerialQueueRunsBlocksOneAtATimeInOrder) {
    auto q = os::DispatchQueue::serial("test.serial");
    std::vector<int> order;  // unguarded on purpose: overlapping blocks would race (sanitizers)
    std::atomic<int> active{0}, maxActive{0};
    for (int i = 0; i < 200; ++i) {
        // The number is captured by value because the loop moves on before the block runs.
        q->async([&, i] {
            int now = ++active;
            maxActive = std::max(maxActive.load(), now);
            order.push_back(i);
            --active;
        });
    }
    // An empty sync block works as a barrier: it is last in line, so its return means all 200
    // blocks have ended.
    q->sync([] {});
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(maxActive.load(), 1);
}

TEST(DispatchQueue, ConcurrentQueueRunsUpToItsWidthAtOnce) {
    for (int width : {1, 3, 10}) {
        auto q = os::DispatchQueue::concurrent("test.concurrent", width);
        EXPECT_EQ(q->width(), width);
        std::mutex m;
        std::condition_variable cv;
        int active = 0, maxActive = 0, done = 0;
        bool released = false;
        // Four times the width leaves blocks waiting for a place: at width 3 there are 12, and 9
        // must stay out until the release.
        const int total = width * 4;
        for (int i = 0; i < total; ++i) {
            q->async([&] {
                std::unique_lock lock(m);
                maxActive = std::max(maxActive, ++active);
                cv.notify_all();
                // The first `width` blocks hold their places until all of them are in at once.
                cv.wait(lock, [&] { return released; });
                // The count drops before the block gives up its place, so a successor can't push
                // it above the width by mistake.
                --active;
                ++done;
                cv.notify_all();
            });
        }
        std::unique_lock lock(m);
        // Waiting lets go of the mutex so that the blocks can enter. A queue that ran fewer than
        // its width at once would hang here.
        cv.wait(lock, [&] { return active == width; });
        released = true;
        cv.notify_all();
        cv.wait(lock, [&] { return done == total; });
        EXPECT_EQ(maxActive, width) << "width " << width;
    }
}

TEST(DispatchQueue, CurrentNamesTheQueueRunningTheBlock) {
    auto q = os::DispatchQueue::serial("test.current");
    EXPECT_EQ(q->label(), "test.current");
    EXPECT_EQ(os::DispatchQueue::current(), os::DispatchQueue::main().get());
    EXPECT_TRUE(os::DispatchQueue::main()->isCurrent());
    EXPECT_TRUE(os::DispatchQueue::isMainThread());

    os::DispatchQueue* seen = nullptr;
    // Both flags start opposite to the expected result, so a block that did not run is noticed.
    bool isCurrent = false, isMain = true;
    q->sync([&] {
        seen = os::DispatchQueue::current();
        isCurrent = q->isCurrent();
        isMain = os::DispatchQueue::isMainThread();
    });
    EXPECT_EQ(seen, q.get());
    EXPECT_TRUE(isCurrent);
    EXPECT_FALSE(isMain);

    // A plain thread belongs to no queue. The variable still held the serial queue from above, so
    // null proves that the thread wrote it.
    std::thread([&] { seen = os::DispatchQueue::current(); }).join();
    EXPECT_EQ(seen, nullptr);
}

TEST(DispatchQueue, RunHereOrAsyncRunsOnTheCallerOnlyWhenTheSerialQueueIsIdle) {
    auto q = os::DispatchQueue::serial("test.here");
    const auto caller = std::this_thread::get_id();
    // Idle: at once, on this thread, as the queue; a block queued meanwhile waits for it to end.
    std::vector<std::string> order;  // unguarded on purpose: overlapping blocks would race (sanitizers)
    bool here = false, asQueue = false;
    q->runHereOrAsync([&] {
        here = std::this_thread::get_id() == caller;
        asQueue = q->isCurrent();
        // The caller is acting as the queue at this point, so this block must wait although it is
        // posted before "here" is recorded.
        q->async([&] { order.push_back("queued meanwhile"); });
        order.push_back("here");
    });
    EXPECT_TRUE(here);
    EXPECT_TRUE(asQueue);
    // Borrowing the queue is temporary: afterwards the thread is the main queue's again.
    EXPECT_EQ(os::DispatchQueue::current(), os::DispatchQueue::main().get());
    q->sync([] {});
    EXPECT_EQ(order, (std::vector<std::string>{"here", "queued meanwhile"}));

    // Busy: behind the running block, on the queue's thread.
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    // Started or still waiting, this block keeps the queue from being idle until the release
    // further down.
    q->async([&] {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return release; });
    });
    bool ranHere = true;
    // The call must return without waiting, because the release that frees the queue comes after
    // it on this same thread.
    q->runHereOrAsync([&] { ranHere = std::this_thread::get_id() == caller; });
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
    q->sync([] {});
    EXPECT_FALSE(ranHere);

    // Main and concurrent queues never run it on the caller: a concurrent one on a pool thread, the
    // main one later from its run loop.
    std::atomic<bool> ran{false}, onCaller{false};
    os::DispatchQueue::concurrent("test.here.wide", 2)->runHereOrAsync([&] {
        onCaller = std::this_thread::get_id() == caller;
        ran = true;
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(ran);
    EXPECT_FALSE(onCaller);
    bool ranOnMain = false;
    os::DispatchQueue::main()->runHereOrAsync([&] { ranOnMain = true; });
    // Even on the main thread the block is only posted, so nothing has run before the loop is
    // pumped.
    EXPECT_FALSE(ranOnMain);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(ranOnMain);
}

TEST(DispatchQueue, SyncPassesExceptionsAndRefusesToDeadlockOnItself) {
    auto q = os::DispatchQueue::serial("test.sync");
    // The exception is thrown on the queue's side and rethrown to the caller that waits in sync.
    EXPECT_THROW(q->sync([] { throw std::runtime_error("boom"); }), std::runtime_error);

    bool refused = false;
    // The outer block occupies the serial queue, so an inner sync would wait for itself for ever.
    // It throws instead, and the name tells this refusal from other exceptions.
    q->sync([&] {
        try {
            q->sync([] {});
        } catch (const os::Exception& e) {
            refused = e.name() == os::kInternalInconsistencyException;
        }
    });
    EXPECT_TRUE(refused);
    // The test runs on the main thread, so this is the same self-wait on the main queue.
    EXPECT_THROW(os::DispatchQueue::main()->sync([] {}), os::Exception);

    // A background thread may sync onto main while the main loop is pumped.
    bool ranOnMain = false;
    auto bg = os::DispatchQueue::serial("test.sync.main");
    // The background block stays blocked until the main loop runs the inner one, which happens
    // inside waitForIdle below.
    bg->async([&] { os::DispatchQueue::main()->sync([&] { ranOnMain = os::DispatchQueue::isMainThread(); }); });
    os::testing::waitForIdle();
    EXPECT_TRUE(ranOnMain);
}

TEST(DispatchQueue, AnUncaughtExceptionDoesNotStopTheQueue) {
    auto q = os::DispatchQueue::serial("test.throwing");
    bool ranAfter = false;
    // With async there is no waiting caller to hand the exception to, so the queue must deal with
    // it and go on to the next block.
    q->async([] { throw std::runtime_error("boom"); });
    q->async([&] { ranAfter = true; });
    q->sync([] {});
    EXPECT_TRUE(ranAfter);
}

TEST(MainQueue, IsFifoAndNeverReentrant) {
    std::vector<std::string> order;
    auto main = os::DispatchQueue::main();
    main->async([&] {
        order.push_back("a begins");
        // "b" is already in line when the first block starts to run, so "c" lands behind it.
        main->async([&] { order.push_back("c"); });
        os::testing::runUntilIdle();  // a nested pump runs no posted block
        os::RunLoop::main()->runOnce();
        order.push_back("a ends");
    });
    main->async([&] { order.push_back("b"); });
    EXPECT_TRUE(order.empty()) << "async never runs synchronously";
    os::testing::runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"a begins", "a ends", "b", "c"}));
}

TEST(MainQueue, DelayedBlocksFollowTheVirtualClock) {
    std::vector<std::string> order;
    auto main = os::DispatchQueue::main();
    main->after(2.0, [&] { order.push_back("2s"); });
    // A delay of zero still goes through the loop and does not run inside the call.
    main->after(0, [&] { order.push_back("next turn"); });
    main->after(1.0, [&] { order.push_back("1s"); });
    EXPECT_TRUE(order.empty());
    // Pumping does not move the clock, so the blocks due at 1 and 2 seconds stay put.
    os::testing::runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"next turn"}));
    os::testing::advance(1.5);
    EXPECT_EQ(order, (std::vector<std::string>{"next turn", "1s"}));
    // 1.5 + 0.5 reaches exactly 2.0, and a block due at that very moment runs.
    os::testing::advance(0.5);
    EXPECT_EQ(order, (std::vector<std::string>{"next turn", "1s", "2s"}));
}

TEST(Advance, FiresTimersAndDelayedBlocksOfEveryQueueInTimeOrder) {
    Record record;
    double start = os::Clock::now();
    auto bg = os::DispatchQueue::serial("test.advance");
    // Whole virtual seconds since the start are added to the name, so each record shows when the
    // block ran.
    auto stamp = [&](const std::string& what) { record.add(what + "@" + std::to_string(int(os::Clock::now() - start))); };
    // The events are set up out of order (3, 1, 2, 4) so that the result must come from their
    // times.
    os::Timer::scheduledTimer(3, false, [&](os::Timer&) { stamp("main timer"); });
    bg->after(1, [&] {
        stamp("background");
        // Work started by an earlier event is settled before the next event fires.
        os::DispatchQueue::main()->async([&] { stamp("main from background"); });
    });
    os::DispatchQueue::main()->after(2, [&] { stamp("main after"); });
    os::DispatchQueue::global()->after(4, [&] { stamp("global"); });
    // The clock moves from event to event and stands at each one's time while it runs; a single
    // jump would stamp them all with 10.
    os::testing::advance(10);
    EXPECT_EQ(record.get(), (std::vector<std::string>{"background@1", "main from background@1", "main after@2",
                                                      "main timer@3", "global@4"}));
    // The clock covers the full span even though the last event was at 4.
    EXPECT_DOUBLE_EQ(os::Clock::now() - start, 10);
}

TEST(DispatchGroup, NotifyRunsOnTheQueuesNextTurnWhenNothingIsEntered) {
    auto group = os::make<os::DispatchGroup>();
    bool notified = false;
    group->notify(os::DispatchQueue::main(), [&] { notified = true; });
    // Even with an empty group the block is posted, not called on the spot.
    EXPECT_FALSE(notified);
    os::testing::runUntilIdle();
    EXPECT_TRUE(notified);
}

TEST(DispatchGroup, NotifiesOnceEveryEnteredPieceHasLeft) {
    auto group = os::make<os::DispatchGroup>();
    auto q = os::DispatchQueue::concurrent("test.group", 4);
    std::atomic<int> done{0};
    // -1 can't be a real count, so it shows that the notify block has not run.
    int seenByNotify = -1;
    std::latch gate(1);
    for (int i = 0; i < 3; ++i) {
        // Entering happens before the block is posted; done inside it, the group could look empty
        // too early.
        group->enter();
        q->async([&] {
            gate.wait();
            ++done;
            group->leave();
        });
    }
    // This form enters and leaves the group by itself and does not wait at the gate, so it may
    // finish while the other three are held.
    group->async(q, [&] { ++done; });
    group->notify(os::DispatchQueue::main(), [&] { seenByNotify = done.load(); });
    os::testing::runUntilIdle();
    // Three pieces are still at the gate, so pumping the main loop must not have released the
    // notification.
    EXPECT_EQ(seenByNotify, -1);
    gate.count_down();
    group->wait();
    EXPECT_EQ(done.load(), 4);
    // wait() returns when the group is empty, but the notify block belongs to the main queue and
    // needs the loop to be pumped. It then sees 3 + 1 = 4.
    os::testing::waitForIdle();
    EXPECT_EQ(seenByNotify, 4);

    group->leave();  // unbalanced: ignored
    EXPECT_EQ(group->count(), 0);
    // With nothing entered, even a time limit of zero succeeds.
    EXPECT_TRUE(group->waitFor(0));
}

TEST(DispatchOnce, RunsTheBlockOnceAcrossThreads) {
    os::OnceFlag flag;
    std::atomic<int> runs{0};
    std::vector<std::thread> threads;
    // Eight threads share one flag and race for it; whichever comes first runs the block, and the
    // count must stay at 1.
    for (int i = 0; i < 8; ++i) threads.emplace_back([&] { os::dispatchOnce(flag, [&] { ++runs; }); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(runs.load(), 1);
}

}  // namespace
