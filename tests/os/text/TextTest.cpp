/*
 * Checks text functions that take UTF-8 strings but count lengths and ranges in UTF-16 units, so a
 * range from a search can be used to cut or replace. Characters outside ASCII are written as
 * bytes, which keeps the composed and decomposed forms of a letter apart. Comparison, search and
 * case mapping are expected to follow Unicode rules rather than bytes. Cutting or replacing
 * outside the text gives nullopt.
 */
#include "os/text/Text.h"

#include <gtest/gtest.h>

#include "tests/os/text/Printers.h"

namespace {

namespace t = os::text;
using Strings = std::vector<std::string>;

// This and the next constant are different bytes for the same letter. Several tests need them to
// count as equal, yet they differ in length, 1 unit against 2.
const char* const kEAcute = "\xC3\xA9";         // U+00E9
const char* const kEPlusAcute = "e\xCC\x81";    // e + U+0301
const char* const kClef = "\xF0\x9D\x84\x9E";   // U+1D11E, two UTF-16 units

TEST(Text, LengthsCountUtf16Units) {
    EXPECT_EQ(t::utf16Length(""), 0u);
    EXPECT_EQ(t::utf16Length("90210"), 5u);
    EXPECT_EQ(t::utf16Length(kEAcute), 1u);
    EXPECT_EQ(t::utf16Length(kEPlusAcute), 2u);
    // A character above U+FFFF takes a surrogate pair, so the clef adds 2 to the 1 for the letter.
    EXPECT_EQ(t::utf16Length(std::string("a") + kClef), 3u);
    EXPECT_EQ(t::utf16Length("\xFF" "a"), 2u);  // a bad byte counts as one replacement character
}

// Equality looks past how an accent is stored but not past case. NFC joins the letter and accent
// into one code point, and NFD splits them again.
TEST(Text, CanonicalEqualityKeepsCase) {
    EXPECT_TRUE(t::canonicallyEqual(std::string("caf") + kEAcute, std::string("caf") + kEPlusAcute));
    EXPECT_FALSE(t::canonicallyEqual("Cafe", "cafe"));
    EXPECT_EQ(t::normalizedNFC(kEPlusAcute), kEAcute);
    EXPECT_EQ(t::normalizedNFD(kEAcute), kEPlusAcute);
}

// Literal order compares code units, so every ASCII capital comes before the small letters: Z is
// 0x5A, a is 0x61. The clef begins with unit 0xD834, below 0xFFFD, though its first UTF-8 byte F0
// is above EF.
TEST(Text, Ordering) {
    EXPECT_LT(t::compareLiteral("A", "a"), 0);
    EXPECT_LT(t::compareLiteral("Z", "a"), 0);
    EXPECT_LT(t::compareLiteral("a", "b"), 0);
    EXPECT_EQ(t::compareLiteral("x", "x"), 0);
    // UTF-16 order puts a surrogate pair before U+FFFD, unlike UTF-8 byte order.
    EXPECT_LT(t::compareLiteral(kClef, "\xEF\xBF\xBD"), 0);

    EXPECT_EQ(t::compareCaseInsensitive("Aurelia", "AURELIA"), 0);
    EXPECT_LT(t::compareCaseInsensitive("arlo", "Brenholt"), 0);
    EXPECT_EQ(t::compareCaseInsensitive("STRASSE", "stra\xC3\x9F" "e"), 0);  // full folding of sharp s
    EXPECT_EQ(t::compareCaseInsensitive(std::string("CAF") + kEAcute, std::string("caf") + kEPlusAcute), 0);
    EXPECT_NE(t::compareCaseInsensitive("cafe", std::string("caf") + kEAcute), 0);  // diacritics count
}

// Folding can change lengths, so the range has to be mapped back to the haystack as it was given:
// a composed needle of 4 units finds a decomposed word of 5 and reports {0, 5}. A match may not
// begin or end inside a character, which is why se is not found in the sharp s and the letter
// after it. An empty needle is not found.
TEST(Text, SearchIgnoringCaseReportsHaystackRange) {
    struct Case {
        std::string hay, needle;
        os::Range range;
    } cases[] = {
        {"Kestra Marlo", "marlo", {7, 5}},
        {"Kestra Marlo", "MARLO", {7, 5}},
        {"Stra\xC3\x9F" "e 5", "SS", {4, 1}},       // the sharp s matches "ss" as one character
        {"Stra\xC3\x9F" "e 5", "se", {}},           // half of a folded character is no match
        {std::string(kClef) + "Ab", "ab", {2, 2}},
        {"Cafe", kEAcute, {}},                        // no diacritic folding
        {std::string("CAF") + kEPlusAcute + " noir", std::string("caf") + kEAcute, {0, 5}},  // canonical equivalents
        {std::string("caf") + kEAcute, std::string("CAF") + kEPlusAcute, {0, 4}},
        {std::string("caf") + kEPlusAcute, "cafe", {}},  // the accent belongs to the "e"
        {"anything", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(t::rangeOfIgnoringCase(c.hay, c.needle), c.range) << c.hay << " / " << c.needle;
        // A default Range means not found, so the same table also holds containsIgnoringCase to
        // the result of the range search.
        EXPECT_EQ(t::containsIgnoringCase(c.hay, c.needle), c.range.found()) << c.hay << " / " << c.needle;
    }
    EXPECT_EQ(t::rangeOf("a/b/c", "/"), (os::Range{1, 1}));
    // The plain search, unlike the one above, respects case.
    EXPECT_FALSE(t::rangeOf("abc", "B").found());
}

TEST(Text, CaseMapping) {
    EXPECT_EQ(t::lowercased("\xC3\x89" "COLE"), "\xC3\xA9" "cole");
    // Case mapping may lengthen the text: one sharp s becomes two letters.
    EXPECT_EQ(t::uppercased("stra\xC3\x9F" "e"), "STRASSE");
    EXPECT_EQ(t::lowercased("TITLE"), "title");  // no Turkish dotless i whatever the locale

    // Capitalizing also lowers the rest of each word, so AWD becomes Awd. A word that starts with
    // a digit keeps its next letter small, as in 4dr, and the white space is copied as it stands.
    const std::pair<const char*, const char*> capitalized[] = {
        {"dohc", "Dohc"},
        {"MANUFACTURER DIRECT", "Manufacturer Direct"},
        {"AWD", "Awd"},
        {"off white/cream", "Off White/cream"},   // only white space starts a word
        {"all-wheel drive", "All-wheel Drive"},
        {"  two\tWORDS\nhere ", "  Two\tWords\nHere "},
        {"\xC3\xA9" "COLE", "\xC3\x89" "cole"},
        {"4dr SUV", "4dr Suv"},
        {"\xE2\x9C\x94\xEF\xB8\x8E \xE2\x98\x85\xE2\x98\x86 SERVICE\xE2\x84\xA0", "\xE2\x9C\x94\xEF\xB8\x8E \xE2\x98\x85\xE2\x98\x86 Service\xE2\x84\xA0"},
        {"", ""},
    };
    for (const auto& [in, out] : capitalized) EXPECT_EQ(t::capitalized(in), out) << in;

    EXPECT_EQ(t::uppercasedFirstLetter("used cars"), "Used cars");
    // Only the first character changes here, and CIVIL keeps its capitals, unlike in capitalized.
    EXPECT_EQ(t::uppercasedFirstLetter("\xC3\xA9tat CIVIL"), "\xC3\x89tat CIVIL");
    EXPECT_EQ(t::uppercasedFirstLetter(""), "");
}

TEST(Text, Trimming) {
    EXPECT_EQ(t::trimmed(" \t\n 90210 \r\n\xC2\xA0"), "90210");  // includes NBSP
    EXPECT_EQ(t::trimmed(" \n "), "");
    // Only plain spaces are taken off, so trimming from the right stops at the line break and the
    // space before it stays.
    EXPECT_EQ(t::trimmedSpaces("  a b \n "), "a b \n");
    EXPECT_EQ(t::trimmedSpaces("\ta "), "\ta");
    EXPECT_EQ(t::trimmedCharacters("$$12.00$", "$"), "12.00");
    // The set is read as characters, not bytes; both stars are three bytes long and share the
    // first two.
    EXPECT_EQ(t::trimmedCharacters("\xE2\x98\x85" "4.5" "\xE2\x98\x86", "\xE2\x98\x85\xE2\x98\x86"), "4.5");
    EXPECT_EQ(t::trimmed("0012300", t::isAsciiDigit), "");
}

// Each separator gives one more piece, empty pieces included, so text that ends in a separator
// ends in an empty piece. Empty text gives one empty piece, and an empty separator leaves the text
// whole.
TEST(Text, Splitting) {
    EXPECT_EQ(t::split("a,b,,c", ","), (Strings{"a", "b", "", "c"}));
    EXPECT_EQ(t::split("x:::y:::", ":::"), (Strings{"x", "y", ""}));
    EXPECT_EQ(t::split(" 2015  Aurelia ", " "), (Strings{"", "2015", "", "Aurelia", ""}));
    EXPECT_EQ(t::split("", ","), (Strings{""}));
    EXPECT_EQ(t::split("abc", ""), (Strings{"abc"}));

    auto notLowerOrDigit = [](char32_t c) { return !t::isLowercaseLetter(c) && !t::isDecimalDigit(c); };
    EXPECT_EQ(t::splitAtCharacters("caf\xC3\xA9 2door-x", notLowerOrDigit), (Strings{"caf\xC3\xA9", "2door", "x"}));
    auto nonDigit = [](char32_t c) { return !t::isAsciiDigit(c); };
    // Characters that match the predicate are dropped one by one, not as a run: the bracket and
    // the space after 555 leave an empty piece between them.
    EXPECT_EQ(t::splitAtCharacters("(555) 123-4567", nonDigit), (Strings{"", "555", "", "123", "4567"}));
    EXPECT_EQ(t::splitAtCharacters("\xD9\xA3" "1", nonDigit), (Strings{"", "1"}));  // Arabic-Indic 3 is no ASCII digit
    EXPECT_TRUE(t::isDecimalDigit(U'\u0663'));

    EXPECT_EQ(t::join({"a", "b", "c"}, ", "), "a, b, c");
    EXPECT_EQ(t::join({}, ","), "");
}

// Replacement runs from left to right and goes on after each match, so aaa turns into b and a
// left-over a. New text is not searched again, or the http in https would match once more.
TEST(Text, Replacing) {
    EXPECT_EQ(t::replacing("a.html?b.html", ".html", ".app"), "a.app?b.app");
    EXPECT_EQ(t::replacing("aaa", "aa", "b"), "ba");
    EXPECT_EQ(t::replacing("abc", "", "x"), "abc");
    EXPECT_EQ(t::replacingIgnoringCase("HTTP://x and Http://y", "http", "https"), "https://x and https://y");
    EXPECT_EQ(t::replacingIgnoringCase("\xC3\x89t\xC3\xA9", "\xC3\xA9", "e"), "ete");
}

TEST(Text, SubstringsByUtf16Range) {
    const std::string s = std::string("a") + kClef + "bc";  // units: a, hi, lo, b, c
    EXPECT_EQ(t::substring(s, {0, 1}), "a");
    EXPECT_EQ(t::substring(s, {1, 2}), kClef);
    EXPECT_EQ(t::substring(s, {3, 2}), "bc");
    // The text has 5 units, so an empty range at 5 is still inside it. {4, 2} would end at 6 and
    // gives nullopt.
    EXPECT_EQ(t::substring(s, {5, 0}), "");
    EXPECT_EQ(t::substring(s, {1, 1}), "\xEF\xBF\xBD");  // a cut pair becomes U+FFFD
    EXPECT_EQ(t::substring(s, {4, 2}), std::nullopt);
    EXPECT_EQ(t::substring(s, {os::Range::kNotFound, 0}), std::nullopt);
    // Units 10 and 11 hold 5A, and the new text may be longer than what it replaces. An overlong
    // range is refused here, not clipped.
    EXPECT_EQ(t::replacingRange("2.4L 4cyl 5A", {10, 2}, "5-speed Automatic"), "2.4L 4cyl 5-speed Automatic");
    EXPECT_EQ(t::replacingRange("ab", {1, 5}, "x"), std::nullopt);
}

}  // namespace
