/*
 * Keeps one process-wide visible flag and an activity counter, and tells a listener when the flag
 * changes. Changes of the flag go through applyLocked under one mutex, except in reset, which
 * clears the state without calling the listener. setVisible leaves the counter alone, so the next
 * increment or decrement sets the flag from the count again.
 */
#include "os/net/NetworkActivityIndicator.h"

#include <mutex>

#include "os/base/Singleton.h"

namespace os {
namespace {

struct State {
    // Recursive, because the listener runs with the lock held and may call back into this class on
    // the same thread.
    std::recursive_mutex mutex;
    bool visible = false;
    int count = 0;
    std::function<void(bool)> listener;
};

State& state() {
    static State* s = [] {
        // Not freed, so it can still be used while statics are being destroyed.
        auto* st = new State;
        registerSingletonReset("os.net.NetworkActivityIndicator", [] { NetworkActivityIndicator::reset(); });
        return st;
    }();
    return *s;
}

void applyLocked(State& s, bool visible) {
    if (s.visible == visible) return;
    s.visible = visible;
    if (s.listener) s.listener(visible);
}

}  // namespace

bool NetworkActivityIndicator::isVisible() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.visible;
}

void NetworkActivityIndicator::setVisible(bool visible) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    applyLocked(s, visible);
}

void NetworkActivityIndicator::increment() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    ++s.count;
    applyLocked(s, true);
}

void NetworkActivityIndicator::decrement() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.count > 0) --s.count;
    applyLocked(s, s.count > 0);
}

int NetworkActivityIndicator::count() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    return s.count;
}

void NetworkActivityIndicator::setListener(std::function<void(bool)> listener) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.listener = std::move(listener);
}

void NetworkActivityIndicator::reset() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.count = 0;
    s.visible = false;
    s.listener = nullptr;
}

}  // namespace os
