#pragma once
// The one clock of the system: real in the application, virtual in tests.
#include "os/base/Value.h"

namespace os {

class Clock {
public:
    static double now();  // seconds since 1970 UTC, with fractions
    static Date date() { return Date{now()}; }

    // Tests: switch to a virtual clock starting at `start` (default 2026-01-15 12:00:00 UTC).
    // Advancing it (os::testing::advance) fires timers and delayed blocks in time order.
    static void useVirtual(double start = 1768478400.0);
    static void useReal();
    static bool isVirtual();
};

}  // namespace os
