#pragma once
// A local notification: what it says, its sound, its user info and when it fires.
#include <optional>
#include <string>

#include "os/base/Value.h"

namespace os {

extern const char* const kLocalNotificationDefaultSoundName;  // "default"

struct LocalNotification {
    std::string alertBody;
    std::string alertAction;
    std::string soundName = kLocalNotificationDefaultSoundName;  // empty: silent
    std::optional<double> fireDate;  // seconds since 1970 on os::Clock; none: at once
    long applicationIconBadgeNumber = 0;
    Dictionary userInfo;

    // The notification as a dictionary ("alertBody", "alertAction", "soundName", "fireDate" (a
    // date, when set), "applicationIconBadgeNumber", "userInfo"), as launch options carry it.
    Dictionary dictionary() const;
    bool operator==(const LocalNotification& o) const;
};

}  // namespace os
