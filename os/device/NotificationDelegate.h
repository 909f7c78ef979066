#pragma once
// What the application object hears from the notification services: local notifications with the
// state the application was in, and the outcome of push registration. Every method is optional;
// calls come on the main queue.
#include "os/base/Error.h"
#include "os/base/Value.h"
#include "os/device/LocalNotification.h"

namespace os {

// The application's state as the notification services see it (given by the application object).
enum class NotificationAppState { Active, Inactive, Background };

class NotificationDelegate {
public:
    virtual ~NotificationDelegate() = default;
    virtual void didReceiveLocalNotification(const LocalNotification&, NotificationAppState) {}
    // The user opened a notification shown while the application was in the background.
    virtual void didOpenLocalNotification(const LocalNotification&) {}
    virtual void didRegisterForRemoteNotificationsWithDeviceToken(const Data&) {}
    virtual void didFailToRegisterForRemoteNotificationsWithError(const Error&) {}
    virtual void didReceiveRemoteNotification(const Dictionary&, NotificationAppState) {}
};

}  // namespace os
