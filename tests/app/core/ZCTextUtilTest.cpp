/*
 * Checks the text helpers of ZCTextUtil, mostly by comparing a series of inputs with their exact
 * results. The helpers are called directly and need no set-up, except that the date formats depend
 * on the process-wide locale and time zone, which the ZCTextUtilDates fixture sets and resets.
 * Absent text is tested separately in many places because the helpers answer it differently: with
 * nullopt, an empty string, false or "-".
 */
#include "app/core/ZCTextUtil.h"

#include <gtest/gtest.h>

#include "os/text/Locale.h"
#include "os/text/TimeZone.h"

namespace {

using Text = ZCTextUtil::Text;

// In the first case there is no line feed, so "<p>" becomes two line feeds, the closing tag goes,
// the dash entity is replaced and the leading line feeds are trimmed. "&lt;" stays as it is even
// without a line feed.
TEST(ZCTextUtil, FlattenHTML) {
    struct Case {
        const char* html;
        const char* expected;
    } cases[] = {
        {"<p>Hello<p>World &mdash; ok</p>", "Hello\n\nWorld \u2014 ok"},
        // With a line feed, "<p>" is only a tag: no blank lines, no entity replacement.
        {"a\n<p>b", "a\nb"},
        {"a\n&mdash;<P>b", "a\n&mdash;b"},
        {"<P>x", "x"},
        {"x &lt; y", "x &lt; y"},
        {"  <b>bold</b> <i>it</i>  ", "bold it"},
        {"<a href=\"x\">link</a> and <a href=\"x\">again</a>", "link and again"},
        {"a < b", "a < b"},  // a "<" without ">" removes nothing
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ZCTextUtil::flattenHTML(c.html), c.expected) << c.html;
}

// A value that is not text gives an empty string; an array is not searched for text inside it.
TEST(ZCTextUtil, FlattenHTMLOfNonTextIsEmpty) {
    EXPECT_EQ(ZCTextUtil::flattenHTML(os::Value()), "");
    EXPECT_EQ(ZCTextUtil::flattenHTML(Text()), "");
    EXPECT_EQ(ZCTextUtil::flattenHTML(os::Value(42)), "");
    EXPECT_EQ(ZCTextUtil::flattenHTML(os::Value(os::Array{os::Value("<p>x")})), "");
}

// niceName turns blanks and underscores into hyphens, while legacyNiceName drops them, along with
// hyphens and the non-ASCII letter. The same name thus gives two different slugs, which cannot
// stand in for each other.
TEST(ZCTextUtil, Slugs) {
    EXPECT_EQ(ZCTextUtil::niceName("Grand Cherokee_SRT"), "grand-cherokee-srt");
    EXPECT_EQ(ZCTextUtil::niceName("A_B C"), "a-b-c");
    EXPECT_EQ(ZCTextUtil::legacyNiceName("Grand Cherokee-SRT"), "grandcherokeesrt");
    EXPECT_EQ(ZCTextUtil::legacyNiceName("A_B C"), "abc");
    EXPECT_EQ(ZCTextUtil::legacyNiceName("Citro\xC3\xABn C4"), "citronc4");
    EXPECT_EQ(ZCTextUtil::niceName(std::nullopt), std::nullopt);
    EXPECT_EQ(ZCTextUtil::legacyNiceName(std::nullopt), std::nullopt);
}

// The escapers differ in what they leave alone. encodeURL keeps separators such as "&", "/" and
// "?"; encodeURLComponent escapes these but keeps "-", "." and "~"; urlEncodeString escapes all
// six yet keeps "'", ":" and ";". Non-ASCII text is escaped byte by byte in UTF-8.
TEST(ZCTextUtil, PercentEscapers) {
    struct Case {
        const char* in;
        const char* component;
        const char* url;
        const char* legacy;
    } cases[] = {
        {"a b&c", "a%20b%26c", "a%20b&c", "a%20b%26c"},
        {"a-b.c", "a-b.c", "a-b.c", "a%2Db%2Ec"},
        {"a b/c?d=e", "a%20b%2Fc%3Fd%3De", "a%20b/c?d=e", "a%20b%2Fc%3Fd%3De"},
        {"a#b", "a%23b", "a%23b", "a%23b"},
        {"x~'y:z;_", "x~%27y%3Az%3B_", "x~'y:z;_", "x%7E'y:z;_"},
        {"[1]{2}|\\^`\"%<>", "%5B1%5D%7B2%7D%7C%5C%5E%60%22%25%3C%3E", "%5B1%5D%7B2%7D%7C%5C%5E%60%22%25%3C%3E",
         "%5B1%5D%7B2%7D%7C%5C%5E%60%22%25%3C%3E"},
        {"!*()+$,@", "%21%2A%28%29%2B%24%2C%40", "!*()+$,@", "%21%2A%28%29%2B%24%2C%40"},
        {"\xC3\xA9\t", "%C3%A9%09", "%C3%A9%09", "%C3%A9%09"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZCTextUtil::encodeURLComponent(c.in), c.component) << c.in;
        EXPECT_EQ(ZCTextUtil::encodeURL(c.in), c.url) << c.in;
        EXPECT_EQ(ZCTextUtil::urlEncodeString(c.in), c.legacy) << c.in;
    }
    // Only encodeURL turns absent text into an empty string; the other two pass the absence on.
    EXPECT_EQ(ZCTextUtil::encodeURL(std::nullopt), "");
    EXPECT_EQ(ZCTextUtil::encodeURLComponent(std::nullopt), std::nullopt);
    EXPECT_EQ(ZCTextUtil::urlEncodeString(std::nullopt), std::nullopt);
}

// Validation looks at the digits and ignores punctuation: ten digits pass, seven or eleven fail.
TEST(ZCTextUtil, PhoneDigitsAndValidation) {
    EXPECT_EQ(ZCTextUtil::niceNamePhoneNumber("(12) 3-4"), "1234");
    EXPECT_EQ(ZCTextUtil::niceNamePhoneNumber(std::nullopt), std::nullopt);
    EXPECT_TRUE(ZCTextUtil::isValidPhoneNumber("555-123-4567"));
    EXPECT_TRUE(ZCTextUtil::isValidPhoneNumber("(555) 123 4567"));
    EXPECT_FALSE(ZCTextUtil::isValidPhoneNumber("+1 (555) 123-4567"));  // eleven digits
    EXPECT_FALSE(ZCTextUtil::isValidPhoneNumber("555-1234"));
    EXPECT_FALSE(ZCTextUtil::isValidPhoneNumber(std::nullopt));
}

// Empty text counts as numeric but absent text does not, so a caller that needs at least one digit
// has to test for empty itself.
TEST(ZCTextUtil, IsNumeric) {
    EXPECT_TRUE(ZCTextUtil::isNumeric(""));
    EXPECT_TRUE(ZCTextUtil::isNumeric("0123456789"));
    EXPECT_FALSE(ZCTextUtil::isNumeric("12a"));
    EXPECT_FALSE(ZCTextUtil::isNumeric("1 2"));
    EXPECT_FALSE(ZCTextUtil::isNumeric("-1"));
    EXPECT_FALSE(ZCTextUtil::isNumeric(std::nullopt));
}

// An underscore is accepted before the "@" but not in the domain.
TEST(ZCTextUtil, EmailAddresses) {
    struct Case {
        const char* address;
        bool valid;
    } cases[] = {
        {"john.doe+cars@example.com", true},
        {"a_b%c-d@mail.example.co.uk", true},
        {"shopper@dealer.museum", true},   // long final parts are accepted
        {"shopper@example.c", false},      // one letter
        {"shopper@localhost", false},      // no "." after the "@"
        {"shopper@@example.com", false},
        {"shop per@example.com", false},
        {"shopper@example.com ", false},   // the whole text must match
        {"@example.com", false},
        {"shopper@exa_mple.com", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ZCTextUtil::isValidEmailAddress(c.address), c.valid) << c.address;
    EXPECT_FALSE(ZCTextUtil::isValidEmailAddress(std::nullopt));
}

// Fixes the locale and zone because the expected texts depend on both, and resets them so that
// later tests do not inherit them.
class ZCTextUtilDates : public ::testing::Test {
protected:
    void SetUp() override {
        os::Locale::setCurrent(os::Locale("en_US"));
        os::TimeZone::setDefault(*os::TimeZone::named("America/Los_Angeles"));
    }
    void TearDown() override {
        os::Locale::resetCurrent();
        os::TimeZone::resetDefault();
    }
    // 2015-01-05 07:30 in Los Angeles (15:30 UTC).
    static constexpr os::Date kJan5{1420471800};
};

TEST_F(ZCTextUtilDates, FormatsInTheDeviceLocaleAndZone) {
    EXPECT_EQ(ZCTextUtil::formatDateAsMonthDayYear(kJan5), "1/5/15");
    EXPECT_EQ(ZCTextUtil::formatDateAsYearMonthDay(kJan5), "2015-01-05");
    // Midnight UTC on the 5th is still the 4th in Los Angeles.
    EXPECT_EQ(ZCTextUtil::formatDateAsYearMonthDay(os::Date{1420416000}), "2015-01-04");
    // The instant stays the same and only the zone changes: 16:00 on the 4th at UTC-8 is midnight
    // on the 5th in UTC. The new result shows that the zone is looked up at each call.
    os::TimeZone::setDefault(os::TimeZone::utc());
    EXPECT_EQ(ZCTextUtil::formatDateAsYearMonthDay(os::Date{1420416000}), "2015-01-05");
}

TEST_F(ZCTextUtilDates, ReadableDateFromServiceText) {
    EXPECT_EQ(ZCTextUtil::formatDateStringToReadableMonthDayYear("2015-01-05"), "Jan 5, 2015");
    for (Text bad : {Text(""), Text("01/31/2016"), Text("2015-1-5x"), Text("tomorrow"), Text(std::nullopt)})
        EXPECT_EQ(ZCTextUtil::formatDateStringToReadableMonthDayYear(bad), "-") << bad.value_or("nil");
}

// The locale shapes only the output; the service text is still read as year, month, day.
TEST_F(ZCTextUtilDates, ServiceDatesReadTheSameInAnyLocale) {
    os::Locale::setCurrent(os::Locale("de_DE"));
    EXPECT_EQ(ZCTextUtil::formatDateStringToReadableMonthDayYear("2015-01-05"), "05.01.2015");
}

// Rounding comes before grouping, so 999.6 becomes 1000 and then "1,000". An absent number is
// shown as zero.
TEST(ZCTextUtil, WholeNumbers) {
    EXPECT_EQ(ZCTextUtil::formatNumberAsWholeWithGrouping(25000), "25,000");
    EXPECT_EQ(ZCTextUtil::formatNumberAsWholeWithGrouping(999.6), "1,000");
    EXPECT_EQ(ZCTextUtil::formatNumberAsWholeWithGrouping(2.5), "2");  // half to even
    EXPECT_EQ(ZCTextUtil::formatNumberAsWholeWithGrouping(std::nullopt), "0");
    EXPECT_EQ(ZCTextUtil::formatNumberAsWholeDollars(25000), "$25,000");
    EXPECT_EQ(ZCTextUtil::formatNumberAsWholeDollars(std::nullopt), "$0");
}

}  // namespace
