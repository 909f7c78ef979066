#pragma once
// Placeholder account of a social network: reads "twitter.profile" and is never signed in.
#include "app/core/ZCUserProfileRepository.h"
#include "app/core/ZCUserSession.h"

class ZCTwitterSession : public ZCUserSession {
public:
    static os::Ref<ZCTwitterSession> sharedInstance();
    ZCTwitterSession();

    os::Ref<ZCUserProfile> profile() const override { return profile_; }
    bool isAuthenticated() const override { return false; }
    void login(const os::Ref<os::ViewController>&) override {}
    void logout() override {}
    std::string displayName() const override { return "Twitter Profile"; }

    // Makes the application delegate's window the key window, when it has one.
    void makeKeyAndVisible();

private:
    ZCUserProfileRepository repository_;
    os::Ref<ZCUserProfile> profile_;
    os::Weak<os::ViewController> parent_;
    os::Weak<os::ViewController> presented_;
};
