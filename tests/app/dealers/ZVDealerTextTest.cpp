// The texts the dealer screens build: star lines, bracketed counts and the week's hours.
#include <gtest/gtest.h>

#include "app/dealers/ZVDealerText.h"

using namespace zvdealers;

TEST(ZVDealerTextTest, StarLinesRoundHalvesAwayFromZeroWithinZeroToFive) {
    struct Case {
        std::optional<std::string> rating;
        int filled;
    } cases[] = {{"4.5", 5}, {"4.4", 4}, {"4.49", 4}, {"2.5", 3}, {"3.6", 4}, {"0", 0}, {"5", 5},
                 {std::nullopt, 0}, {"abc", 0}, {"4.5 stars", 0}, {"", 0}, {"nan", 0}, {"7", 5}, {"-2", 0}, {" 3 ", 3}};
    for (const auto& c : cases) {
        std::string expected;
        // The line is five glyphs long whatever the rating: a count of 4 gives four filled stars
        // and one hollow one.
        for (int i = 0; i < 5; ++i) expected += i < c.filled ? "\u2605" : "\u2606";
        EXPECT_EQ(starLine(c.rating), expected) << c.rating.value_or("(absent)");
    }
    EXPECT_EQ(starLine(std::optional<double>(2.5)), "\u2605\u2605\u2605\u2606\u2606");
}

TEST(ZVDealerTextTest, CountsInBrackets) {
    EXPECT_EQ(bracketedCount(12.0), "(12)");
    EXPECT_EQ(bracketedCount(0.0), "(0)");
    EXPECT_EQ(bracketedCount(std::nullopt), "(0)");
}

// A leading zero goes but the zero inside "10:00" stays, which is also how "0" ends up empty. A
// lone hyphen still gets its blanks.
TEST(ZVDealerTextTest, HoursAreShapedStepByStep) {
    struct Case {
        const char* value;
        const char* shaped;
    } cases[] = {{"09:00AM-06:00PM", "9:00a - 6:00p"}, {"08:30am-05:00pm", "8:30a - 5:00p"},
                 {"10:00AM-04:00PM", "10:00a - 4:00p"}, {"Closed", "closed"}, {"", ""}, {"0", ""},
                 {"By Appointment", "by appointment"}, {"12:00PM-09:00PM", "12:00p - 9:00p"}, {"-", " - "}};
    for (const auto& c : cases) EXPECT_EQ(shapedHoursValue(c.value), c.shaped) << c.value;
}

TEST(ZVDealerTextTest, TheWeekListsTextDaysInOrderWithoutABreakAfterSunday) {
    os::Dictionary weekend{{"Sunday", os::Value("Closed")}, {"Saturday", os::Value("09:00AM-05:00PM")}};
    EXPECT_EQ(weekHours(weekend), "Saturday 9:00a - 5:00p\nSunday closed");
    os::Dictionary odd{{"Monday", os::Value(9)}, {"Tuesday", os::Value()}, {"Holiday", os::Value("Closed")},
                       {"Friday", os::Value("10:00AM-04:00PM")}};
    // Friday keeps its break though it is the last day printed, since just Sunday goes without
    // one. The number, the null and the unknown key "Holiday" are skipped.
    EXPECT_EQ(weekHours(odd), "Friday 10:00a - 4:00p\n");
    EXPECT_EQ(weekHours(os::Dictionary{}), "");
}
