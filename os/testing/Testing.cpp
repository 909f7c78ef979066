#include "os/testing/Testing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "os/base/Log.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DelayedScheduler.h"
#include "os/runtime/RunLoop.h"
#include "os/runtime/WorkTracker.h"

namespace os::testing {
namespace {

constexpr int kMaxTurns = 100000;     // a block that re-posts itself for ever ends the pump here
constexpr double kSettleSeconds = 5;  // bound on waiting for background work inside advance()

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

// What is busy, or nullopt when idle. Every source of work bumps the tracker's epoch after it
// changes, so an unchanged epoch across the inspection means the answer is consistent.
std::optional<std::string> busyReason(bool withChecks) {
    auto before = WorkTracker::epoch();
    std::optional<std::string> reason;
    if (RunLoop::main()->hasDueWork()) {
        reason = "the main loop has due work";
    } else if (DelayedScheduler::shared().hasDue()) {
        reason = "a delayed block is due";
    } else {
        for (auto& loop : RunLoop::allRunLoops()) {
            if (loop != RunLoop::main() && loop->isWaitingWithDueWork()) {
                reason = "a worker run loop has due work";
                break;
            }
        }
    }
    if (!reason && WorkTracker::pending() != 0)
        reason = std::to_string(WorkTracker::pending()) + " background block(s) or operation(s) in flight";
    if (!reason && withChecks) {
        for (auto& [name, check] : checkList()) {
            if (!check()) {
                reason = name + " does not pass";
                break;
            }
        }
    }
    if (!reason && WorkTracker::epoch() != before) reason = "work changed while checking";
    return reason;
}

// Pumps main and waits until idle (without the registered checks) or `seconds` of real time pass.
bool settle(double seconds, bool withChecks, std::string* why = nullptr) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        runUntilIdle();
        auto reason = busyReason(withChecks);
        if (!reason) return true;
        if (std::chrono::steady_clock::now() >= deadline) {
            if (why) *why = *reason;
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
    if (!(seconds > 0)) seconds = 0;
    if (!Clock::isVirtual()) {
        RunLoop::main()->runFor(seconds);
        return;
    }
    double target = Clock::now() + seconds;
    settle(kSettleSeconds, false);
    for (;;) {
        auto next = nextEventTime();
        if (!next || *next > target) break;
        Clock::setVirtualNow(std::max(*next, Clock::now()));
        DelayedScheduler::shared().fireDue();
        settle(kSettleSeconds, false);
    }
    Clock::setVirtualNow(target);
    DelayedScheduler::shared().fireDue();
    settle(kSettleSeconds, false);
}

void runFor(double seconds) {
    if (Clock::isVirtual())
        advance(seconds);
    else
        RunLoop::main()->runFor(seconds);
}

bool waitForIdle(double timeoutSeconds) {
    std::string why;
    if (settle(timeoutSeconds, true, &why)) return true;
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
