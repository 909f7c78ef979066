#pragma once
// The analytics session: an id that stays while the application is in use and is replaced after
// 1,800 s without a read of it, the session count (kept across launches), the page-view count of
// the current session, the device's user id and the auth id of the anonymous user account.
// Posts "ZCSessionTrackerNotification" for every page view, on the calling thread. Every session
// start rewrites the two cookies of the service's web domain: "zemvale" (the user id, 365 days)
// and "zvw" (the session id, 1,800 s).
//
// User defaults: "sessionCount", "zvwSession" (the id), "zvwActivity" (the last activity).
// Application setting: "Web Domain", the cookies' domain with its leading dot.
// All session state is read and changed under one re-entrant lock.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZCSessionManager : public os::Object {
public:
    static constexpr double kSessionTimeout = 1800;
    static constexpr double kUserCookieLifetime = 31536000;
    static constexpr const char* kNotificationName = "ZCSessionTrackerNotification";
    static constexpr const char* kSessionCountKey = "sessionCount";
    static constexpr const char* kSessionKey = "zvwSession";
    static constexpr const char* kActivityKey = "zvwActivity";
    static constexpr const char* kWebDomainSetting = "Web Domain";

    static os::Ref<ZCSessionManager> sharedInstance();
    static std::string ZCSessionTrackerNotification() { return kNotificationName; }

    // Reads the session count (0, stored, when missing or not a number) and the user id.
    ZCSessionManager();

    std::int64_t sessionCount() const;
    void setSessionCount(std::int64_t count);
    std::int64_t pageViewCount() const;
    void setPageViewCount(std::int64_t count);
    std::string userId() const;
    void setUserId(std::string userId);

    // "<user id> + <seconds since 1970 with six fraction digits>"; a new text on every read.
    std::string authId();
    // The current session id, after starting a new session when the old one has expired. Every
    // read counts as activity.
    std::string sessionId();

    void incSessionCount();
    // Adds a page view and posts the notification with a copy of `info` plus "pageViewCount" and
    // "sessionCount".
    void incPageViewCount(const os::Dictionary& info);
    void resetPageViewCount();  // to 1
    void syncCookies();
    // Stores the last activity and the session id (whichever is held); does not synchronise.
    void writeSession();

    // The setting "Web Domain" with one leading dot; empty when it is not set.
    static std::string webDomain();

private:
    void startSessionLocked(double now);
    std::string drawSessionId();

    mutable std::recursive_mutex mutex_;
    std::optional<std::string> sId_;
    std::optional<os::Date> lastActivity_;
    std::int64_t sessionCount_ = 0;
    std::int64_t pageViewCount_ = 0;
    std::string userId_;
    double lastAuthTime_ = 0;
};
