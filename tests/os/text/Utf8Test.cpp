/*
 * Appends single code points to a string as UTF-8 and compares the bytes with a table, then checks
 * that the whole string is still valid. The table holds the first and last code of the encoded
 * lengths, plus surrogates and a value past the Unicode range.
 */
#include "os/text/Utf8.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Utf8, AppendEncodesEachLengthAtItsBoundsAndReplacesWhatIsNoCodePoint) {
    struct Case {
        char32_t code;
        std::string bytes;
    };
    // For example, 0x7FF is the last code that fits two bytes, and 0x800 needs three. The last
    // three rows expect EF BF BD, the encoding of U+FFFD.
    for (const Case& c : std::vector<Case>{{0x41, "A"},
                                           {0x7F, "\x7F"},
                                           {0x80, "\xC2\x80"},
                                           {0x7FF, "\xDF\xBF"},
                                           {0x800, "\xE0\xA0\x80"},
                                           {0xFFFF, "\xEF\xBF\xBF"},
                                           {0x10000, "\xF0\x90\x80\x80"},
                                           {0x10FFFF, "\xF4\x8F\xBF\xBF"},
                                           {0xD800, "\xEF\xBF\xBD"},
                                           {0xDFFF, "\xEF\xBF\xBD"},
                                           {0x110000, "\xEF\xBF\xBD"}}) {
        // The leading x shows that the function appends and keeps what was there.
        std::string out = "x";
        os::text::appendUtf8(out, c.code);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<unsigned>(c.code);
        EXPECT_TRUE(os::text::isValidUtf8(out));
    }
}
