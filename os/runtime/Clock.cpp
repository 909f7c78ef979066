/*
 * Gives the time either from a stored virtual value or from the system clock plus an offset, with
 * one flag choosing between them. These are atomics, so reading the time takes no lock. Setters
 * store the new state first and then call the listeners on their own thread, so a listener that
 * reads the clock sees the change.
 */
#include "os/runtime/Clock.h"

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <vector>

namespace os {
namespace {

std::atomic<bool> g_virtual{false};
std::atomic<double> g_virtualNow{0.0};
std::atomic<double> g_realOffset{0.0};  // added to the system clock

double systemNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

struct Listeners {
    std::mutex mutex;
    std::map<std::uint64_t, Clock::ChangeListener> map;
    std::uint64_t next = 1;
};

Listeners& listeners() {
    static auto* l = new Listeners;  // outlives every thread that may still read the clock at exit
    return *l;
}

void notifyChanged() {
    // The copy is called with the mutex released, so a listener may add or remove listeners; one
    // removed meanwhile may still get this call.
    std::vector<Clock::ChangeListener> copy;
    {
        auto& l = listeners();
        std::lock_guard lock(l.mutex);
        copy.reserve(l.map.size());
        for (auto& [token, fn] : l.map) copy.push_back(fn);
    }
    for (auto& fn : copy) fn();
}

}  // namespace

double Clock::now() {
    if (g_virtual.load(std::memory_order_acquire)) return g_virtualNow.load(std::memory_order_acquire);
    return systemNow() + g_realOffset.load(std::memory_order_acquire);
}

void Clock::useVirtual(double start) {
    // Stored before the flag, so a reader that sees the flag set also sees this start.
    g_virtualNow.store(start, std::memory_order_release);
    g_virtual.store(true, std::memory_order_release);
    notifyChanged();
}

void Clock::useReal() {
    g_realOffset.store(0.0, std::memory_order_release);
    g_virtual.store(false, std::memory_order_release);
    notifyChanged();
}

void Clock::useRealFrom(double start) {
    // With the system clock at 1000 and start at 5000, the offset is 4000.
    g_realOffset.store(start - systemNow(), std::memory_order_release);
    g_virtual.store(false, std::memory_order_release);
    notifyChanged();
}

bool Clock::moveForwardTo(double seconds) {
    double delta = seconds - now();
    // The negated test refuses NaN as well as earlier times.
    if (!(delta >= 0)) return false;
    if (isVirtual()) return setVirtualNow(seconds);
    double offset = g_realOffset.load();
    while (!g_realOffset.compare_exchange_weak(offset, offset + delta)) {
    }
    notifyChanged();
    return true;
}

bool Clock::isVirtual() { return g_virtual.load(std::memory_order_acquire); }

bool Clock::setVirtualNow(double seconds) {
    if (!isVirtual()) return false;
    double current = g_virtualNow.load();
    // A failed exchange reloads current, so the loop stops once another thread has set a later
    // time.
    while (seconds > current && !g_virtualNow.compare_exchange_weak(current, seconds)) {
    }
    notifyChanged();
    return true;
}

std::uint64_t Clock::addChangeListener(ChangeListener listener) {
    auto& l = listeners();
    std::lock_guard lock(l.mutex);
    auto token = l.next++;
    l.map.emplace(token, std::move(listener));
    return token;
}

void Clock::removeChangeListener(std::uint64_t token) {
    auto& l = listeners();
    std::lock_guard lock(l.mutex);
    l.map.erase(token);
}

}  // namespace os
