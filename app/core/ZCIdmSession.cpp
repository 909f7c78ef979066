/*
 * Holds one user profile, loaded from the repository at construction, and edits it in place on
 * sign-in and sign-out. login() puts up an alert with this session as its delegate; the dismissal
 * handler then copies the typed text into the profile, stores it and posts the update
 * notification. Readers receive the same profile object rather than a copy, so they see these
 * edits.
 */
#include "app/core/ZCIdmSession.h"

#include "app/core/ZCLocked.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"

os::Ref<ZCIdmSession> ZCIdmSession::sharedInstance() { return os::sharedSingleton<ZCIdmSession>(); }

// Members are initialised in declaration order, so repository_ must stay declared before profile_,
// which is read from it here.
ZCIdmSession::ZCIdmSession() : profile_(repository_.idmProfile()) {}

os::Ref<ZCUserProfile> ZCIdmSession::profile() const { return zclocked::read(mutex_, profile_); }

bool ZCIdmSession::isAuthenticated() const {
    auto p = profile();
    return p->username() && !p->username()->empty();
}

void ZCIdmSession::login(const os::Ref<os::ViewController>&) {
    loginAlert_ = os::make<ZCLoginAlertView>(std::string("Quillroad Login"), std::string("\n\n\n"),
                                             std::static_pointer_cast<os::AlertViewDelegate>(self<ZCIdmSession>()),
                                             std::string("Cancel"));
    loginAlert_->show();
}

void ZCIdmSession::alertViewDidDismissWithButtonIndex(os::AlertView& alertView, long buttonIndex) {
    auto p = profile();
    if (buttonIndex == 1) {
        auto* login = dynamic_cast<ZCLoginAlertView*>(&alertView);
        // The text is copied out while loginAlert_ still holds the alert, since the resets below
        // drop that reference. An alert of another class yields empty strings and so takes the
        // early return.
        std::string username = login ? login->username() : std::string();
        std::string password = login ? login->password() : std::string();
        if (username.empty() || password.empty()) {
            // Nothing to sign in with: the profile stays as it was and nothing is stored.
            loginAlert_.reset();
            postNotification(true);
            return;
        }
        p->setUsername(username);
        p->setPassword(password);
    }
    repository_.persistIdmProfile(p);
    loginAlert_.reset();
    postNotification(true);
}

void ZCIdmSession::logout() {
    auto p = profile();
    // Reset comes before the store, so the repository is handed the profile as reset left it.
    p->reset();
    repository_.persistIdmProfile(p);
    postNotification(true);
}

void ZCIdmSession::postNotification() {
    os::Dictionary info{{kUserProfileKey, os::Value(profile())}, {kUserSessionKey, os::Value(self<ZCIdmSession>())}};
    os::NotificationCenter::defaultCenter()->post(kUserProfileUpdatedNotification, self<ZCIdmSession>(), info);
}

void ZCIdmSession::postNotification(bool hasUserName) {
    os::Dictionary info{{kUserProfileKey, os::Value(profile())},
                        {kUserSessionKey, os::Value(self<ZCIdmSession>())},
                        {kHasUserNameKey, os::Value(hasUserName)}};
    os::NotificationCenter::defaultCenter()->post(kUserProfileUpdatedNotification, self<ZCIdmSession>(), info);
}
