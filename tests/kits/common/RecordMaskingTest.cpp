/*
 * Checks the masker through two entry points, one for plain text that may hold query strings and
 * one for nested values. Both tests compare the whole result, so text that must stay as it is
 * counts as much as the masked parts.
 */
#include "kits/common/RecordMasking.h"

#include <gtest/gtest.h>

namespace {

using os::kit::RecordMasking;

// Keys match whole and whatever their case: EMAIL is masked, passwords is not. A value ends at &,
// # or a quote, which stay in place, and an empty value gets no mask.
TEST(RecordMasking, MasksTheValuesOfSensitiveQueryKeys) {
    struct Case {
        const char* text;
        const char* masked;
    } cases[] = {
        {"app://r?password=p&x=1", "app://r?password=<masked>&x=1"},
        {"app://r?x=1&EMAIL=a@b.co#top", "app://r?x=1&EMAIL=<masked>#top"},
        {"app://r?Phone=1&fname=A&lname=B", "app://r?Phone=<masked>&fname=<masked>&lname=<masked>"},
        {"app://r?access_token=a&my_token=b&token=c", "app://r?access_token=<masked>&my_token=<masked>&token=<masked>"},
        {"<a href=\"/x?a=1&amp;password=p\">", "<a href=\"/x?a=1&amp;password=<masked>\">"},
        {"app://r?password=&x", "app://r?password=&x"},      // nothing to mask
        {"app://r?passwords=1&tokens=2", "app://r?passwords=1&tokens=2"},
        {"app://r/password=1", "app://r/password=1"},        // not a query parameter
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordMasking::maskedText(c.text), c.masked) << c.text;
}

TEST(RecordMasking, MasksEntriesAtAnyDepth) {
    os::Value record(os::Dictionary{
        {"options", os::Dictionary{{"url", "a://b?phone=1"}, {"Password", "x"}, {"list", os::Array{"c://d?email=e", 5}}}},
        {"time", 1.5},
    });
    // Password is masked because of its key, although x holds no query; url and the string inside
    // the list are masked within their text. Numbers pass unchanged.
    os::Value expected(os::Dictionary{
        {"options",
         os::Dictionary{{"url", "a://b?phone=<masked>"}, {"Password", "<masked>"}, {"list", os::Array{"c://d?email=<masked>", 5}}}},
        {"time", 1.5},
    });
    EXPECT_EQ(RecordMasking::maskedValue(record), expected);
}

}  // namespace
