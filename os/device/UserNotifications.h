#pragma once
// Local notifications: presented now or scheduled on os::Clock, cancelled all at once, and
// delivered to the delegate on the main queue with the application's state at delivery.
//
// Every delivery is recorded (tests). A delivery while the application is not active is also
// shown to the user (recorded as shown); while active it only reaches the delegate. One shown
// while the application is in the background reaches the delegate only when the user opens it
// (openNotification: the application comes back and receives it).
// One process-wide instance; a singleton reset drops it, pending notifications included.
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "os/base/Object.h"
#include "os/device/LocalNotification.h"
#include "os/device/NotificationDelegate.h"

namespace os {

class UserNotifications : public Object {
public:
    using StateProvider = std::function<NotificationAppState()>;

    struct Delivery {
        LocalNotification notification;
        NotificationAppState state;
        bool shownToUser;
    };

    static Ref<UserNotifications> sharedInstance();

    void setDelegate(const Ref<NotificationDelegate>& delegate);
    Ref<NotificationDelegate> delegate() const;
    // Without a provider the application counts as active.
    void setApplicationStateProvider(StateProvider provider);
    NotificationAppState applicationState() const;

    // Delivered on the next main-queue turn.
    void presentLocalNotificationNow(const LocalNotification& notification);
    // Delivered at its fire date; one without a fire date, with one already past or with a NaN
    // date, at once; one at infinity never (it stays scheduled).
    void scheduleLocalNotification(const LocalNotification& notification);
    // Drops every scheduled notification not yet delivered.
    void cancelAllLocalNotifications();
    std::vector<LocalNotification> scheduledLocalNotifications() const;
    int cancelAllCount() const;

    // The user opens a shown notification (a tap on its banner); the delegate is told on the
    // calling thread.
    void openNotification(const LocalNotification& notification);
    // The newest notification shown to the user, if any.
    std::optional<LocalNotification> lastShownNotification() const;

    // Recorder (tests).
    std::vector<Delivery> deliveries() const;
    void clearDeliveries();

private:
    struct Pending {
        std::uint64_t id;
        LocalNotification notification;
    };
    void deliver(std::uint64_t id);

    mutable std::mutex mutex_;
    Weak<NotificationDelegate> delegate_;
    StateProvider stateProvider_;
    std::vector<Pending> pending_;
    std::vector<Delivery> deliveries_;
    std::uint64_t nextId_ = 1;
    int cancelAllCount_ = 0;
};

}  // namespace os
