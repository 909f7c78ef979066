/*
 * Converts between instants and calendar fields in a time zone by way of ICU's Gregorian calendar.
 * The operations that need fields get a fresh ICU calendar from makeCalendar, so only the zone
 * lasts between calls. Results that are instants come back through dateOf, because ICU counts
 * milliseconds where Date holds seconds. Day comparison rests on components, so it follows the
 * same zone.
 */
#include "os/text/Calendar.h"

#include <memory>

#include <unicode/gregocal.h>
#include <unicode/locid.h>

#include "os/text/internal/TimeZoneImpl.h"

namespace os {

namespace {

// The ICU calendar takes ownership of the zone it is given, so it gets a released clone and the
// caller's zone stays untouched. A date ICU rejects is replaced by the 1970 epoch.
std::unique_ptr<icu::GregorianCalendar> makeCalendar(const TimeZone& zone, Date date) {
    UErrorCode st = U_ZERO_ERROR;
    auto cal = std::make_unique<icu::GregorianCalendar>(zone.impl().clone().release(), icu::Locale::getRoot(), st);
    cal->setTime(date.secondsSince1970 * 1000.0, st);
    if (U_FAILURE(st)) {  // not finite or beyond the calendar's range
        st = U_ZERO_ERROR;
        cal->setTime(0, st);
    }
    return cal;
}

Date dateOf(icu::Calendar& cal) {
    UErrorCode st = U_ZERO_ERROR;
    UDate ms = cal.getTime(st);
    return Date{ms / 1000.0};
}

int field(const icu::Calendar& cal, UCalendarDateFields f) {
    UErrorCode st = U_ZERO_ERROR;
    return cal.get(f, st);
}

}  // namespace

Calendar::Calendar() : zone_(TimeZone::defaultTimeZone()) {}
Calendar::Calendar(TimeZone zone) : zone_(std::move(zone)) {}

DateComponents Calendar::components(Date date) const {
    auto cal = makeCalendar(zone_, date);
    DateComponents c;
    int year = field(*cal, UCAL_YEAR);
    // Years before the common era become zero or negative: 1 BC gives 0 and 2 BC gives -1, the
    // numbering that UCAL_EXTENDED_YEAR takes in dateFromComponents.
    c.year = field(*cal, UCAL_ERA) == icu::GregorianCalendar::BC ? 1 - year : year;
    c.month = field(*cal, UCAL_MONTH) + 1;
    c.day = field(*cal, UCAL_DATE);
    c.hour = field(*cal, UCAL_HOUR_OF_DAY);
    c.minute = field(*cal, UCAL_MINUTE);
    c.second = field(*cal, UCAL_SECOND);
    c.weekday = field(*cal, UCAL_DAY_OF_WEEK);
    return c;
}

Date Calendar::dateFromComponents(const DateComponents& c) const {
    auto cal = makeCalendar(zone_, Date{});
    // Drops the fields of the starting instant, milliseconds included, so that they can't mix with
    // those set below.
    cal->clear();
    cal->set(UCAL_EXTENDED_YEAR, c.year.value_or(1970));
    cal->set(UCAL_MONTH, c.month.value_or(1) - 1);
    cal->set(UCAL_DATE, c.day.value_or(1));
    cal->set(UCAL_HOUR_OF_DAY, c.hour.value_or(0));
    cal->set(UCAL_MINUTE, c.minute.value_or(0));
    cal->set(UCAL_SECOND, c.second.value_or(0));
    return dateOf(*cal);
}

Date Calendar::dateByAddingDays(Date date, int days) const {
    auto cal = makeCalendar(zone_, date);
    UErrorCode st = U_ZERO_ERROR;
    cal->add(UCAL_DATE, days, st);
    return dateOf(*cal);
}

Date Calendar::dateByAddingMonths(Date date, int months) const {
    auto cal = makeCalendar(zone_, date);
    UErrorCode st = U_ZERO_ERROR;
    cal->add(UCAL_MONTH, months, st);
    return dateOf(*cal);
}

Date Calendar::startOfDay(Date date) const {
    auto cal = makeCalendar(zone_, date);
    cal->set(UCAL_HOUR_OF_DAY, 0);
    cal->set(UCAL_MINUTE, 0);
    cal->set(UCAL_SECOND, 0);
    cal->set(UCAL_MILLISECOND, 0);
    return dateOf(*cal);
}

int Calendar::daysInMonth(Date date) const {
    auto cal = makeCalendar(zone_, date);
    UErrorCode st = U_ZERO_ERROR;
    return cal->getActualMaximum(UCAL_DATE, st);
}

bool Calendar::isSameDay(Date a, Date b) const { return compareDays(a, b) == 0; }

int Calendar::compareDays(Date a, Date b) const {
    auto ca = components(a), cb = components(b);
    // Packs the day into one ordered number: 31 January 2016 gives 20160131, below 20160201 for
    // the next day.
    auto key = [](const DateComponents& c) { return (*c.year * 100 + *c.month) * 100 + *c.day; };
    int ka = key(ca), kb = key(cb);
    return ka < kb ? -1 : (ka > kb ? 1 : 0);
}

}  // namespace os
