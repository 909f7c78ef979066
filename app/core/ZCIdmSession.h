#pragma once
// The community-site account: signing in asks for a user name and password in an alert and
// keeps them as the stored profile under "quillroad.profile". Nothing checks them against a
// service; both fields must be filled in for the account to count as signed in.
#include <mutex>

#include "app/core/ZCLoginAlertView.h"
#include "app/core/ZCUserProfileRepository.h"
#include "app/core/ZCUserSession.h"

class ZCIdmSession : public ZCUserSession, public os::AlertViewDelegate {
public:
    static os::Ref<ZCIdmSession> sharedInstance();
    ZCIdmSession();

    os::Ref<ZCUserProfile> profile() const override;
    // A non-empty user name is held.
    bool isAuthenticated() const override;
    // Shows the "Quillroad Login" alert; the presenter is not used.
    void login(const os::Ref<os::ViewController>& presenter) override;
    void logout() override;
    std::string displayName() const override { return "Quillroad Profile"; }

    void alertViewDidDismissWithButtonIndex(os::AlertView& alertView, long buttonIndex) override;

    // "UserProfileUpdated" with the profile and this session (and "HasUserName").
    void postNotification();
    void postNotification(bool hasUserName);

    os::Ref<ZCLoginAlertView> loginAlert() const { return loginAlert_; }

private:
    mutable std::mutex mutex_;
    ZCUserProfileRepository repository_;
    os::Ref<ZCUserProfile> profile_;
    os::Ref<ZCLoginAlertView> loginAlert_;
};
