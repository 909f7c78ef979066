/*
 * Tests date formatting, parsing and calendar arithmetic against known instants, mostly around one
 * moment in January 2015. Formatters and calendars use the process-wide locale and time zone
 * unless given their own, so the fixture sets both to fixed values before each test and restores
 * them afterwards. Expected instants are seconds since 1970, with 1420416000 as the start of that
 * day in UTC.
 */
#include "os/text/Calendar.h"
#include "os/text/DateFormatter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using os::Date;
using os::DateFormatter;
using Style = DateFormatter::Style;

constexpr double kJan5 = 1420475045;  // 2015-01-05 16:24:05 UTC (08:24:05 in US/Pacific)

os::TimeZone pacific() { return *os::TimeZone::named("US/Pacific"); }

// Without fixed defaults, the results would depend on the settings of the machine that runs the
// tests.
class DateTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::Locale::setCurrent(os::Locale("en_US"));
        os::TimeZone::setDefault(os::TimeZone::utc());
    }
    void TearDown() override {
        os::Locale::resetCurrent();
        os::TimeZone::resetDefault();
    }

    // The pattern decides the layout here; with styled() the locale does.
    static os::Ref<DateFormatter> fixed(const char* format) {
        auto f = os::make<DateFormatter>();
        f->setDateFormat(format);
        return f;
    }
    static os::Ref<DateFormatter> styled(Style date, Style time) {
        auto f = os::make<DateFormatter>();
        f->setDateStyle(date);
        f->setTimeStyle(time);
        return f;
    }
};

TEST_F(DateTest, FormatsFixedFormatsAndStyles) {
    // Text in single quotes is copied as it stands, so the second pattern gives the same result as
    // the first. With neither a date nor a time style there is nothing to show, and the text is
    // empty.
    struct Case {
        os::Ref<DateFormatter> f;
        const char* text;
    } cases[] = {
        {fixed("yyyy-MM-dd"), "2015-01-05"},
        {fixed("yyyy'-'MM'-'dd"), "2015-01-05"},
        {fixed("MM-dd-yyyy HH:mm:ss"), "01-05-2015 16:24:05"},
        {fixed("EEE, d MMM yyyy HH:mm:ss Z"), "Mon, 5 Jan 2015 16:24:05 +0000"},
        {styled(Style::Short, Style::None), "1/5/15"},
        {styled(Style::Medium, Style::None), "Jan 5, 2015"},
        {styled(Style::None, Style::Short), "4:24 PM"},  // a plain space before PM
        {styled(Style::Short, Style::Short), "1/5/15, 4:24 PM"},
        {styled(Style::None, Style::None), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.f->stringFromDate(Date{kJan5}), c.text) << c.f->dateFormat();
    EXPECT_EQ(fixed("yyyy-MM-dd")->stringFromDate(Date{std::nan("")}), "");
}

TEST_F(DateTest, FollowsTimeZoneAndLocale) {
    auto f = fixed("yyyy-MM-dd HH:mm zzz");
    f->setTimeZone(pacific());
    EXPECT_EQ(f->stringFromDate(Date{kJan5}), "2015-01-05 08:24 PST");
    // 180 days later is July 4, in daylight saving time: 16:24 UTC is now 7 hours ahead of local
    // time instead of 8, and the zone name changes with it.
    EXPECT_EQ(f->stringFromDate(Date{kJan5 + 180 * 86400}), "2015-07-04 09:24 PDT");

    auto medium = styled(Style::Medium, Style::None);
    medium->setLocale(os::Locale("de_DE"));
    EXPECT_EQ(medium->stringFromDate(Date{kJan5}), "05.01.2015");
}

TEST_F(DateTest, ParsesStrictlyToTheStartOfTheDay) {
    auto day = fixed("yyyy-MM-dd");
    EXPECT_EQ(day->dateFromString("2015-01-05"), Date{1420416000});
    EXPECT_EQ(day->dateFromString("01/31/2016"), std::nullopt);
    // The whole text must match; a valid date with something after it is refused.
    EXPECT_EQ(day->dateFromString("2015-01-05x"), std::nullopt);
    EXPECT_EQ(day->dateFromString("2015-02-30"), std::nullopt);
    EXPECT_EQ(day->dateFromString(""), std::nullopt);
    EXPECT_EQ(day->dateFromString("garbage"), std::nullopt);

    day->setTimeZone(pacific());
    // Midnight in the Pacific zone falls 8 hours after midnight UTC in winter.
    EXPECT_EQ(day->dateFromString("2015-01-05"), Date{1420416000 + 8 * 3600});

    EXPECT_EQ(fixed("MM-dd-yyyy HH:mm:ss")->dateFromString("01-05-2015 16:24:05"), Date{kJan5});
    EXPECT_EQ(styled(Style::Medium, Style::None)->dateFromString("Jan 5, 2015"), Date{1420416000});
    EXPECT_EQ(styled(Style::None, Style::None)->dateFromString("Jan 5, 2015"), std::nullopt);

    auto lenient = fixed("yyyy-MM-dd");
    lenient->setLenient(true);
    // 2015 has no February 29, so the extra day moves on to the next month instead of failing.
    EXPECT_EQ(lenient->dateFromString("2015-02-29"), Date{1425168000});  // carries into March 1
}

TEST_F(DateTest, FollowsTheDefaultsUntilSet) {
    auto f = fixed("yyyy-MM-dd HH:mm");  // made once, as a shared formatter would be
    EXPECT_EQ(f->stringFromDate(Date{kJan5}), "2015-01-05 16:24");
    os::TimeZone::setDefault(pacific());
    // The same formatter gives a new result, so it must look up the default at each use and not
    // keep the one it was made with.
    EXPECT_EQ(f->stringFromDate(Date{kJan5}), "2015-01-05 08:24");
    f->setTimeZone(os::TimeZone::utc());
    // Once a zone has been set, a change of the default no longer reaches the formatter.
    os::TimeZone::setDefault(*os::TimeZone::named("Asia/Tokyo"));
    EXPECT_EQ(f->stringFromDate(Date{kJan5}), "2015-01-05 16:24");
}

TEST_F(DateTest, FormatAndStylesReplaceEachOther) {
    auto f = fixed("yyyy");
    f->setDateStyle(Style::Short);
    // Setting a style replaces the pattern with the one the locale uses for it, and setting a
    // pattern clears the style.
    EXPECT_EQ(f->dateFormat(), "M/d/yy");
    f->setDateFormat("yyyy");
    EXPECT_EQ(f->dateStyle(), Style::None);
    EXPECT_EQ(f->stringFromDate(Date{kJan5}), "2015");
}

TEST_F(DateTest, CalendarComponentsInATimeZone) {
    os::Calendar utc;
    // The last field is the weekday, counted from Sunday as 1, so this Monday is 2.
    EXPECT_EQ(utc.components(Date{kJan5}), (os::DateComponents{2015, 1, 5, 16, 24, 5, 2}));
    os::Calendar la(pacific());
    EXPECT_EQ(la.components(Date{kJan5}), (os::DateComponents{2015, 1, 5, 8, 24, 5, 2}));
    // Nine hours earlier is 07:24 UTC on the 5th, but still 23:24 on the 4th in the Pacific zone.
    EXPECT_EQ(la.components(Date{kJan5 - 9 * 3600}).day, 4);

    EXPECT_EQ(utc.dateFromComponents({2015, 1, 5, 16, 24, 5}), Date{kJan5});
    // Time fields left out count as zero, which gives local midnight.
    EXPECT_EQ(la.dateFromComponents({2015, 1, 5}), Date{1420416000 + 8 * 3600});
    // A month past the end of the year carries over: month 13 of 2015 is January 2016.
    EXPECT_EQ(utc.dateFromComponents({2015, 13, 1}), utc.dateFromComponents({2016, 1, 1}));
}

TEST_F(DateTest, CalendarArithmetic) {
    os::Calendar utc;
    EXPECT_EQ(utc.dateByAddingDays(Date{kJan5}, 30), Date{kJan5 + 30 * 86400});
    EXPECT_EQ(utc.dateByAddingDays(Date{kJan5}, -5).secondsSince1970, kJan5 - 5 * 86400);
    // January 31 plus a month would be February 31, so the day is cut to the last of the month,
    // the 29th in 2016.
    EXPECT_EQ(utc.components(utc.dateByAddingMonths(utc.dateFromComponents({2016, 1, 31}), 1)),
              utc.components(utc.dateFromComponents({2016, 2, 29})));

    // Across the spring DST change the wall-clock time stays and the day is 23 hours long.
    os::Calendar la(pacific());
    // Noon on the day before clocks go forward; adding a fixed 86400 seconds would end at 13:00
    // the next day.
    Date beforeDst = la.dateFromComponents({2015, 3, 7, 12});
    EXPECT_EQ(la.dateByAddingDays(beforeDst, 1).timeIntervalSince(beforeDst), 23 * 3600);
    EXPECT_EQ(la.startOfDay(Date{kJan5}), Date{1420416000 + 8 * 3600});

    // Century years show the full leap rule: 2000 has a February 29 and 1900 does not.
    const std::pair<os::DateComponents, int> months[] = {
        {{2015, 2, 10}, 28}, {{2016, 2, 10}, 29}, {{1900, 2, 1}, 28}, {{2000, 2, 1}, 29}, {{2015, 4, 30}, 30}, {{2015, 12, 31}, 31}};
    for (const auto& [c, days] : months) EXPECT_EQ(utc.daysInMonth(utc.dateFromComponents(c)), days) << *c.year << "-" << *c.month;
}

TEST_F(DateTest, CalendarDayComparison) {
    os::Calendar utc;
    Date morning = utc.dateFromComponents({2015, 1, 5, 0, 0, 1});
    Date night = utc.dateFromComponents({2015, 1, 5, 23, 59, 59});
    EXPECT_TRUE(utc.isSameDay(morning, night));
    // Two seconds after 23:59:59 is the next day, so closeness in time does not count.
    EXPECT_FALSE(utc.isSameDay(night, night.addingTimeInterval(2)));
    EXPECT_LT(utc.compareDays(night, night.addingTimeInterval(2)), 0);
    // The year has to be compared first, as January 1 would otherwise sort before December 31.
    EXPECT_GT(utc.compareDays(utc.dateFromComponents({2016, 1, 1}), utc.dateFromComponents({2015, 12, 31})), 0);
    // The same instants are different days in another zone.
    os::Calendar la(pacific());
    // In the Pacific zone, morning is 16:00:01 on the 4th and night 15:59:59 on the 5th.
    EXPECT_FALSE(la.isSameDay(morning, night));
}

}  // namespace
