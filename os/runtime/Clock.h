#pragma once
// The one clock of the system: real in the application, virtual in tests and headless scenario runs.
#include <cstdint>
#include <functional>

#include "os/base/Value.h"

namespace os {

class Clock {
public:
    static double now();  // seconds since 1970 UTC, with fractions
    static Date date() { return Date{now()}; }

    // Tests and headless scenarios: a virtual clock from `start` (default 2026-01-15 12:00:00 UTC).
    // Advancing it (os::testing::advance, a scenario's) fires timers and delayed blocks in order.
    static void useVirtual(double start = 1768478400.0);
    static void useReal();
    // The real clock, set to read `start` now and to run on in real time from there (a chosen
    // time for a scenario run in a window).
    static void useRealFrom(double start);
    static bool isVirtual();

    // Moves either clock forward to `seconds`: the virtual one as setVirtualNow, the real one by
    // shifting what it reads. False (nothing changes) for a time earlier than now.
    static bool moveForwardTo(double seconds);

    // Virtual clock only: set the time (never backwards; earlier values are ignored).
    // Returns false when the clock is real.
    static bool setVirtualNow(double seconds);

    // Called after every change of the time source or of the virtual time, on the changing thread.
    // Used by run loops and the delayed-block scheduler to re-check their deadlines.
    using ChangeListener = std::function<void()>;
    static std::uint64_t addChangeListener(ChangeListener listener);
    static void removeChangeListener(std::uint64_t token);
};

}  // namespace os
