/*
 * Checks timers, run loops, the virtual clock and the idle tracking that the other tests lean on.
 * Time stands still until a test advances it or the main loop runs; the clock then stops at each
 * deadline on the way, so fire times can be compared exactly. Blocks and timers of the main loop
 * run on the test's own thread, while workers have a loop each and are followed through
 * waitForIdle. Loop, clock and work count are shared by the whole process, so a timer or count
 * left over can reach into a later test.
 */
#include "os/runtime/RunLoop.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/Timer.h"
#include "os/runtime/WorkTracker.h"
#include "os/testing/Testing.h"

namespace {

TEST(Timer, OneShotFiresOnceAtItsDateWithItsUserInfo) {
    int fires = 0;
    std::string info;
    double firedAt = 0;
    auto t = os::Timer::scheduledTimer(2.0, false, [&](os::Timer& timer) {
        ++fires;
        info = timer.userInfo()["fence"].stringValue();
        firedAt = os::Clock::now();
    }, os::Value(os::Dictionary{{"fence", "north"}}));
    double due = t->fireTime();
    EXPECT_DOUBLE_EQ(due, os::Clock::now() + 2.0);
    // Stops a millisecond short of the due time, to show that the timer does not fire early.
    os::testing::advance(1.999);
    EXPECT_EQ(fires, 0);
    EXPECT_TRUE(t->isValid());
    os::testing::advance(10);
    EXPECT_EQ(fires, 1);
    EXPECT_EQ(info, "north");
    // The advance went 10 seconds on, yet the block saw the clock at the due time: time moves from
    // deadline to deadline and does not jump to the end.
    EXPECT_DOUBLE_EQ(firedAt, due);
    EXPECT_FALSE(t->isValid());
}

// Advancing 3.5 seconds gives fires at 1, 2 and 3. The next 10 seconds would hold many more, but
// the block invalidates its timer at the fourth, so nothing follows 4.
TEST(Timer, RepeatingFiresEveryIntervalUntilInvalidated) {
    std::vector<double> at;
    double start = os::Clock::now();
    auto t = os::Timer::scheduledTimer(1.0, true, [&](os::Timer& timer) {
        at.push_back(os::Clock::now() - start);
        if (at.size() == 4) timer.invalidate();  // from inside its own block
    });
    os::testing::advance(3.5);
    EXPECT_EQ(at, (std::vector<double>{1, 2, 3}));
    os::testing::advance(10);
    EXPECT_EQ(at, (std::vector<double>{1, 2, 3, 4}));
    EXPECT_FALSE(t->isValid());
}

// A negative or NaN interval becomes due now, and an infinite one is accepted but does not come
// due.
TEST(Timer, OddIntervalsGiveSafeFireDates) {
    int zero = 0, never = 0;
    double now = os::Clock::now();
    auto a = os::Timer::scheduledTimer(-5, false, [&](os::Timer&) { ++zero; });
    auto b = os::Timer::scheduledTimer(std::nan(""), false, [&](os::Timer&) { ++zero; });
    auto c = os::Timer::scheduledTimer(INFINITY, false, [&](os::Timer&) { ++never; });
    EXPECT_DOUBLE_EQ(a->fireTime(), now);
    EXPECT_DOUBLE_EQ(b->fireTime(), now);
    // Although the clock does not move, the call still runs what is due already, which is how both
    // zero timers fire.
    os::testing::advance(INFINITY);  // refused: the clock stays
    EXPECT_DOUBLE_EQ(os::Clock::now(), now);
    EXPECT_EQ(zero, 2);
    os::testing::advance(1e6);
    EXPECT_EQ(never, 0);
    // This timer cannot fire, so it has to be taken off the shared main loop by hand.
    c->invalidate();
}

TEST(Timer, RetainsItsBlockUntilInvalidated) {
    auto payload = std::make_shared<int>(7);
    std::weak_ptr<int> watch = payload;
    auto t = os::Timer::scheduledTimer(5, true, [payload](os::Timer&) {});
    // The copy captured by the block is now the only owner, so watch tells whether the block still
    // exists.
    payload.reset();
    EXPECT_FALSE(watch.expired());
    // The block is released here although t still holds the timer, which breaks any cycle between
    // a block and the owner of its timer.
    t->invalidate();
    EXPECT_TRUE(watch.expired());

    // The run loop keeps a scheduled timer alive without any other reference.
    int fires = 0;
    os::Timer::scheduledTimer(1, false, [&](os::Timer&) { ++fires; });
    os::testing::advance(1);
    EXPECT_EQ(fires, 1);
}

TEST(Timer, SettingTheFireDateMovesIt) {
    int fires = 0;
    auto t = os::Timer::scheduledTimer(10, false, [&](os::Timer&) { ++fires; });
    // One second from now in place of ten; the timer is rescheduled, not added a second time.
    t->setFireDate(os::Clock::date().addingTimeInterval(1));
    os::testing::advance(1);
    EXPECT_EQ(fires, 1);
}

// A request is matched by the target's address together with its name, so the same name on another
// target survives. Leaving out the name drops every request of that target.
TEST(RunLoop, DelayedPerformsAreCancelledByTargetAndName) {
    int target = 0, other = 0;
    std::vector<std::string> ran;
    auto main = os::RunLoop::main();
    main->performAfter(0.5, &target, "reload", [&] { ran.push_back("reload"); });
    main->performAfter(0.5, &target, "retry", [&] { ran.push_back("retry"); });
    main->performAfter(0.5, &other, "reload", [&] { ran.push_back("other reload"); });
    os::RunLoop::cancelPreviousPerformRequests(&target, "reload");
    os::testing::advance(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"retry", "other reload"}));

    ran.clear();
    main->performAfter(0.5, &target, "a", [&] { ran.push_back("a"); });
    main->performAfter(0.5, &target, "b", [&] { ran.push_back("b"); });
    os::RunLoop::cancelPreviousPerformRequests(&target);
    os::testing::advance(1);
    EXPECT_TRUE(ran.empty());
}

TEST(RunLoop, DebounceGivesOnePerformAfterTheLastRequest) {
    int target = 0;
    std::vector<double> at;
    double start = os::Clock::now();
    // Each tap withdraws the pending request before making a new one. With taps at 0, 0.3 and 0.6,
    // only the last survives and runs at 0.6 + 0.5 = 1.1.
    auto tap = [&] {
        os::RunLoop::cancelPreviousPerformRequests(&target, "search");
        os::RunLoop::main()->performAfter(0.5, &target, "search", [&] { at.push_back(os::Clock::now() - start); });
    };
    tap();
    os::testing::advance(0.3);
    tap();
    os::testing::advance(0.3);
    tap();
    os::testing::advance(2);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0], 1.1, 1e-6);
}

// A turn runs the blocks that were posted before it began. What they post waits for the next turn,
// so "b" comes before "next turn", and an end-of-turn block added by another one waits for the end
// of the turn after.
TEST(RunLoop, EndOfTurnBlocksRunAfterTheTurnsBlocksAndBeforeTheNextTurn) {
    std::vector<std::string> order;
    auto main = os::DispatchQueue::main();
    auto loop = os::RunLoop::main();
    main->async([&] {
        order.push_back("a");
        main->async([&] { order.push_back("next turn"); });
        loop->performAtEndOfTurn([&] {
            order.push_back("end of turn");
            loop->performAtEndOfTurn([&] { order.push_back("end of the next turn"); });
        });
    });
    main->async([&] { order.push_back("b"); });
    // Exactly one turn, so the split between this turn and the next can be seen before the rest is
    // drained.
    EXPECT_TRUE(loop->runOnce());
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "end of turn"}));
    os::testing::runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "end of turn", "next turn", "end of the next turn"}));
}

// The timer is invalidated along with the stop, so it does not stay on the main loop after run
// returns.
TEST(RunLoop, RunReturnsOnStop) {
    auto main = os::RunLoop::main();
    int ticks = 0;
    os::Timer::scheduledTimer(1, true, [&](os::Timer& t) {
        if (++ticks == 3) {
            t.invalidate();
            main->stop();
        }
    });
    main->run();  // on the virtual clock the main thread moves time on to each deadline
    EXPECT_EQ(ticks, 3);
}

TEST(RunLoop, RunUntilReportsWhetherAnythingRan) {
    auto main = os::RunLoop::main();
    EXPECT_FALSE(main->runFor(0.2));
    os::DispatchQueue::main()->async([] {});
    EXPECT_TRUE(main->runFor(0.2));
    // Due at 0.1, inside the 0.2 window, so a timer counts as something that ran just as a posted
    // block does.
    os::Timer::scheduledTimer(0.1, false, [](os::Timer&) {});
    EXPECT_TRUE(main->runUntilDate(os::Clock::date().addingTimeInterval(0.2)));
}

TEST(RunLoop, AWorkerRunsItsOwnLoopForATimerWhileTheQueuesCountAsIdle) {
    // mainThread starts out true, so finding it false later proves that the timer block really
    // wrote it.
    std::atomic<bool> fired{false}, mainThread{true}, runReturned{false};
    std::string info;
    os::DispatchQueue::global()->async([&] {
        auto loop = os::RunLoop::current();
        EXPECT_NE(loop, os::RunLoop::main());
        os::Timer::scheduledTimer(60, false, [&](os::Timer& t) {
            info = t.userInfo().stringValue();
            mainThread = os::RunLoop::isMainThread();
            fired = true;
        }, os::Value("geofence"));
        loop->run();  // returns once the loop has no timer left
        runReturned = true;
    });
    // The worker waits on its loop with nothing due: every queue is idle meanwhile.
    EXPECT_TRUE(os::testing::waitForIdle());
    // One second is still missing from the 60.
    os::testing::advance(59);
    EXPECT_FALSE(fired);
    // The flags are read right after this call, so advance must not return until the worker has
    // fired its timer and left its loop.
    os::testing::advance(1);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(runReturned);
    EXPECT_FALSE(mainThread);
    EXPECT_EQ(info, "geofence");
}

// An attached source keeps runUntil returning true with no timer or block present, so the worker
// goes round in 0.2 second steps until told to stop.
TEST(RunLoop, AWorkerKeepsRunningItsLoopWhileASourceIsAttached) {
    os::Ref<os::RunLoop> workerLoop;
    std::latch ready(1);
    std::atomic<bool> done{false}, deliveredOnWorker{false}, exited{false};
    std::atomic<int> rounds{0};
    os::DispatchQueue::global()->async([&] {
        auto loop = os::RunLoop::current();
        loop->attachSource();  // e.g. a connection scheduled on this loop
        workerLoop = loop;
        // The latch makes the write to workerLoop visible to the test thread, which reads it after
        // ready.wait().
        ready.count_down();
        while (!done && loop->runUntil(os::Clock::now() + 0.2)) ++rounds;
        exited = true;
    });
    ready.wait();
    EXPECT_TRUE(os::testing::waitForIdle());
    os::testing::advance(1);
    EXPECT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(exited);
    EXPECT_GE(rounds.load(), 1);
    // Posting from the test thread wakes the worker's loop. The source is detached on the worker
    // itself, and done ends its while loop.
    workerLoop->perform([&] {
        deliveredOnWorker = !os::RunLoop::isMainThread() && os::RunLoop::current() == workerLoop;
        workerLoop->detachSource();
        done = true;
    });
    EXPECT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(deliveredOnWorker);
    EXPECT_TRUE(exited);

    // A loop with nothing attached returns at once, even on the virtual clock.
    bool result = true;
    // The test thread sits in join and cannot move the virtual clock meanwhile, so a loop that
    // waited for its deadline would hang here. The false result means that nothing ran.
    std::thread([&] { result = os::RunLoop::current()->runUntil(os::Clock::now() + 10); }).join();
    EXPECT_FALSE(result);
}

TEST(Testing, WaitForIdleReportsWhatIsStillBusy) {
    bool ready = false;
    auto token = os::testing::registerIdleCheck([&] { return ready; }, "the fake transport");
    EXPECT_FALSE(os::testing::isIdle());
    // The short limit makes the wait give up quickly. Its failure is expected and must carry the
    // name given at registration, so that a stuck test says what it was waiting for.
    EXPECT_NONFATAL_FAILURE(os::testing::waitForIdle(0.01), "the fake transport");
    ready = true;
    EXPECT_TRUE(os::testing::waitForIdle());
    // The check refers to the local ready, so it must be gone before the test returns.
    os::testing::unregisterIdleCheck(token);
}

TEST(Testing, AdvanceGoesOnWhileWorkInFlightWaitsForTheTest) {
    std::latch held(1);
    std::atomic<bool> released{false};
    os::DispatchQueue::serial("test.held")->async([&] {
        held.wait();  // a reply the test releases later
        released = true;
    });
    int fires = 0;
    os::Timer::scheduledTimer(1, true, [&](os::Timer&) { ++fires; });
    // Must not insist on full idleness: the held block ends only after the latch is opened further
    // down, so waiting for it here would never end.
    os::testing::advance(3);
    EXPECT_EQ(fires, 3);
    EXPECT_FALSE(released);
    EXPECT_FALSE(os::testing::isIdle());
    held.count_down();
    EXPECT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(released);
}

// The chain goes from a to b to the main queue and back to a, and each link is posted only when
// the one before runs. Looking at each queue once would miss the last link, and the wait must also
// run main queue blocks itself, being called on the main thread.
TEST(Testing, WaitForIdleWaitsForChainsAcrossQueues) {
    auto a = os::DispatchQueue::serial("test.chain.a");
    auto b = os::DispatchQueue::concurrent("test.chain.b", 3);
    std::atomic<int> steps{0};
    bool mainSaw = false;
    a->async([&] {
        ++steps;
        b->async([&] {
            ++steps;
            os::DispatchQueue::main()->async([&] {
                a->async([&] { ++steps; });
                mainSaw = true;
            });
        });
    });
    EXPECT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(steps.load(), 3);
    EXPECT_TRUE(mainSaw);
}

// Written-off work may still end later. That late end must not push the count below zero, or the
// next begin would only bring it back to zero and new work would pass as idle.
TEST(Testing, StuckWorkWrittenOffDoesNotHideNewWork) {
    os::WorkTracker::begin();  // work a failed test left behind
    EXPECT_FALSE(os::testing::isIdle());
    os::WorkTracker::writeOffPending();
    EXPECT_TRUE(os::testing::isIdle());
    os::WorkTracker::end();  // the stuck work ends after all
    EXPECT_TRUE(os::testing::isIdle());
    os::WorkTracker::begin();
    EXPECT_FALSE(os::testing::isIdle()) << "new work must count again";
    os::WorkTracker::end();
    EXPECT_TRUE(os::testing::isIdle());
}

TEST(Clock, VirtualTimeOnlyMovesForward) {
    EXPECT_TRUE(os::Clock::isVirtual());  // the test environment turns it on
    double t = os::Clock::now();
    // Holds only if the clock is set back between tests, whatever earlier ones advanced.
    EXPECT_DOUBLE_EQ(t, 1768478400.0);
    EXPECT_TRUE(os::Clock::setVirtualNow(t + 1.25));
    EXPECT_DOUBLE_EQ(os::Clock::date().secondsSince1970, t + 1.25);
    // An earlier time is ignored, so the clock stays at t + 1.25.
    os::Clock::setVirtualNow(t);
    EXPECT_DOUBLE_EQ(os::Clock::now(), t + 1.25);
}

}  // namespace

namespace {

TEST(RunLoop, ResetDropsTimersAndDelayedPerformsButKeepsPostedBlocks) {
    auto loop = os::RunLoop::main();
    int timerFires = 0, performs = 0, blocks = 0, endOfTurn = 0;
    auto timer = os::Timer::scheduledTimer(1.0, false, [&](os::Timer&) { ++timerFires; });
    int target = 0;
    loop->performAfter(0.5, &target, "later", [&] { ++performs; });
    loop->perform([&] { ++blocks; });
    loop->performAtEndOfTurn([&] { ++endOfTurn; });
    // The timer and the delayed perform are discarded and the timer becomes invalid, but blocks
    // already posted for this turn or its end stay queued and run during the advance below.
    loop->reset();
    EXPECT_FALSE(timer->isValid());
    os::testing::advance(2);
    EXPECT_EQ(timerFires, 0);
    EXPECT_EQ(performs, 0);
    EXPECT_EQ(blocks, 1);
    EXPECT_EQ(endOfTurn, 1);
}

}  // namespace
