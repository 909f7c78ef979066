/*
 * Checks percent-encoding driven by sets of allowed bytes, and the decoding that undoes it. Each
 * variant is an AsciiSet made by adding to or removing from a base set; the encoder copies bytes
 * in the set and writes the rest as a percent sign and two uppercase hex digits. Decoding takes no
 * set, so text encoded under different sets goes back through the same call. A second encoder
 * leaves escapes already in the text alone.
 */
#include "os/text/PercentEncoding.h"

#include <gtest/gtest.h>

namespace {

using os::AsciiSet;

// The escaping variants the application builds on top of the encoder, each as an allowed set.
const AsciiSet kQueryPair = AsciiSet::unreserved().adding("!$&'()*+,;=:[]");
const AsciiSet kComponent = AsciiSet::unreserved();
const AsciiSet kUrlEncodeString = AsciiSet::alphanumeric().adding("':;_");
const AsciiSet kEncodeUrl = AsciiSet::visible().removing("\"#%<>{}|\\^[]`");
// Starting from all instead of visible lets bytes above 0x7F through, so the two bytes of an
// accented letter in a path stay unescaped.
const AsciiSet kSpaceOnly = AsciiSet::all().removing(" ");
// Built on visible, so spaces and control bytes are escaped without being named in the removal
// list: a tab gives %09.
const AsciiSet kTracking = AsciiSet::visible().removing("\"%<>\\^`{|}");
// The percent sign stays in this set, so c%d passes unchanged while the comma becomes %2C.
const AsciiSet kPixel = AsciiSet::all().removing(" ,");

struct EncodeCase {
    const char* name;
    AsciiSet allowed;
    const char* in;
    const char* out;
};

// Encoding goes byte by byte, so one star, E2 98 85, turns into three escapes. With an empty set
// even letters are escaped: the letter a is 0x61 and gives %61.
TEST(PercentEncoding, EncodesEveryVariantFromItsSet) {
    const EncodeCase cases[] = {
        {"query pair", kQueryPair, "q=a b&c/d", "q=a%20b&c%2Fd"},
        {"query pair", kQueryPair, "?%@#", "%3F%25%40%23"},
        {"query pair", kQueryPair, "parent[child]=x;y:z~!*'()", "parent[child]=x;y:z~!*'()"},
        {"component", kComponent, "a b&c", "a%20b%26c"},
        {"component", kComponent, "A-z.0_9~", "A-z.0_9~"},
        {"url encode string", kUrlEncodeString, "a-b.c", "a%2Db%2Ec"},
        {"url encode string", kUrlEncodeString, "it's:a;b_c", "it's:a;b_c"},
        {"encode url", kEncodeUrl, "a b/c?d=e", "a%20b/c?d=e"},
        {"encode url", kEncodeUrl, "a#b", "a%23b"},
        {"encode url", kEncodeUrl, "[x]|{y}\\^`<\">%", "%5Bx%5D%7C%7By%7D%5C%5E%60%3C%22%3E%25"},
        {"rest path", kSpaceOnly, "/x y z", "/x%20y%20z"},
        {"rest path keeps non-ascii", kSpaceOnly, "/caf\xC3\xA9 ?&", "/caf\xC3\xA9%20?&"},
        {"shortener", AsciiSet::alphanumeric(), "a=b&c", "a%3Db%26c"},
        {"tracking id", kTracking, "home.button.Used Cars.Used_Cars", "home.button.Used%20Cars.Used_Cars"},
        {"tracking id", kTracking, "a/b:c?d=e#f-g", "a/b:c?d=e#f-g"},
        {"tracking id escapes controls", kTracking, "a\tb\x7F", "a%09b%7F"},
        {"pixel", kPixel, "a b,c%d", "a%20b%2Cc%d"},
        {"non-ascii as utf-8 bytes", kComponent, "\xC3\xA9\xE2\x98\x85", "%C3%A9%E2%98%85"},
        {"nothing allowed", AsciiSet(), "a\x01", "%61%01"},
        {"empty", kComponent, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(os::percentEncode(c.in, c.allowed), c.out) << c.name << ": " << c.in;
}

TEST(PercentEncoding, KeepsEscapesAlreadyThere) {
    // With the percent sign outside the set, an escape that survives does so because it was
    // recognized as one, not because the sign is allowed. In %G1# the G is no hex digit, so the
    // sign becomes %25, G1 is copied and # becomes %23.
    const AsciiSet allowed = AsciiSet::visible().removing("%#");
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"a%20b c", "a%20b%20c"},      // the escape stays, the space is escaped
        {"%2f%C3%A9", "%2f%C3%A9"},    // either case of hex digit, left as written
        {"100%", "100%25"},            // a lone "%" at the end
        {"%4", "%254"},                // one hex digit is not an escape
        {"%G1#", "%25G1%23"},
        {"%%41", "%25%41"},            // the first "%" is lone, the second starts an escape
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(os::percentEncodeKeepingEscapes(c.in, allowed), c.out) << c.in;
    // "%" in the allowed set does not let a lone one through.
    EXPECT_EQ(os::percentEncodeKeepingEscapes("5%", AsciiSet::all()), "5%25");
}

// Union and difference are compared as whole sets, so a repeated or reordered character makes no
// difference.
TEST(PercentEncoding, SetAlgebra) {
    EXPECT_TRUE(AsciiSet("ab").contains('a'));
    EXPECT_FALSE(AsciiSet("ab").contains('c'));
    EXPECT_FALSE(AsciiSet("\xC3\xA9").contains(static_cast<unsigned char>(0xC3)));  // only ASCII from text
    EXPECT_EQ(AsciiSet("ab") | AsciiSet("bc"), AsciiSet("abc"));
    EXPECT_EQ(AsciiSet("abc") - AsciiSet("b"), AsciiSet("ac"));
    // The casts keep 0xFF and 0x80 from turning negative where char is signed. all reaches past
    // ASCII, ascii does not.
    EXPECT_TRUE(AsciiSet::all().contains(static_cast<unsigned char>(0xFF)));
    EXPECT_FALSE(AsciiSet::ascii().contains(static_cast<unsigned char>(0x80)));
    EXPECT_FALSE(AsciiSet::visible().contains(' '));
    EXPECT_TRUE(AsciiSet::visible().contains('~'));
}

// One malformed escape fails the whole text instead of being copied through, and so do decoded
// bytes that are not valid UTF-8. C3 opens a two-byte sequence, so it cannot stand alone.
TEST(PercentEncoding, Decodes) {
    struct Case {
        const char* in;
        std::optional<std::string> out;
    } cases[] = {
        {"a%20b%2fc%2F", "a b/c/"},
        {"%C3%A9+x", "\xC3\xA9+x"},  // "+" is not a space
        {"", ""},
        {"100%", std::nullopt},
        {"%4", std::nullopt},
        {"%G1", std::nullopt},
        {"%%41", std::nullopt},
        {"%FF", std::nullopt},     // not UTF-8
        {"%C3", std::nullopt},     // truncated sequence
    };
    for (const auto& c : cases) EXPECT_EQ(os::percentDecode(c.in), c.out) << c.in;
    // The byte form has no UTF-8 check and returns 0xFF as it is. The length 2 is spelled out
    // because a plain literal would end at the zero byte.
    EXPECT_EQ(os::percentDecodeBytes("%FF%00"), std::string("\xFF\0", 2));
}

// The round trip holds because none of these sets contains the percent sign. If one did, a literal
// %41 in the text would pass unchanged and come back as A.
TEST(PercentEncoding, RoundTripsAnyText) {
    const std::string text = "q=a b&c/d?\xE2\x98\x85%#\x01";
    for (const auto& set : {AsciiSet(), kComponent, kQueryPair, kEncodeUrl})
        EXPECT_EQ(os::percentDecode(os::percentEncode(text, set)), text);
}

}  // namespace
