/*
 * Keeps process-wide atomic counts of work in flight and an epoch that moves on with each change.
 * changed() takes the signal mutex only when someone is in waitForChange().
 */
#include "os/runtime/WorkTracker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace os {
namespace {

std::atomic<long> g_pending{0};
std::atomic<std::uint64_t> g_epoch{0};
std::atomic<int> g_waiters{0};
std::atomic<long> g_writtenOff{0};
thread_local bool tl_holdsUnit = false;
thread_local int tl_parked = 0;

struct Signal {
    std::mutex mutex;
    std::condition_variable cv;
};

Signal& signal() {
    static auto* s = new Signal;
    return *s;
}

void changed() {
    g_epoch.fetch_add(1);
    if (g_waiters.load() == 0) return;  // waits are bounded, so a missed wake only costs a little time
    auto& s = signal();
    { std::lock_guard lock(s.mutex); }
    s.cv.notify_all();
}

}  // namespace

void WorkTracker::begin() {
    g_pending.fetch_add(1);
    changed();
}

void WorkTracker::end() {
    g_pending.fetch_sub(1);
    changed();
}

void WorkTracker::bump() { changed(); }

long WorkTracker::pending() {
    // After 5 stuck units are written off the result is 0. If one ends, this call sees 4 and
    // lowers the write-off to 4, so a unit begun afterwards reads as 5 - 4 = 1.
    long raw = g_pending.load();
    long off = g_writtenOff.load();
    while (raw < off && !g_writtenOff.compare_exchange_weak(off, raw)) {
    }
    return raw - std::min(raw, off);
}

void WorkTracker::writeOffPending() {
    g_writtenOff.store(g_pending.load());
    changed();
}
std::uint64_t WorkTracker::epoch() { return g_epoch.load(); }

void WorkTracker::waitForChange(double maxSeconds) {
    auto& s = signal();
    g_waiters.fetch_add(1);
    {
        std::unique_lock lock(s.mutex);
        auto start = g_epoch.load();
        s.cv.wait_for(lock, std::chrono::duration<double>(maxSeconds), [&] { return g_epoch.load() != start; });
    }
    g_waiters.fetch_sub(1);
}

void WorkTracker::setThreadHoldsUnit(bool holds) { tl_holdsUnit = holds; }
bool WorkTracker::threadHoldsUnit() { return tl_holdsUnit; }

// Does nothing on a thread without a unit. Only the outermost park gives the unit back and only
// its matching unpark takes it again, so nested calls leave the count balanced.
void WorkTracker::park() {
    if (tl_holdsUnit && tl_parked++ == 0) end();
}

void WorkTracker::unpark() {
    if (tl_holdsUnit && tl_parked > 0 && --tl_parked == 0) begin();
}

}  // namespace os
