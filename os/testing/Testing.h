#pragma once
// Time and threads in tests: pump the main loop, move the virtual clock, wait until every queue
// is idle. Call these on the main thread (the test thread).

#include <cstdint>
#include <functional>
#include <string>

namespace os::testing {

// Runs the main loop until it has no due work (no block waiting, no timer due on the clock).
void runUntilIdle();

// Moves the virtual clock on by `seconds`, firing the timers and delayed blocks of every queue in
// time order, pumping the main loop and letting background queues settle between them. With the
// real clock it runs the main loop for that long instead.
void advance(double seconds);

// Runs the main loop for `seconds`: advance() on the virtual clock, real time otherwise.
void runFor(double seconds);

// Waits until every queue is idle, the main loop has no due work and every registered check
// passes, pumping the main loop meanwhile. After `timeoutSeconds` of real time it records a test
// failure naming what is still busy and returns false.
bool waitForIdle(double timeoutSeconds = 20.0);

// True when everything waitForIdle() waits for is idle right now.
bool isIdle();

// Extra idle conditions (e.g. "no request in flight"); a check must be cheap and thread-safe.
std::uint64_t registerIdleCheck(std::function<bool()> check, std::string name = "idle check");
void unregisterIdleCheck(std::uint64_t token);

// Drops every pending block, timer and delayed block of every run loop and queue scheduler.
void resetRuntime();

}  // namespace os::testing
