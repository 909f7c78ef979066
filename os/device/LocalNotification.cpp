/*
 * Converts a notification to a dictionary and compares two notifications field by field.
 */
#include "os/device/LocalNotification.h"

namespace os {

const char* const kLocalNotificationDefaultSoundName = "default";

Dictionary LocalNotification::dictionary() const {
    Dictionary d{{"alertBody", alertBody},
                 {"alertAction", alertAction},
                 {"soundName", soundName},
                 {"applicationIconBadgeNumber", static_cast<std::int64_t>(applicationIconBadgeNumber)},
                 {"userInfo", userInfo}};
    // Without a fire date the key is left out, so its absence, not a zero date, tells a reader to
    // fire at once.
    if (fireDate) d.set("fireDate", Date{*fireDate});
    return d;
}

// Two notifications without a fire date agree on it; a missing date and a date of 0 differ.
bool LocalNotification::operator==(const LocalNotification& o) const {
    return alertBody == o.alertBody && alertAction == o.alertAction && soundName == o.soundName &&
           fireDate == o.fireDate && applicationIconBadgeNumber == o.applicationIconBadgeNumber &&
           userInfo == o.userInfo;
}

}  // namespace os
