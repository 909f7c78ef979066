#pragma once
// Counts background work in flight (queued or running blocks and operations) so that tests can
// tell when every queue is idle. Every change bumps an epoch: a reader that sees the same epoch
// before and after inspecting all sources knows nothing changed meanwhile.

#include <cstdint>

namespace os {

class WorkTracker {
public:
    static void begin();  // one more unit of background work
    static void end();    // one unit done
    static void bump();   // something else changed (a main-loop post, a timer added)

    static long pending();  // units in flight, less those written off
    // Tests: writes off the units in flight now (work a failed test left stuck), so later checks
    // count only new work. Units that end later lower the write-off again.
    static void writeOffPending();
    static std::uint64_t epoch();

    // Waits (real time, at most `maxSeconds`) for the next change.
    static void waitForChange(double maxSeconds);

    // A thread running a queued block holds one unit. While it blocks in a run loop with nothing
    // due it hands the unit back (park) and takes it again when it wakes (unpark).
    static void setThreadHoldsUnit(bool holds);
    static bool threadHoldsUnit();
    static void park();
    static void unpark();
};

}  // namespace os
