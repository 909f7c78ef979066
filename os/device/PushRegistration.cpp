/*
 * Matches each answer about push registration to an earlier request: asking raises a pending flag,
 * and the first token or error delivered afterwards lowers it, so a second answer is ignored until
 * the application asks again. The stored state changes at once on the calling thread, under the
 * mutex, while the delegate hears of it later on the main queue. Incoming payloads skip the
 * pending check and go straight to the queue.
 */
#include "os/device/PushRegistration.h"

#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/device/UserNotifications.h"
#include "os/runtime/DispatchQueue.h"

namespace os {

Ref<PushRegistration> PushRegistration::sharedInstance() { return sharedSingleton<PushRegistration>(); }

void PushRegistration::setDelegate(const Ref<NotificationDelegate>& delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = delegate;
}

Ref<NotificationDelegate> PushRegistration::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void PushRegistration::registerForRemoteNotifications() {
    std::lock_guard lock(mutex_);
    // Requests add up but share one flag: two requests followed by one token leave a count of 2
    // and nothing pending.
    ++requests_;
    pending_ = true;
}

int PushRegistration::registrationRequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool PushRegistration::isRegistered() const {
    std::lock_guard lock(mutex_);
    return token_.has_value();
}

std::optional<Data> PushRegistration::deviceToken() const {
    std::lock_guard lock(mutex_);
    return token_;
}

bool PushRegistration::deliverDeviceToken(const Data& token) {
    {
        std::lock_guard lock(mutex_);
        if (!pending_) {
            log(LogLevel::Warn, "Push: a device token arrived with no registration asked for; ignored");
            return false;
        }
        pending_ = false;
        token_ = token;
    }
    // The queued block holds the instance weakly, so one dropped before the block runs is not kept
    // alive and its delegate is not called.
    Weak<PushRegistration> weak = std::static_pointer_cast<PushRegistration>(shared_from_this());
    DispatchQueue::main()->async([weak, token] {
        // delegate() releases the mutex before the callback starts, so the delegate may call back
        // into this object without deadlocking.
        if (auto self = weak.lock())
            if (auto d = self->delegate()) d->didRegisterForRemoteNotificationsWithDeviceToken(token);
    });
    return true;
}

bool PushRegistration::deliverRegistrationError(const Error& error) {
    {
        std::lock_guard lock(mutex_);
        if (!pending_) {
            log(LogLevel::Warn, "Push: a registration error arrived with no registration asked for; ignored");
            return false;
        }
        // token_ is left alone, so a token from an earlier registration survives a later error.
        pending_ = false;
    }
    Weak<PushRegistration> weak = std::static_pointer_cast<PushRegistration>(shared_from_this());
    DispatchQueue::main()->async([weak, error] {
        if (auto self = weak.lock())
            if (auto d = self->delegate()) d->didFailToRegisterForRemoteNotificationsWithError(error);
    });
    return true;
}

void PushRegistration::deliverRemoteNotification(const Dictionary& userInfo) {
    Weak<PushRegistration> weak = std::static_pointer_cast<PushRegistration>(shared_from_this());
    DispatchQueue::main()->async([weak, userInfo] {
        auto self = weak.lock();
        if (!self) return;
        // Read when the block runs, so the delegate gets the state at delivery, not at the time
        // the payload was handed in.
        auto state = UserNotifications::sharedInstance()->applicationState();
        if (auto d = self->delegate()) d->didReceiveRemoteNotification(userInfo, state);
    });
}

}  // namespace os
