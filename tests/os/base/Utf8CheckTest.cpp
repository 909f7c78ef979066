/*
 * Pins down the result of firstInvalidUtf8: the offset where the first bad sequence starts, or the
 * length of the text when all of it is valid. A sequence that goes wrong late is still reported at
 * its lead byte, so "\xE2\x82x" gives 0 and not 2.
 */
#include "os/base/Utf8Check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Utf8Check, FirstInvalidByteIsFoundAtItsOffset) {
    struct Case {
        std::string text;
        std::size_t offset;
    };
    // The mixed valid text has characters of 1, 2, 3 and 4 bytes, so its result is its length, 1 +
    // 2 + 3 + 4 = 10.
    for (const Case& c : std::vector<Case>{{"", 0},
                                           {"plain", 5},
                                           {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", 10},  // 2, 3 and 4 bytes
                                           {"\xF4\x8F\xBF\xBF", 4},                      // U+10FFFF
                                           {"ab\xFF", 2},
                                           {"a\xC0\xAF", 1},          // overlong "/"
                                           {"a\xE0\x80\xAF", 1},      // overlong 3-byte
                                           {"ok\xED\xA0\x80", 2},     // surrogate
                                           {"\xF4\x90\x80\x80", 0},   // above U+10FFFF
                                           {"xy\xC3", 2},             // cut at the end
                                           {"\xE2\x82x", 0},          // bad continuation
                                           {"\x80", 0}})              // lone continuation
        EXPECT_EQ(os::firstInvalidUtf8(c.text), c.offset) << testing::PrintToString(c.text);
}
