/*
 * The interface through which the profile table shows an account and signs it in or out, with the
 * names used to announce a change.
 */
#pragma once
// One account of one site, as the profile table shows it.
#include <string>

#include "app/core/ZCUserProfile.h"
#include "os/ui/ViewController.h"

class ZCUserSession : public os::Object {
public:
    static constexpr const char* kUserProfileUpdatedNotification = "UserProfileUpdated";
    static constexpr const char* kUserProfileKey = "UserProfile";
    // The profile table ignores an update whose user info lacks the session object under this key.
    static constexpr const char* kUserSessionKey = "UserSession";
    static constexpr const char* kHasUserNameKey = "HasUserName";

    virtual os::Ref<ZCUserProfile> profile() const = 0;
    virtual bool isAuthenticated() const = 0;
    virtual void login(const os::Ref<os::ViewController>& presenter) = 0;
    virtual void logout() = 0;
    virtual std::string displayName() const = 0;
};
