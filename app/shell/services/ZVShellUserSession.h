#pragma once
// The anonymous remote user session, as the first screen set-up and the admin screen ask for it.
#include <functional>
#include <optional>

#include "os/base/Value.h"

class ZVShellUserSession {
public:
    static constexpr const char* kName = "ZVShellUserSession";
    struct Profile {
        std::optional<os::Date> created;
        std::optional<os::Date> updated;
    };
    virtual ~ZVShellUserSession() = default;

    virtual bool isUserSessionLoaded() = 0;
    // Creates the session user; the completion runs once it exists (or failed).
    virtual void createSessionUser(std::function<void()> completion) = 0;
    // The session user's profile dates; nullopt without a session user.
    virtual std::optional<Profile> sessionProfile() = 0;

    // setSessionProfile: with none: the session forgets its profile and its stored form.
    virtual void forgetSessionProfile() = 0;
    // createSessionUser: reporting whether a new session user was made; the completion runs on
    // the main queue.
    virtual void createSessionUserReportingSuccess(std::function<void(bool success)> completion) = 0;
};
