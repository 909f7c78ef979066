/*
 * Checks that property lists survive writing and reading, and that the reader turns down malformed
 * XML with an error instead of a partial result. Round trips go through write and then parse,
 * comparing values, their kinds and the order of keys. The writer has two answers to awkward
 * input: it refuses values with no property list form, such as null, but adjusts dates and
 * characters that merely fall outside the format. Hand-written documents cover forms the writer
 * need not produce itself.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "os/storage/PropertyList.h"

using namespace os;

namespace {
// Supplies the XML declaration and the plist element, so that a test spells out only the value
// inside them.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}
}  // namespace

// The integers are both ends of the signed 64-bit range. The lowest is written as a subtraction
// because its positive digits do not fit a long long. The text mixes markup characters with a CR,
// which a standard XML reader would turn into LF if it stood unescaped in the file.
TEST(PropertyListTest, RoundTripKeepsEveryKindAndKeyOrder) {
    Dictionary inner{{"z", 1}, {"a", "x"}};
    Dictionary root{
        {"text", "a < b & c > d\r\n\ttab \xC3\xA9"},
        {"empty", ""},
        {"int", -9223372036854775807LL - 1},
        {"big", 9223372036854775807LL},
        {"real", 0.0825},
        {"wholeReal", 2015.0},
        {"yes", true},
        {"no", false},
        {"date", Date{1768478400.0}},
        {"data", Data{0, 1, 2, 255, 254}},
        {"emptyData", Data{}},
        {"array", Array{1, "two", Array{}, Dictionary{}}},
        {"dict", inner},
    };
    auto xml = PropertyList::write(Value(root));
    ASSERT_TRUE(xml);
    Error error;
    auto back = PropertyList::parse(*xml, &error);
    ASSERT_TRUE(back) << error.localizedDescription();
    ASSERT_TRUE(back->isDictionary());
    // Equality and key order are checked apart, so a change in order shows up by itself.
    EXPECT_EQ(*back->dictionary(), root);
    EXPECT_EQ(back->dictionary()->keys(), root.keys());
    // Kinds survive: a whole real stays a real, a bool stays a bool.
    EXPECT_TRUE((*back)["wholeReal"].isReal());
    EXPECT_TRUE((*back)["yes"].isBool());
    EXPECT_TRUE((*back)["int"].isInteger());
    // "z" comes before "a", so keys must keep insertion order; a sorted map would fail here.
    EXPECT_EQ((*back)["dict"].dictionary()->keys(), (std::vector<std::string>{"z", "a"}));
}

TEST(PropertyListTest, SpecialRealsAndTopLevelLeaves) {
    // Infinities and NaN have no ordinary decimal digits, so the writer needs a spelling for them
    // that the reader also knows.
    auto back = PropertyList::parse(*PropertyList::write(Value(Array{HUGE_VAL, -HUGE_VAL, std::nan("")})));
    ASSERT_TRUE(back);
    const Array& a = *back->array();
    EXPECT_EQ(*a[0].real(), HUGE_VAL);
    EXPECT_EQ(*a[1].real(), -HUGE_VAL);
    // NaN is unequal even to itself, so it has to be tested with isnan.
    EXPECT_TRUE(std::isnan(*a[2].real()));
    // The top of a property list may be a bare leaf; it need not be a container.
    EXPECT_EQ(PropertyList::parse(*PropertyList::write(Value("only text"))), Value("only text"));
}

TEST(PropertyListTest, ReadsTheUsualForms) {
    // Blanks inside a string are content and stay, even when the string is nothing else, while
    // those around an integer or within base64 data are skipped.
    auto v = PropertyList::parse(wrap(R"(
        <dict>
          <key>s</key><string>  spaced  </string>
          <key>blank</key><string> </string>
          <key>cdata</key><string><![CDATA[<x>]]></string>
          <key>ent</key><string>&lt;&amp;&#65;</string>
          <key>i</key><integer> 42 </integer>
          <key>hex</key><integer>0x1F</integer>
          <key>r</key><real>1e3</real>
          <key>d</key><date>2001-01-01T00:00:00Z</date>
          <key>b64</key><data>
            AAEC
            /w==
          </data>
          <key>dup</key><integer>1</integer>
          <key>dup</key><integer>2</integer>
          <key>t</key><true/>
        </dict>)"));
    ASSERT_TRUE(v);
    EXPECT_EQ((*v)["s"], Value("  spaced  "));
    EXPECT_EQ((*v)["blank"], Value(" "));
    EXPECT_EQ((*v)["cdata"], Value("<x>"));
    EXPECT_EQ((*v)["ent"], Value("<&A"));
    EXPECT_EQ((*v)["i"], Value(42));
    EXPECT_EQ((*v)["hex"], Value(31));
    EXPECT_TRUE((*v)["r"].isReal());
    EXPECT_EQ((*v)["r"], Value(1000.0));
    // The reference date is the start of 2001 in UTC, which the constant gives in seconds since
    // 1970.
    EXPECT_EQ((*v)["d"], Value(Date{Date::kReferenceDateOffset}));
    // "AAEC" decodes to 0, 1, 2, and "/w==" on the next line to the single byte 255, so the two
    // lines are decoded as one run.
    EXPECT_EQ((*v)["b64"], Value(Data{0, 1, 2, 255}));
    // A repeated key is not an error; the later value wins.
    EXPECT_EQ((*v)["dup"], Value(2));
    EXPECT_EQ((*v)["t"], Value(true));
}

TEST(PropertyListTest, BadInputGivesAnErrorNeverACrash) {
    // The integer limits are probed one step outside: 2^64 is one above the largest unsigned
    // value, and -9223372036854775809 one below the smallest signed one. In the base64 rows,
    // "A===" holds only 6 bits, too few for a byte, and "AAF" holds 18 bits, of which the last two
    // are left over and not zero.
    const char* cases[] = {
        "",
        "not xml",
        "<plist version=\"1.0\"><dict><key>a</key>",        // truncated
        "<notplist><string>x</string></notplist>",
        "<plist></plist>",
        "<plist><string>a</string><string>b</string></plist>",
        "<plist><dict><key>a</key></dict></plist>",           // key without value
        "<plist><dict><string>x</string></dict></plist>",     // value without key
        "<plist><dict>text<key>a</key><true/></dict></plist>",
        "<plist><array>x</array></plist>",
        "<plist><integer>12a</integer></plist>",
        "<plist><integer></integer></plist>",
        "<plist><integer>18446744073709551616</integer></plist>",
        "<plist><integer>-9223372036854775809</integer></plist>",
        "<plist><real>1.5.2</real></plist>",
        "<plist><real></real></plist>",
        "<plist><data>AB$C</data></plist>",
        "<plist><data>A===</data></plist>",
        "<plist><data>AAF</data></plist>",                    // stray bits
        "<plist><date>2026-13-01T00:00:00Z</date></plist>",
        "<plist><date>2026-02-30T00:00:00Z</date></plist>",
        "<plist><date>2026-01-01 00:00:00</date></plist>",
        "<plist><true>x</true></plist>",
        "<plist><string><b/></string></plist>",
        "<plist><set/></plist>",
    };
    for (const char* xml : cases) {
        SCOPED_TRACE(xml);
        Error error;
        EXPECT_EQ(PropertyList::parse(std::string_view(xml), &error), std::nullopt);
        // The error must be filled in on each failure, with the domain and a text, so that callers
        // can report it without checking for an empty error.
        EXPECT_EQ(error.domain, kPropertyListErrorDomain);
        EXPECT_FALSE(error.localizedDescription().empty());
    }
}

TEST(PropertyListTest, NestingIsLimited) {
    // Builds depth arrays inside one another, the innermost empty.
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<array>";
        for (int i = 0; i < depth; ++i) s += "</array>";
        return wrap(s);
    };
    // The limit itself is still accepted. The depth of 100000 must be turned down by the limit
    // before recursion could exhaust the stack.
    EXPECT_TRUE(PropertyList::parse(nested(PropertyList::kMaxDepth)));
    EXPECT_EQ(PropertyList::parse(nested(100000)), std::nullopt);

    // The writer keeps the same kind of limit. Starting from one empty array, the loop adds
    // kMaxDepth + 5 more around it, which is past the limit.
    Value deep = Array{};
    for (int i = 0; i < PropertyList::kMaxDepth + 5; ++i) deep = Array{deep};
    Error error;
    EXPECT_EQ(PropertyList::write(deep, &error), std::nullopt);
    EXPECT_EQ(error.code, kPropertyListWriteInvalidError);
}

TEST(PropertyListTest, RefusesValuesItCannotHold) {
    Error error;
    // A null inside a dictionary fails the whole write; the entry is not dropped silently.
    EXPECT_EQ(PropertyList::write(Value(Dictionary{{"a", nullptr}}), &error), std::nullopt);
    EXPECT_EQ(error.code, kPropertyListWriteInvalidError);
    EXPECT_EQ(PropertyList::write(Value(make<Object>())), std::nullopt);
}

TEST(PropertyListTest, DateTexts) {
    // Texts carry whole seconds, rounded down and not towards zero: 0.25 becomes second 0, but
    // -0.5 becomes second -1, the last second of 1969.
    EXPECT_EQ(PropertyList::dateText(Date{1768478400.0}), "2026-01-15T12:00:00Z");
    EXPECT_EQ(PropertyList::dateText(Date{-1.0}), "1969-12-31T23:59:59Z");
    EXPECT_EQ(PropertyList::dateText(Date{951782400.0}), "2000-02-29T00:00:00Z");
    EXPECT_EQ(PropertyList::dateText(Date{0.25}), "1970-01-01T00:00:00Z");
    EXPECT_EQ(PropertyList::dateText(Date{1798337729.549482}), "2026-12-27T02:15:29Z");
    EXPECT_EQ(PropertyList::dateText(Date{-0.5}), "1969-12-31T23:59:59Z");
    // Reading accepts the fraction that dateText leaves out, so a date with one loses it on a
    // round trip.
    EXPECT_EQ(PropertyList::parseDateText("2026-12-27T02:15:29.549482Z")->secondsSince1970, 1798337729.549482);
    EXPECT_EQ(PropertyList::parseDateText("2000-02-29T00:00:00Z"), Date{951782400.0});
    // 1900 is divisible by 100 but not by 400, so it was no leap year; 2000 was.
    EXPECT_EQ(PropertyList::parseDateText("1900-02-29T00:00:00Z"), std::nullopt);
    EXPECT_EQ(PropertyList::parseDateText("1970-01-01T00:00:00.Z"), std::nullopt);
}

// Every value is written in a form the reader takes back: out-of-range dates are clamped to the
// years 0000-9999, characters XML cannot carry become U+FFFD, in texts and in keys.
TEST(PropertyListTest, WritesOnlyWhatReadsBack) {
    const double first = -62167219200.0, last = 253402300799.0;  // 0000-01-01, 9999-12-31T23:59:59
    // The row of 2^63 is one above the largest signed 64-bit integer, so clamping must come before
    // any conversion to that type. NaN has no nearer end and becomes the epoch.
    struct DateCase {
        double seconds;
        double written;
        const char* text;
    } dates[] = {
        {9223372036854775808.0, last, "9999-12-31T23:59:59Z"},  // 2^63
        {1e300, last, "9999-12-31T23:59:59Z"},
        {HUGE_VAL, last, "9999-12-31T23:59:59Z"},
        {last + 1, last, "9999-12-31T23:59:59Z"},  // year 10000
        {first - 1, first, "0000-01-01T00:00:00Z"},  // year -1
        {-HUGE_VAL, first, "0000-01-01T00:00:00Z"},
        {std::nan(""), 0, "1970-01-01T00:00:00Z"},
    };
    for (const auto& c : dates) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PropertyList::dateText(Date{c.seconds}), c.text);
        auto back = PropertyList::parse(*PropertyList::write(Value(Dictionary{{"d", Date{c.seconds}}, {"k", 1}})));
        ASSERT_TRUE(back);
        EXPECT_EQ((*back)["d"], Value(Date{c.written}));
        // A second entry after the date shows that the rest of the document is still readable.
        EXPECT_EQ((*back)["k"], Value(1));
    }
    const std::string fffd = "\xEF\xBF\xBD";
    // Malformed UTF-8 gives one U+FFFD per byte: the two-byte overlong form gives two and the
    // surrogate three. A well-formed but forbidden character such as U+FFFE gives one for its
    // three bytes. The literal of the first row is split after \x01 because the following b would
    // otherwise count as a hex digit, and its length is passed explicitly.
    struct TextCase {
        const char* name;
        std::string text;
        std::string read;
    } texts[] = {
        {"controls", std::string("a\x01" "b\x1F\x7F", 5) + std::string(1, '\0'), "a" + fffd + "b" + fffd + "\x7F" + fffd},
        {"tab, LF, CR stay", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"U+FFFE, U+FFFF", "x\xEF\xBF\xBEy\xEF\xBF\xBF", "x" + fffd + "y" + fffd},
        {"lone byte", "\xFFz", fffd + "z"},
        {"overlong", "\xC0\x80", fffd + fffd},
        {"surrogate", "\xED\xA0\x80", fffd + fffd + fffd},
        {"cut short", "\xE2\x82", fffd + fffd},
        {"four bytes stay", "\xF0\x9F\x9A\x97 \xC3\xA9", "\xF0\x9F\x9A\x97 \xC3\xA9"},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.name);
        Error error;
        // The same text serves as key and value, so both go through the replacement.
        auto xml = PropertyList::write(Value(Dictionary{{c.text, c.text}, {"k", 1}}), &error);
        ASSERT_TRUE(xml) << error.localizedDescription();
        auto back = PropertyList::parse(*xml, &error);
        ASSERT_TRUE(back) << error.localizedDescription();
        ASSERT_EQ(back->dictionary()->keys(), (std::vector<std::string>{c.read, "k"}));
        EXPECT_EQ((*back)[c.read], Value(c.read));
    }
}

// Keys that become equal when written keep the last value, as reading the document would, so the
// written text reads back to itself.
TEST(PropertyListTest, KeysEqualWhenWrittenKeepTheLastValue) {
    // \x01 and \x02 both turn into U+FFFD, so the first and third keys collide.
    Dictionary d{{"a\x01", 1}, {"b", 2}, {"a\x02", 3}};
    auto xml = PropertyList::write(Value(d));
    ASSERT_TRUE(xml);
    auto back = PropertyList::parse(*xml);
    ASSERT_TRUE(back);
    // The surviving entry stands where the later key stood, after "b".
    EXPECT_EQ(back->dictionary()->keys(), (std::vector<std::string>{"b", "a\xEF\xBF\xBD"}));
    EXPECT_EQ((*back)["a\xEF\xBF\xBD"], Value(3));
    // Writing what was read gives the same text, so a second round changes nothing more.
    EXPECT_EQ(PropertyList::write(*back), xml);
}

// Other writers give unsigned integers up to 2^64-1; they read (keeping their bits) and the rest
// of the document with them.
TEST(PropertyListTest, ReadsUnsignedIntegers) {
    auto v = PropertyList::parse(wrap("<dict><key>a</key><integer>9223372036854775808</integer>"
                                      "<key>b</key><integer>18446744073709551615</integer>"
                                      "<key>c</key><integer>0xFFFFFFFFFFFFFFFF</integer><key>d</key><true/></dict>"));
    ASSERT_TRUE(v);
    // 2^63 is the first value beyond the signed range, and the hexadecimal form below equals
    // 2^64-1.
    EXPECT_EQ((*v)["a"], Value(9223372036854775808ULL));
    EXPECT_EQ((*v)["b"], Value(18446744073709551615ULL));
    EXPECT_EQ((*v)["c"], Value(18446744073709551615ULL));
    EXPECT_EQ((*v)["d"], Value(true));
}
