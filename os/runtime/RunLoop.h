#pragma once
// Run loops: one per thread. The main run loop drains the main queue (FIFO, never re-entrant: a
// block posted while a block runs waits for the next turn) and fires timers and delayed performs.
// A worker thread may run its own loop for a while, e.g. runUntil(Clock::now() + 0.2).

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {

class Timer;

class RunLoop : public Object {
public:
    using Block = std::function<void()>;

    static Ref<RunLoop> main();
    static Ref<RunLoop> current();  // the calling thread's loop (main() on the main thread)

    // The main thread is the one that first touched the main run loop, unless set explicitly
    // (by the application at start and by the test harness before each test).
    static void setMainThread();
    static bool isMainThread();

    // Runs `block` on the loop's next turn, after the blocks already posted.
    void perform(Block block);

    // Runs `block` at the end of the current turn (after the blocks of this turn), or at the end of
    // the next turn when none is running ("as soon as possible" posting).
    void performAtEndOfTurn(Block block);

    void addTimer(const Ref<Timer>& timer);

    // Delayed perform, cancellable by (target, name). A delay of 0 runs on the next turn.
    void performAfter(double delay, const void* target, const std::string& name, Block block);
    static void cancelPreviousPerformRequests(const void* target, const std::string& name);
    static void cancelPreviousPerformRequests(const void* target);  // every name of that target

    // Something that will post to this loop later (a connection scheduled on it) attaches itself
    // for that time, so that running the loop keeps waiting for it.
    void attachSource();
    void detachSource();

    // Runs until stop(). A loop other than main also returns when it has no block, timer or
    // attached source left.
    void run();
    void stop();
    // Runs until the clock reaches `time` (or stop()). Returns true when a block or timer ran or
    // the loop still has a timer or attached source; false when it had nothing at all (a loop other
    // than main then returns at once).
    // On the virtual clock the main thread, with nothing due, moves the clock on to its own next
    // deadline; os::testing::advance() is the way for tests (it also settles the other queues).
    bool runUntil(double time);
    bool runUntilDate(Date date) { return runUntil(date.secondsSince1970); }
    bool runFor(double seconds);
    // One turn: the due timers in fire order, the blocks posted before the turn began, then the
    // end-of-turn blocks. Returns whether anything ran.
    bool runOnce();

    bool hasDueWork() const;  // a block that may run now or a timer due on the clock
    std::optional<double> nextFireTime() const;
    bool hasTimers() const;
    bool isWaiting() const;       // blocked in runUntil/run with nothing due
    bool isRunningBlock() const;  // a posted block of this loop is running (nested turns run none)
    // Blocked waiting, but it has something to do now (a due timer or block, its limit reached,
    // a stop): the thread is about to wake and run.
    bool isWaitingWithDueWork() const;

    void wake();  // makes a waiting loop re-check its deadlines

    // Tests: invalidate every timer and delayed perform. Posted blocks stay: they may carry work
    // that others wait for.
    void reset();

    // Every live run loop, for idle checks and clock changes.
    static std::vector<Ref<RunLoop>> allRunLoops();

    struct State;
    RunLoop();
    ~RunLoop() override;

private:
    friend class Timer;
    void removeTimer(const Timer* timer);
    void cancelPerforms(const void* target, const std::string* name);
    std::unique_ptr<State> state_;
};

}  // namespace os
