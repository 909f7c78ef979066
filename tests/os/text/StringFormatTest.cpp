/*
 * Checks a printf-like formatter that also knows %@, which prints an argument as text. Arguments
 * keep their type, so a conversion that does not fit converts the value: %d on 3.9 gives 3. Null
 * values print as (null), missing arguments as (null) or zero, and unknown conversions are copied
 * to the output.
 */
#include "os/text/StringFormat.h"

#include <gtest/gtest.h>

namespace {

using os::stringWithFormat;

// A minimal Object whose description is easy to recognize: %@ prints that text, while %p prints
// the object's address.
class Thing : public os::Object {
public:
    std::string description() const override { return "<Thing>"; }
};

TEST(StringFormat, Conversions) {
    const std::string path = "http://img.example/car.png";
    EXPECT_EQ(stringWithFormat("%@||%fx%f", path, 300.0, 200.0), path + "||300.000000x200.000000");

    // Each row calls the formatter itself, because the number and types of the arguments differ
    // from row to row. 1.005 gives 1.00 as the nearest double lies just below it. A star takes its
    // width from the argument before the value. Width counts characters, so a two-byte letter in
    // eight columns gets seven spaces.
    struct Case {
        std::string got;
        const char* want;
    } cases[] = {
        {stringWithFormat("%@ and %@", "text", os::Value()), "text and (null)"},
        {stringWithFormat("%@", static_cast<const char*>(nullptr)), "(null)"},
        {stringWithFormat("%@", std::optional<std::string>()), "(null)"},
        {stringWithFormat("%@/%@/%@", 34, 0.0825, true), "34/0.0825/1"},
        {stringWithFormat("%@", os::make<Thing>()), "<Thing>"},
        {stringWithFormat("%i %d %li %ld %lu", 1, -2, 3L, 4L, 5UL), "1 -2 3 4 5"},
        {stringWithFormat("%lu", 18446744073709551615ULL), "18446744073709551615"},
        {stringWithFormat("%d", "12abc"), "12"},  // texts read by their leading integer
        {stringWithFormat("%d", 3.9), "3"},       // reals truncate
        {stringWithFormat("%f %F", 1.5, 2.0), "1.500000 2.000000"},
        {stringWithFormat("%.0f %.0f %.0f %.0f", 0.5, 1.5, 2.5, 3.5), "0 2 2 4"},  // half to even
        {stringWithFormat("%0.0f", 2.5), "2"},
        {stringWithFormat("%.1f", 4), "4.0"},
        {stringWithFormat("%.02f|%.3f|%.05f", 1.005, 2.0, 0.1), "1.00|2.000|0.10000"},
        {stringWithFormat("%5.1f|%-5d|%05d|%+d", 3.14159, 42, 42, 7), "  3.1|42   |00042|+7"},
        {stringWithFormat("%x %X %o", 255, 255, 8), "ff FF 10"},
        {stringWithFormat("%c%c", 'O', 0x2605), "O\xE2\x98\x85"},
        {stringWithFormat("%s", "plain"), "plain"},
        {stringWithFormat("100%%"), "100%"},
        {stringWithFormat("%2$@ %1$@", "world", "hello"), "hello world"},
        {stringWithFormat("%*d|%-*d|", 4, 7, 3, 8), "   7|8  |"},
        {stringWithFormat("%.*f", 2, 3.14159), "3.14"},
        {stringWithFormat("%8@|%-8@|", "abc", "\xC3\xA9"), "     abc|\xC3\xA9       |"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(StringFormat, PointersPrintInHex) {
    int x = 0;
    char expected[32];
    // The expected text is built from an integer because the library's own %p output differs
    // between platforms.
    std::snprintf(expected, sizeof expected, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&x)));
    EXPECT_EQ(stringWithFormat("%p", &x), expected);
    EXPECT_EQ(stringWithFormat("%p", nullptr), "0x0");
    auto thing = os::make<Thing>();
    std::snprintf(expected, sizeof expected, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(thing.get())));
    // A Ref prints the address of the object it holds, not its own.
    EXPECT_EQ(stringWithFormat("%p", thing), expected);
}

// Argument positions count from 1, so position 0 is as much out of range as 9. A point with no
// digits after it means zero decimals, and 2.5 then goes to the even 2.
TEST(StringFormat, BadFormatsAreSafe) {
    EXPECT_EQ(stringWithFormat("%@ %d %f"), "(null) 0 0.000000");  // missing arguments
    EXPECT_EQ(stringWithFormat("%@", 1, 2, 3), "1");                 // extra ones are ignored
    EXPECT_EQ(stringWithFormat("%k %"), "%k %");                     // unknown or cut off
    EXPECT_EQ(stringWithFormat("%n"), "%n");                          // never writes through
    EXPECT_EQ(stringWithFormat("%9$@"), "(null)");
    EXPECT_EQ(stringWithFormat("%0$@"), "(null)");
    EXPECT_EQ(stringWithFormat("%.f", 2.5), "2");
}

}  // namespace
