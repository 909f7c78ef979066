#pragma once
// The Gregorian calendar in a time zone: components of a date, dates from components,
// day arithmetic and calendar-day comparison.

#include <optional>

#include "os/base/Value.h"
#include "os/text/TimeZone.h"

namespace os {

struct DateComponents {
    std::optional<int> year = {}, month = {}, day = {};     // month 1-12, day 1-31
    std::optional<int> hour = {}, minute = {}, second = {};  // hour 0-23
    std::optional<int> weekday = {};                         // 1 = Sunday ... 7 = Saturday (read only)
    bool operator==(const DateComponents&) const = default;
};

class Calendar {
public:
    Calendar();  // in the default time zone
    explicit Calendar(TimeZone zone);

    const TimeZone& timeZone() const { return zone_; }
    void setTimeZone(TimeZone zone) { zone_ = std::move(zone); }

    // Every component of `date` in the calendar's time zone.
    DateComponents components(Date date) const;
    // Missing components read as the start of the range (month 1, day 1, 00:00:00; year 1970).
    // Out-of-range values carry over: month 13 of 2015 is January 2016. The weekday is ignored.
    Date dateFromComponents(const DateComponents& components) const;

    // Same wall-clock time `days` calendar days later (earlier when negative), across DST changes.
    Date dateByAddingDays(Date date, int days) const;
    Date dateByAddingMonths(Date date, int months) const;  // clamps the day: Jan 31 + 1 -> Feb 28/29
    Date startOfDay(Date date) const;
    int daysInMonth(Date date) const;  // of the month that holds `date`
    bool isSameDay(Date a, Date b) const;
    // By calendar day only: <0 when a's day is before b's, 0 on the same day, >0 after.
    int compareDays(Date a, Date b) const;

private:
    TimeZone zone_;
};

}  // namespace os
