/*
 * Runs one table of edits through the three ZIP entry rules. An edit is the range to be replaced
 * plus its new text, and each row holds the expected answer of each rule, so the differences
 * between the rules can be read across a row. The rules agree on where an edit may start and
 * differ in how they judge the text.
 */
#include "app/core/ZCZipEntryFilter.h"

#include <gtest/gtest.h>

#include "os/gfx/AttributedString.h"

namespace {

using Rule = ZCZipEntryFilter::Rule;

TEST(ZCZipEntryFilter, EachRuleOverTypedPastedAndDeletedText) {
    struct Case {
        // Location and length of the replaced part. An edit must start at location 4 or lower
        // under each rule, whatever its length.
        os::TextRange range;
        // An empty text is a deletion and is judged by its location alone.
        const char* text;
        // The first rule limits the count of digits, the second the value, the third neither.
        // Nineteen zeros fail the first but pass the second, because their value is 0; 2147483648
        // fails just the second, being one above the 32-bit maximum. The third accepts "0" and
        // leading zeros before a positive number, as in "07", but refuses "00" and any sign.
        bool upTo18Digits, int32, positiveOrZero;
    } cases[] = {
        // Deletions: before the fifth character only, a selection too.
        {{0, 0}, "", true, true, true},
        {{4, 1}, "", true, true, true},
        {{2, 3}, "", true, true, true},
        {{5, 0}, "", false, false, false},
        // Digits typed anywhere before the fifth character.
        {{0, 0}, "9", true, true, true},
        {{4, 0}, "0", true, true, true},
        {{5, 0}, "1", false, false, false},
        {{7, 0}, "1", false, false, false},
        // Pastes are judged whole, not cut to five characters.
        {{0, 0}, "90210", true, true, true},
        {{0, 0}, "123456", true, true, true},
        {{1, 2}, "07", true, true, true},
        {{0, 0}, "123456789012345678", true, false, true},
        {{0, 0}, "1234567890123456789", false, false, true},
        {{0, 0}, "0000000000000000000", false, true, false},
        {{0, 0}, "2147483647", true, true, true},
        {{0, 0}, "2147483648", true, false, true},
        {{0, 0}, "00002147483647", true, true, true},
        // Zeros.
        {{0, 0}, "00", true, true, false},
        {{0, 0}, "000", true, true, false},
        // Signs: a number that is not below zero, for the signed rules only.
        {{0, 0}, "+5", true, true, false},
        {{0, 0}, "+", false, false, false},
        {{0, 0}, "-", false, false, false},
        {{0, 0}, "-0", true, true, false},
        {{0, 0}, "-00", true, true, false},
        {{0, 0}, "-5", false, false, false},
        {{0, 0}, "-1", false, false, false},
        {{0, 0}, "+-1", false, false, false},
        // Anything else.
        {{0, 0}, "a", false, false, false},
        {{0, 0}, " ", false, false, false},
        {{0, 0}, "1a", false, false, false},
        {{0, 0}, "1 ", false, false, false},
        {{0, 0}, "1.5", false, false, false},
        {{0, 0}, "\xd9\xa3", false, false, false},  // a digit of another script
    };
    for (const auto& c : cases) {
        // Names the failing row by its text and location, since the rows share the same three
        // assertions.
        const auto where = ::testing::Message() << "'" << c.text << "' at " << c.range.location;
        EXPECT_EQ(ZCZipEntryFilter::accepts(Rule::NonNegativeUpTo18Digits, c.range, c.text), c.upTo18Digits) << where;
        EXPECT_EQ(ZCZipEntryFilter::accepts(Rule::NonNegativeInt32, c.range, c.text), c.int32) << where;
        EXPECT_EQ(ZCZipEntryFilter::accepts(Rule::PositiveDigitsOrZero, c.range, c.text), c.positiveOrZero) << where;
    }
}

}  // namespace
