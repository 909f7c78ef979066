/*
 * Keeps a list of registrations and hands each posted notification to those that match. Posting
 * copies the matching registrations under the mutex and calls them after releasing it, so a
 * handler may add, remove or post again. Removal takes registrations out of the list and clears
 * their active flag, which is checked again just before a handler runs. A count of raw-pointer
 * registrations lets the hook in Object's destructor return early when there are none.
 */
#include "os/base/NotificationCenter.h"

#include <algorithm>
#include <atomic>

#include "os/base/Singleton.h"

namespace os {

namespace {

// Raw-pointer registrations alive in any centre; lets Object's destructor skip the lookup.
std::atomic<long> gPointerRegistrations{0};

// Never destroyed, so objects released during exit can still ask for it.
struct DefaultCenter {
    std::mutex mutex;
    Ref<NotificationCenter> center;
    bool resetRegistered = false;
};
DefaultCenter& defaultState() {
    static DefaultCenter* state = new DefaultCenter;
    return *state;
}

// Carries no data: its address is the key under which a block registration is found and removed.
class ObserverToken : public Object {};

}  // namespace

// Held through shared pointers, so a registration copied by a running post or captured by a queued
// block outlives its removal from the list.
struct NotificationCenter::Registration {
    const void* observer = nullptr;
    bool ownerIsWeak = false;
    Weak<Object> owner;  // when the observer is held weakly
    std::string name;
    bool hasFilter = false;
    Weak<Object> filter;
    // Compared by address only; the weak filter beside it tells whether that sender still lives.
    const Object* filterAddress = nullptr;
    Executor* queue = nullptr;
    Handler handler;
    Ref<Object> token;  // block observers: kept alive while registered
    std::atomic<bool> active{true};
    // Set when this registration raised gPointerRegistrations, so that removal lowers the count
    // for exactly those.
    bool counted = false;

    bool matches(const Notification& n) const {
        if (!name.empty() && name != n.name) return false;
        if (hasFilter) {
            if (!n.object || n.object.get() != filterAddress) return false;
            // A new object may have been given the address of a sender that is gone, so an equal
            // address is not enough.
            if (filter.expired()) return false;
        }
        if (ownerIsWeak && owner.expired()) return false;
        return true;
    }
};

NotificationCenter::NotificationCenter() = default;

NotificationCenter::~NotificationCenter() {
    for (auto& r : registrations_) {
        // Blocks still waiting on a queue hold their own reference and find the flag cleared when
        // they run.
        r->active = false;
        if (r->counted) gPointerRegistrations.fetch_sub(1);
    }
}

Ref<NotificationCenter> NotificationCenter::defaultCenter() {
    auto& state = defaultState();
    std::lock_guard lock(state.mutex);
    if (!state.center) {
        state.center = make<NotificationCenter>();
        // The flag outlives the centre: after a reset the next call makes a new centre without
        // registering a second reset.
        if (!state.resetRegistered) {
            state.resetRegistered = true;
            registerSingletonReset("NotificationCenter", [] {
                auto& s = defaultState();
                // Destroying the centre can destroy objects held by its handlers, and their
                // destructors may lock this same mutex again.
                Ref<NotificationCenter> old;  // released outside the lock
                {
                    std::lock_guard l(s.mutex);
                    old.swap(s.center);
                }
            });
        }
    }
    return state.center;
}

void NotificationCenter::add(std::shared_ptr<Registration> reg) {
    // Weakly held observers and tokens are not counted: the first expire by themselves, and a
    // token cannot die while its registration holds it. The count goes up before the registration
    // is listed, so no removal can lower it first.
    if (!reg->ownerIsWeak && !reg->token && reg->observer) {
        reg->counted = true;
        gPointerRegistrations.fetch_add(1);
    }
    std::lock_guard lock(mutex_);
    registrations_.push_back(std::move(reg));
}

namespace {
void setFilter(bool& hasFilter, Weak<Object>& filter, const Object*& address, const Ref<Object>& object) {
    if (!object) return;
    hasFilter = true;
    filter = object;
    address = object.get();
}
}  // namespace

void NotificationCenter::addObserver(const void* observer, Handler handler, const std::string& name,
                                     const Ref<Object>& object) {
    if (!handler) return;
    auto reg = std::make_shared<Registration>();
    reg->observer = observer;
    reg->name = name;
    setFilter(reg->hasFilter, reg->filter, reg->filterAddress, object);
    reg->handler = std::move(handler);
    add(std::move(reg));
}

void NotificationCenter::addObserver(const Ref<Object>& observer, Handler handler, const std::string& name,
                                     const Ref<Object>& object) {
    if (!handler || !observer) return;
    auto reg = std::make_shared<Registration>();
    // The address is kept beside the weak reference so that removal by pointer finds this
    // registration too.
    reg->observer = observer.get();
    reg->ownerIsWeak = true;
    reg->owner = observer;
    reg->name = name;
    setFilter(reg->hasFilter, reg->filter, reg->filterAddress, object);
    reg->handler = std::move(handler);
    add(std::move(reg));
}

Ref<Object> NotificationCenter::addObserverForName(const std::string& name, const Ref<Object>& object,
                                                   Executor* queue, Handler block) {
    auto token = make<ObserverToken>();
    // Without a block nothing is registered, but the caller still gets a token, and removing it is
    // harmless.
    if (!block) return token;
    auto reg = std::make_shared<Registration>();
    reg->observer = token.get();
    reg->token = token;
    reg->name = name;
    setFilter(reg->hasFilter, reg->filter, reg->filterAddress, object);
    reg->queue = queue;
    reg->handler = std::move(block);
    add(std::move(reg));
    return token;
}

namespace {

// Moves the matching registrations out and keeps the others in order, which is the delivery order:
// taking B from A, B, C leaves A, C and returns B.
template <class Regs, class Pred> std::vector<typename Regs::value_type> extract(Regs& regs, Pred pred) {
    auto it = std::stable_partition(regs.begin(), regs.end(), [&](const auto& r) { return !pred(*r); });
    std::vector<typename Regs::value_type> out(std::make_move_iterator(it), std::make_move_iterator(regs.end()));
    regs.erase(it, regs.end());
    return out;
}

}  // namespace

void NotificationCenter::removeObserver(const void* observer) {
    if (!observer) return;
    // Declared before the locked block so that it is destroyed after the unlock. Releasing a
    // handler may destroy an object whose destructor comes back to removeObserver and needs
    // mutex_.
    std::vector<std::shared_ptr<Registration>> removed;
    {
        std::lock_guard lock(mutex_);
        removed = extract(registrations_, [observer](const Registration& r) { return r.observer == observer; });
    }
    for (auto& r : removed) {
        r->active = false;
        if (r->counted) gPointerRegistrations.fetch_sub(1);
    }
    // Tokens and handlers are released here, outside the lock.
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name, const Ref<Object>& object) {
    if (!observer) return;
    std::vector<std::shared_ptr<Registration>> removed;
    {
        std::lock_guard lock(mutex_);
        removed = extract(registrations_, [&](const Registration& r) {
            if (r.observer != observer) return false;
            // Names are compared as registered: an observer added with an empty name, for every
            // notification, stays when only "A" is removed. The sender test below likewise keeps
            // registrations that have no filter.
            if (!name.empty() && r.name != name) return false;
            if (object && !(r.hasFilter && r.filterAddress == object.get())) return false;
            return true;
        });
    }
    for (auto& r : removed) {
        r->active = false;
        if (r->counted) gPointerRegistrations.fetch_sub(1);
    }
}

void NotificationCenter::post(const std::string& name, const Ref<Object>& object, Dictionary userInfo) {
    post(Notification{name, object, std::move(userInfo)});
}

void NotificationCenter::deliver(Registration& r, const Notification& n) {
    // Tested here as well as in post, because a queued block may run long after the observer was
    // removed.
    if (!r.active) return;
    if (r.ownerIsWeak) {
        Ref<Object> keep = r.owner.lock();  // alive for the whole call
        if (keep) r.handler(n);
        return;
    }
    r.handler(n);
}

void NotificationCenter::post(const Notification& n) {
    std::vector<std::shared_ptr<Registration>> targets;
    std::vector<std::shared_ptr<Registration>> dead;
    {
        std::lock_guard lock(mutex_);
        // This copy fixes who is told: an observer added by a handler during this post first hears
        // the next one.
        for (auto& r : registrations_)
            if (r->matches(n)) targets.push_back(r);
        // Registrations whose weak observer is gone are dropped.
        dead = extract(registrations_, [](const Registration& r) { return r.ownerIsWeak && r.owner.expired(); });
    }
    for (auto& r : dead) r->active = false;
    // Released before any handler runs and with the mutex free, since this may run destructors
    // that call back into the centre.
    dead.clear();
    for (auto& r : targets) {
        if (!r->active) continue;  // removed by an earlier observer of this post
        if (r->queue) {
            // The block owns a copy of the notification and a share of the registration, so both
            // last until it has run.
            r->queue->async([r, n] { deliver(*r, n); });
        } else {
            deliver(*r, n);
        }
    }
}

// Includes registrations whose weak observer is gone but which no post has dropped yet.
std::size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return registrations_.size();
}

namespace detail {

void notificationObserverDestroyed(const void* observer) {
    if (gPointerRegistrations.load(std::memory_order_relaxed) == 0) return;
    // This reference keeps the centre alive through the removal even if it is reset meanwhile. The
    // state mutex is released first, because removal may destroy further objects that enter this
    // function again.
    Ref<NotificationCenter> center;
    {
        auto& state = defaultState();
        std::lock_guard lock(state.mutex);
        center = state.center;
    }
    // A centre is itself an Object, so its own destruction must not call back into it.
    if (center && center.get() != observer) center->removeObserver(observer);
}

}  // namespace detail

}  // namespace os
