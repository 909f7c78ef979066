#include "os/testing/Testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "os/base/Log.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DelayedScheduler.h"
#include "os/runtime/RunLoop.h"
#include "os/runtime/ThreadPool.h"
#include "os/runtime/WorkTracker.h"

namespace os::testing {
namespace {

constexpr int kMaxTurns = 100000;     // a block that re-posts itself for ever ends the pump here
constexpr double kSettleSeconds = 5;   // bound on waiting for background work inside advance()
constexpr double kQuietSeconds = 0.1;   // advance() stops waiting for work in flight that stays still

struct Checks {
    std::mutex mutex;
    std::map<std::uint64_t, std::pair<std::string, std::function<bool()>>> map;
    std::uint64_t next = 1;
};

Checks& checks() {
    static auto* c = new Checks;
    return *c;
}

std::vector<std::pair<std::string, std::function<bool()>>> checkList() {
    auto& c = checks();
    std::lock_guard lock(c.mutex);
    std::vector<std::pair<std::string, std::function<bool()>>> out;
    for (auto& [token, entry] : c.map) out.push_back(entry);
    return out;
}

struct Busy {
    std::string why;
    bool runnable;  // work that is ready to run now, as opposed to work in flight that waits
};

// What is busy, or nullopt when idle. Every source of work bumps the tracker's epoch after it
// changes, so an unchanged epoch across the inspection means the answer is consistent.
std::optional<Busy> busyReason(bool withChecks) {
    auto before = WorkTracker::epoch();
    std::optional<Busy> busy;
    if (RunLoop::main()->hasDueWork()) {
        busy = Busy{"the main loop has due work", true};
    } else if (DelayedScheduler::shared().hasDue()) {
        busy = Busy{"a delayed block is due", true};
    } else if (ThreadPool::shared().queuedJobs() > 0) {
        busy = Busy{"queued blocks wait for a thread", true};
    } else {
        for (auto& loop : RunLoop::allRunLoops()) {
            if (loop != RunLoop::main() && loop->isWaitingWithDueWork()) {
                busy = Busy{"a worker run loop has due work", true};
                break;
            }
        }
    }
    if (!busy && WorkTracker::pending() != 0)
        busy = Busy{std::to_string(WorkTracker::pending()) + " background block(s), operation(s) or request(s) in flight",
                    false};
    if (!busy && withChecks) {
        for (auto& [name, check] : checkList()) {
            if (!check()) {
                busy = Busy{name + " does not pass", false};
                break;
            }
        }
    }
    if (WorkTracker::epoch() != before) busy = Busy{"work changed while checking", true};
    return busy;
}

// Pumps main and waits until idle or until `seconds` of real time pass. With a `quietSeconds`
// bound it also stops once nothing is ready to run and nothing has changed for that long: work in
// flight that waits on something else (a held reply, a latch the test opens later).
bool settle(double seconds, bool withChecks, double quietSeconds, std::string* why = nullptr) {
    using clock = std::chrono::steady_clock;
    auto now = clock::now();
    auto deadline = now + std::chrono::duration<double>(seconds);
    auto lastEpoch = WorkTracker::epoch();
    auto lastChange = now;
    for (;;) {
        runUntilIdle();
        auto busy = busyReason(withChecks);
        if (!busy) return true;
        now = clock::now();
        if (auto e = WorkTracker::epoch(); e != lastEpoch || busy->runnable) {
            lastEpoch = e;
            lastChange = now;
        } else if (now - lastChange >= std::chrono::duration<double>(quietSeconds)) {
            return true;
        }
        if (now >= deadline) {
            if (why) *why = busy->why;
            return false;
        }
        WorkTracker::waitForChange(0.002);
    }
}

std::optional<double> nextEventTime() {
    std::optional<double> next = DelayedScheduler::shared().nextTime();
    auto consider = [&](std::optional<double> t) {
        if (t && (!next || *t < *next)) next = t;
    };
    consider(RunLoop::main()->nextFireTime());
    for (auto& loop : RunLoop::allRunLoops())
        if (loop != RunLoop::main() && loop->isWaiting()) consider(loop->nextFireTime());
    return next;
}

}  // namespace

void runUntilIdle() {
    auto loop = RunLoop::main();
    for (int turn = 0; turn < kMaxTurns; ++turn) {
        if (!loop->runOnce() && !loop->hasDueWork()) return;
    }
    log(LogLevel::Warn, "os::testing::runUntilIdle: the main loop still had work after many turns");
}

void advance(double seconds) {
    if (!std::isfinite(seconds)) {
        log(LogLevel::Error, "os::testing::advance: the clock cannot move by an infinite or undefined time");
        seconds = 0;
    }
    if (seconds < 0) seconds = 0;
    if (!Clock::isVirtual()) {
        RunLoop::main()->runFor(seconds);
        return;
    }
    double target = Clock::now() + seconds;
    settle(kSettleSeconds, false, kQuietSeconds);
    for (;;) {
        auto next = nextEventTime();
        if (!next || *next > target) break;
        Clock::setVirtualNow(std::max(*next, Clock::now()));
        DelayedScheduler::shared().fireDue();
        settle(kSettleSeconds, false, kQuietSeconds);
    }
    Clock::setVirtualNow(target);
    DelayedScheduler::shared().fireDue();
    settle(kSettleSeconds, false, kQuietSeconds);
}

void runFor(double seconds) {
    if (Clock::isVirtual())
        advance(seconds);
    else
        RunLoop::main()->runFor(seconds);
}

bool waitForIdle(double timeoutSeconds) {
    std::string why;
    if (settle(timeoutSeconds, true, std::numeric_limits<double>::infinity(), &why)) return true;
    ADD_FAILURE() << "os::testing::waitForIdle: still busy after " << timeoutSeconds << " s: " << why;
    return false;
}

bool isIdle() { return !busyReason(true); }

std::uint64_t registerIdleCheck(std::function<bool()> check, std::string name) {
    auto& c = checks();
    std::lock_guard lock(c.mutex);
    auto token = c.next++;
    c.map.emplace(token, std::make_pair(std::move(name), std::move(check)));
    return token;
}

void unregisterIdleCheck(std::uint64_t token) {
    auto& c = checks();
    std::lock_guard lock(c.mutex);
    c.map.erase(token);
}

void resetRuntime() {
    DelayedScheduler::shared().clear();
    for (auto& loop : RunLoop::allRunLoops()) loop->reset();
}

}  // namespace os::testing
