/*
 * Holds local notifications until they are due, then records each delivery and tells the delegate.
 * Scheduling stores an entry under a fresh id and queues a block on the main queue that knows only
 * that id; when the block runs, deliver takes the entry out, reads the application state and
 * decides who hears of it. Cancelling empties the pending list and leaves queued blocks to find
 * nothing. The mutex is released before the state provider or the delegate is called, so both may
 * call back in.
 */
#include "os/device/UserNotifications.h"

#include <algorithm>
#include <cmath>

#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"

namespace os {

Ref<UserNotifications> UserNotifications::sharedInstance() { return sharedSingleton<UserNotifications>(); }

void UserNotifications::setDelegate(const Ref<NotificationDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

Ref<NotificationDelegate> UserNotifications::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void UserNotifications::setApplicationStateProvider(StateProvider provider) {
    std::lock_guard lock(mutex_);
    stateProvider_ = std::move(provider);
}

NotificationAppState UserNotifications::applicationState() const {
    StateProvider provider;
    {
        std::lock_guard lock(mutex_);
        // Copied so that the provider runs outside the lock and may use this object itself.
        provider = stateProvider_;
    }
    return provider ? provider() : NotificationAppState::Active;
}

void UserNotifications::presentLocalNotificationNow(const LocalNotification& notification) {
    LocalNotification now = notification;
    // Without a fire date the delay is 0, so it takes the ordinary path and can still be cancelled
    // before the main queue gets to it.
    now.fireDate.reset();
    scheduleLocalNotification(now);
}

void UserNotifications::scheduleLocalNotification(const LocalNotification& notification) {
    std::uint64_t id;
    {
        std::lock_guard lock(mutex_);
        // The id tells apart notifications with identical contents, so each block delivers its own
        // entry.
        id = nextId_++;
        pending_.push_back({id, notification});
    }
    // With the clock at 100, a fire date of 130 gives a delay of 30, and one of 90 gives -10,
    // which is delivered on the next turn.
    double delay = notification.fireDate ? *notification.fireDate - Clock::now() : 0;
    if (std::isnan(delay)) delay = 0;
    // The entry was stored above, so it is still listed as scheduled although no block will come
    // for it.
    if (std::isinf(delay) && delay > 0) return;  // never due: stays scheduled until cancelled
    Weak<UserNotifications> weak = std::static_pointer_cast<UserNotifications>(shared_from_this());
    auto fire = [weak, id] {
        if (auto self = weak.lock()) self->deliver(id);
    };
    if (delay > 0)
        DispatchQueue::main()->after(delay, fire);
    else
        DispatchQueue::main()->async(fire);
}

void UserNotifications::deliver(std::uint64_t id) {
    LocalNotification notification;
    {
        std::lock_guard lock(mutex_);
        auto it = std::find_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; });
        if (it == pending_.end()) return;  // cancelled
        notification = std::move(it->notification);
        // Removed before the delegate is told, so a delegate that lists the scheduled
        // notifications no longer sees this one.
        pending_.erase(it);
    }
    NotificationAppState state = applicationState();
    // Active: not shown, delegate told. Inactive: shown and delegate told. Background: shown, and
    // the delegate waits for openNotification.
    bool shown = state != NotificationAppState::Active;
    {
        std::lock_guard lock(mutex_);
        deliveries_.push_back({notification, state, shown});
    }
    log(LogLevel::Info, std::string("Local notification ") + (shown ? "shown: " : "while active: ") +
                            notification.alertBody);
    // In the background it waits in the notification list until the user opens it.
    if (state == NotificationAppState::Background) return;
    if (auto d = delegate()) d->didReceiveLocalNotification(notification, state);
}

void UserNotifications::openNotification(const LocalNotification& notification) {
    log(LogLevel::Info, "Local notification opened: " + notification.alertBody);
    if (auto d = delegate()) d->didOpenLocalNotification(notification);
}

std::optional<LocalNotification> UserNotifications::lastShownNotification() const {
    std::lock_guard lock(mutex_);
    // Walks from newest to oldest and skips deliveries made while active. After clearDeliveries
    // there is nothing left to find.
    for (auto it = deliveries_.rbegin(); it != deliveries_.rend(); ++it)
        if (it->shownToUser) return it->notification;
    return std::nullopt;
}

void UserNotifications::cancelAllLocalNotifications() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    // Counts calls, not notifications dropped: cancelling an empty list adds one too.
    ++cancelAllCount_;
}

std::vector<LocalNotification> UserNotifications::scheduledLocalNotifications() const {
    std::lock_guard lock(mutex_);
    std::vector<LocalNotification> out;
    for (auto& p : pending_) out.push_back(p.notification);
    return out;
}

int UserNotifications::cancelAllCount() const {
    std::lock_guard lock(mutex_);
    return cancelAllCount_;
}

std::vector<UserNotifications::Delivery> UserNotifications::deliveries() const {
    std::lock_guard lock(mutex_);
    return deliveries_;
}

void UserNotifications::clearDeliveries() {
    std::lock_guard lock(mutex_);
    deliveries_.clear();
}

}  // namespace os
