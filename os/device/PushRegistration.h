#pragma once
// Registration for push notifications. The application asks; the answer (a device token or an
// error) and incoming payloads are given by tests, and reach the delegate on the main queue.
// A token or error given while no registration was asked for is ignored (and logged).
// One process-wide instance; a singleton reset drops it.
#include <mutex>
#include <optional>

#include "os/base/Object.h"
#include "os/device/NotificationDelegate.h"

namespace os {

class PushRegistration : public Object {
public:
    static Ref<PushRegistration> sharedInstance();

    void setDelegate(const Ref<NotificationDelegate>& delegate);
    Ref<NotificationDelegate> delegate() const;

    void registerForRemoteNotifications();
    int registrationRequestCount() const;
    bool isRegistered() const;               // a token was delivered
    std::optional<Data> deviceToken() const;  // the delivered token

    // Driven by tests. False when ignored (no registration pending).
    bool deliverDeviceToken(const Data& token);
    bool deliverRegistrationError(const Error& error);
    // A payload; the application's state comes from UserNotifications' provider.
    void deliverRemoteNotification(const Dictionary& userInfo);

private:
    mutable std::mutex mutex_;
    Weak<NotificationDelegate> delegate_;
    int requests_ = 0;
    bool pending_ = false;
    std::optional<Data> token_;
};

}  // namespace os
