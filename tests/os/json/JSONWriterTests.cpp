/*
 * Checks turning Value trees into JSON text, mostly by exact string comparison. A small helper
 * writes with given options and unwraps the text, and one sample tree is shared by the compact,
 * validity and round-trip tests. Failing values are checked for their error code and for the path
 * to the offending value. Larger inputs are compared with text built separately in the test, and
 * the round trips pass the output back through JSONReader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "os/json/JSONError.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "tests/os/json/TypedEqual.h"

using os::Array;
using os::Dictionary;
using os::JSONErrorCode;
using os::JSONReader;
using os::JSONWriter;
using os::Value;
using os::testing_json::typedEqual;

namespace {

std::string write(const Value& v, JSONWriter::Options options = {}) {
    auto r = JSONWriter::write(v, options);
    EXPECT_TRUE(r.ok()) << r.error().localizedDescription();
    return r ? r.value() : std::string();
}

// The compact test spells out this tree's text in full, so the two change together. The round trip
// relies on its one real, 24995.5, having a fraction: a whole real would come back as an integer.
Value sample() {
    return Dictionary{
        {"styleId", 200434},
        {"subModelIdentifier", "sedan"},
        {"publicationState", "NEW_USED"},
        {"price", Dictionary{{"baseMSRP", 24995.5}, {"grp", nullptr}}},
        {"flags", Array{true, false}},
        {"empty", Array{}},
        {"none", Dictionary{}},
    };
}

TEST(JSONWriter, CompactKeepsInsertionOrderAndKinds) {
    EXPECT_EQ(write(sample()),
              R"({"styleId":200434,"subModelIdentifier":"sedan","publicationState":"NEW_USED",)"
              R"("price":{"baseMSRP":24995.5,"grp":null},"flags":[true,false],"empty":[],"none":{}})");
}

TEST(JSONWriter, SortedKeys) {
    JSONWriter::Options sorted;
    sorted.sortedKeys = true;
    // Keys sort by byte value, so Z (0x5A) comes before z (0x7A), and the nested object is sorted
    // as well.
    EXPECT_EQ(write(Dictionary{{"b", 1}, {"a", Dictionary{{"z", 1}, {"Z", 2}}}, {"c", 3}}, sorted),
              R"({"a":{"Z":2,"z":1},"b":1,"c":3})");
}

TEST(JSONWriter, PrettyUsesTwoSpaces) {
    JSONWriter::Options pretty;
    pretty.pretty = true;
    EXPECT_EQ(write(Dictionary{{"id", 1}, {"list", Array{1, Array{}, Dictionary{{"a", "x"}}}}, {"none", Dictionary{}}},
                    pretty),
              "{\n"
              "  \"id\": 1,\n"
              "  \"list\": [\n"
              "    1,\n"
              "    [],\n"
              "    {\n"
              "      \"a\": \"x\"\n"
              "    }\n"
              "  ],\n"
              "  \"none\": {}\n"
              "}");
}

TEST(JSONWriter, Numbers) {
    const std::int64_t maxI = std::numeric_limits<std::int64_t>::max();
    const std::int64_t minI = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(write(Array{maxI, minI, 0, -1}), "[9223372036854775807,-9223372036854775808,0,-1]");
    // A whole real is written without a fraction: 2015.0 becomes 2015, which JSONReader takes for
    // an integer.
    EXPECT_EQ(write(Array{0.0825, 4.5, 2015.0}), "[0.0825,4.5,2015]");
    // Reals read back as the same double, whatever their size.
    const Array reals{0.1, 1.0 / 3.0, 1e300, -2.5e-300, 5e-324, 1.7976931348623157e308, 9223372036854775808.0, 1e21};
    // The values are compared through number(), not with typedEqual, because a real written
    // without a fraction can change its type on the way back. The list reaches from the smallest
    // subnormal, 5e-324, to the largest double.
    auto back = JSONReader::read(write(reals));
    ASSERT_TRUE(back.ok()) << write(reals);
    for (std::size_t i = 0; i < reals.size(); ++i)
        EXPECT_EQ(*(*back.value().array())[i].number(), *reals[i].real()) << i;
}

TEST(JSONWriter, EscapesStrings) {
    // Five controls get short escapes, while 0, 1 and 0x1F get four hex digits. The slash, 0x7F
    // and multi-byte UTF-8 pass through as they are. The string starting with a zero byte needs
    // its explicit length 3.
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "\"plain\""},
        {"quote\" back\\slash", R"("quote\" back\\slash")"},
        {"a/b", "\"a/b\""},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x00\x01\x1f", 3), R"("\u0000\u0001\u001f")"},
        {"\x7f", "\"\x7f\""},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", "\"caf\xC3\xA9 \xF0\x9F\x98\x80\""},
    };
    for (const auto& [text, expected] : cases) {
        // The same text goes through as an element and as a key, since both must be escaped alike.
        EXPECT_EQ(write(Array{text}), "[" + expected + "]");
        EXPECT_EQ(write(Dictionary{{text, 1}}), "{" + expected + ":1}");
    }
}

struct FailCase {
    const char* name;
    Value value;
    JSONErrorCode code;
    const char* path;
};

TEST(JSONWriter, FailsOnWhatIsNotJSON) {
    // Each pass moves the tree into a new outer array, ending 601 arrays deep. Moving avoids
    // copying the growing tree, and the loop assigns deep again before its next use.
    Value deep = Array{};
    for (int i = 0; i < 600; ++i) {
        Value outer = Array{};
        outer.array()->push_back(std::move(deep));
        deep = std::move(outer);
    }
    // A path joins keys and array indexes from the root: key styles, element 0, key photo gives
    // /styles/0/photo. A bad key is reported at the dictionary that holds it, hence / here, and a
    // refused top-level scalar also gives /.
    const FailCase cases[] = {
        {"data", Dictionary{{"styles", Array{Dictionary{{"photo", os::Data{1, 2}}}}}}, JSONErrorCode::UnsupportedType,
         "/styles/0/photo"},
        {"date", Array{1, os::Date{1000}}, JSONErrorCode::UnsupportedType, "/1"},
        {"object", Dictionary{{"listing", os::make<os::Object>()}}, JSONErrorCode::UnsupportedType, "/listing"},
        {"NaN", Array{std::nan("")}, JSONErrorCode::NonFiniteNumber, "/0"},
        {"infinity", Dictionary{{"p", -std::numeric_limits<double>::infinity()}}, JSONErrorCode::NonFiniteNumber, "/p"},
        {"bad UTF-8 text", Array{"ok", "\xC3"}, JSONErrorCode::InvalidText, "/1"},
        {"bad UTF-8 key", Dictionary{{"\xFF", 1}}, JSONErrorCode::InvalidText, "/"},
        {"top-level scalar", Value(1), JSONErrorCode::NotContainer, "/"},
        {"top-level null", Value(), JSONErrorCode::NotContainer, "/"},
        {"too deep", deep, JSONErrorCode::TooDeep, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The validity check must refuse each value that write refuses under default options.
        EXPECT_FALSE(JSONWriter::isValidJSONObject(c.value));
        auto r = JSONWriter::write(c.value);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().domain, os::kJSONErrorDomain);
        EXPECT_EQ(r.error().code, static_cast<long>(c.code)) << r.error().localizedDescription();
        if (*c.path) {
            EXPECT_TRUE(typedEqual(r.error().userInfo.get(os::kJSONErrorPathKey), Value(c.path)));
        }
    }
    auto data = JSONWriter::write(Array{os::Data{}});
    ASSERT_FALSE(data.ok());
    EXPECT_NE(data.error().localizedDescription().find("data"), std::string::npos);
}

TEST(JSONWriter, FragmentsAndValidity) {
    JSONWriter::Options fragments;
    fragments.allowFragments = true;
    EXPECT_EQ(write(Value("s"), fragments), "\"s\"");
    EXPECT_EQ(write(Value(), fragments), "null");
    EXPECT_TRUE(JSONWriter::isValidJSONObject(Array{}));
    EXPECT_TRUE(JSONWriter::isValidJSONObject(sample()));
    // The validity check is given no options, so a bare scalar is refused here although write
    // accepts one with allowFragments.
    EXPECT_FALSE(JSONWriter::isValidJSONObject(Value("s")));
}

// Texts and documents far larger than the writer's first buffer, with escapes where it grows.
TEST(JSONWriter, LargeTextsWithEscapesAndDataForm) {
    // A plain second implementation of the escaping, limited to the three escaped characters that
    // the texts below contain.
    auto escaped = [](const std::string& text) {
        std::string out = "\"";
        for (char c : text) {
            if (c == '"') out += "\\\"";
            else if (c == '\n') out += "\\n";
            else if (c == '\x01') out += "\\u0001";
            else out += c;
        }
        return out + "\"";
    };
    for (std::size_t size : {4094u, 4095u, 4096u, 10000u}) {
        SCOPED_TRACE(size);
        std::string text(size, 'a');
        // Newlines fall at 0, 997, 1994 and so on, and a \x01 and a quote take the last two places
        // before two more bytes of UTF-8. At size 4094 that is five newlines, so the quoted result
        // has 4094 + 5 + 5 + 1 + 2 + 2 = 4109 bytes.
        for (std::size_t i = 0; i < size; i += 997) text[i] = '\n';
        text.back() = '"';
        text[size - 2] = '\x01';
        text += "\xC3\xA9";
        EXPECT_EQ(write(Array{text}), "[" + escaped(text) + "]");
    }
    Array many;
    std::string expected = "[";
    for (int i = 0; i < 3000; ++i) {
        many.push_back(Dictionary{{"id", i}, {"name", "line\n" + std::to_string(i)}});
        expected += (i ? ",{\"id\":" : "{\"id\":") + std::to_string(i) + ",\"name\":\"line\\n" + std::to_string(i) + "\"}";
    }
    expected += "]";
    EXPECT_EQ(write(many), expected);
    auto data = JSONWriter::writeData(Value(many));
    ASSERT_TRUE(data.ok());
    EXPECT_EQ(std::string(data.value().begin(), data.value().end()), expected);
    EXPECT_FALSE(JSONWriter::writeData(Value(1)).ok());
    EXPECT_FALSE(JSONWriter::writeData(Array{"\xC3"}).ok());
}

TEST(JSONWriter, RoundTrips) {
    JSONWriter::Options pretty;
    pretty.pretty = true;
    Value value = sample();
    value.dictionary()->set("text", "line\nbreak \"q\" \x01 \xE2\x82\xAC /");
    value.dictionary()->set("big", std::numeric_limits<std::int64_t>::min());
    for (const auto& options : {JSONWriter::Options{}, pretty}) {
        auto back = JSONReader::read(write(value, options));
        ASSERT_TRUE(back.ok()) << back.error().localizedDescription();
        EXPECT_TRUE(typedEqual(back.value(), value));
    }
    // Text in canonical compact form comes back byte for byte.
    const std::string text = R"({"b":[1,-2.5,"x\u0001\"",null,true,{}],"a":{"k":0.1}})";
    // With b ahead of a in the text, sorting on either the reading or the writing side would
    // change the bytes.
    auto read = JSONReader::read(text);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(write(read.value()), text);
}

}  // namespace

// Calls write with a Dictionary and an Array directly and demands the text that wrapping them in a
// Value gives. Pretty and sorted are switched together, so two passes cover the plain layout and
// the sorted, indented one.
TEST(JSONWriterContainers, ADictionaryOrArrayWritesAsItsValueDoes) {
    const os::Dictionary inner{{"name", "Solenne"}, {"msrp", 27600}, {"used", false}};
    const os::Array list{os::Value(inner), 2015, "text\n"};
    const os::Dictionary outer{{"list", list}, {"one", inner}};
    for (bool pretty : {false, true}) {
        os::JSONWriter::Options options;
        options.pretty = pretty;
        options.sortedKeys = pretty;
        EXPECT_EQ(os::JSONWriter::write(outer, options).value(), os::JSONWriter::write(os::Value(outer), options).value());
        EXPECT_EQ(os::JSONWriter::write(list, options).value(), os::JSONWriter::write(os::Value(list), options).value());
    }
    // What cannot be written fails the same way, with the same path.
    const os::Dictionary bad{{"a", os::Array{1, std::nan("")}}};
    auto direct = os::JSONWriter::write(bad);
    auto wrapped = os::JSONWriter::write(os::Value(bad));
    ASSERT_FALSE(direct);
    ASSERT_FALSE(wrapped);
    EXPECT_EQ(direct.error().description(), wrapped.error().description());
}
