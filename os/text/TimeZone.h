#pragma once
// A time zone from the tz database ("US/Pacific", "America/New_York", "UTC") or a fixed offset.
// The default time zone is process-wide and settable, so tests can pin it; it starts as the host's.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "os/base/Value.h"

namespace os {

class TimeZone {
public:
    TimeZone();  // the default time zone

    // nullopt for a name the tz database does not know.
    static std::optional<TimeZone> named(std::string_view name);
    static TimeZone utc();                          // "GMT", offset 0
    static TimeZone forSecondsFromGMT(int seconds);  // "GMT-0800"
    static TimeZone system();                       // the host's zone

    static TimeZone defaultTimeZone();
    static void setDefault(TimeZone zone);
    static void resetDefault();  // back to the host's zone; os::resetAllSingletons() does it too

    const std::string& name() const;
    // Offset from GMT at `date`, daylight-saving time included.
    int secondsFromGMT(Date date) const;
    bool isDaylightSavingTime(Date date) const;

    bool operator==(const TimeZone& o) const;

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    explicit TimeZone(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};

}  // namespace os
