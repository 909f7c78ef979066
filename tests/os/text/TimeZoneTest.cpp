/*
 * Checks time zone and locale lookups, then the process-wide defaults that both classes keep. A
 * zone comes from a name, a fixed offset or UTC, and its offset is asked for at a given instant
 * because daylight saving makes it depend on the date. A default-constructed zone or locale reads
 * the current default, so the tests that change a default also put it back.
 */
#include "os/text/Locale.h"
#include "os/text/TimeZone.h"

#include <gtest/gtest.h>

#include "os/base/Singleton.h"

namespace {

// One instant in each half of the year. At 08:00 UTC it is midnight in the Pacific zone in winter
// and 01:00 in summer.
constexpr double kJan2015 = 1420444800;  // 2015-01-05 08:00 UTC
constexpr double kJul2015 = 1436083200;  // 2015-07-05 08:00 UTC

TEST(TimeZone, NamedZonesFollowDaylightSavingTime) {
    auto pacific = os::TimeZone::named("US/Pacific");
    ASSERT_TRUE(pacific);
    EXPECT_EQ(pacific->name(), "US/Pacific");
    EXPECT_EQ(pacific->secondsFromGMT(os::Date{kJan2015}), -8 * 3600);
    EXPECT_EQ(pacific->secondsFromGMT(os::Date{kJul2015}), -7 * 3600);
    EXPECT_FALSE(pacific->isDaylightSavingTime(os::Date{kJan2015}));
    EXPECT_TRUE(pacific->isDaylightSavingTime(os::Date{kJul2015}));

    EXPECT_EQ(os::TimeZone::named("Asia/Kolkata")->secondsFromGMT(os::Date{kJan2015}), 19800);
    EXPECT_EQ(os::TimeZone::utc().secondsFromGMT(os::Date{kJul2015}), 0);
    EXPECT_EQ(os::TimeZone::forSecondsFromGMT(-18000).secondsFromGMT(os::Date{kJul2015}), -18000);
    // The name is built from hours and minutes: -18000 / 3600 is -5, which prints as -0500.
    EXPECT_EQ(os::TimeZone::forSecondsFromGMT(-18000).name(), "GMT-0500");
}

TEST(TimeZone, UnknownNamesGiveNothing) {
    // An unknown name gives an empty result and no fallback zone, so a caller must test it before
    // dereferencing.
    EXPECT_FALSE(os::TimeZone::named("Mars/Olympus_Mons"));
    EXPECT_FALSE(os::TimeZone::named(""));
}

TEST(TimeZone, DefaultsAreSettableAndResettable) {
    os::TimeZone::setDefault(*os::TimeZone::named("US/Pacific"));
    EXPECT_EQ(os::TimeZone().name(), "US/Pacific");
    os::TimeZone::resetDefault();
    EXPECT_EQ(os::TimeZone::defaultTimeZone(), os::TimeZone::system());

    os::Locale::setCurrent(os::Locale("fr_FR"));
    EXPECT_EQ(os::Locale().identifier(), "fr_FR");
    EXPECT_EQ(os::Locale().currencyCode(), "EUR");
    EXPECT_EQ(os::Locale().decimalSeparator(), ",");
    os::Locale::resetCurrent();
    EXPECT_EQ(os::Locale::current().identifier(), "en_US");
    EXPECT_EQ(os::Locale().currencySymbol(), "$");
    EXPECT_EQ(os::Locale().currencyCode(), "USD");
}

TEST(TimeZone, SingletonResetRestoresTheDefaults) {
    os::TimeZone::setDefault(*os::TimeZone::named("Asia/Tokyo"));
    os::Locale::setCurrent(os::Locale("ja_JP"));
    // One call has to drop both overrides, without resetDefault or resetCurrent.
    os::resetAllSingletons();
    EXPECT_EQ(os::TimeZone::defaultTimeZone(), os::TimeZone::system());
    EXPECT_EQ(os::Locale::current().identifier(), "en_US");
}

}  // namespace
