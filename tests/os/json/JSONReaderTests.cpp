/*
 * Checks reading JSON text into Value trees, with one body of tests run for two readers that share
 * the same static read interface. A test hands text to TypeParam::read, directly or through a
 * helper that unwraps the result, and compares the tree with typedEqual so that integers, reals
 * and bools stay apart. Failures are told apart by error code, and in one test by byte offset. The
 * fixture holds no state; what outlives a read is in JSONReader, whose kept buffers the last test
 * grows and releases.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>
#include <type_traits>
#include <vector>
#include <string>

#include "os/json/JSONError.h"
#include "os/json/CompactDocument.h"
#include "os/json/JSONReader.h"
#include "tests/os/json/TypedEqual.h"

using os::Array;
using os::Dictionary;
using os::JSONErrorCode;
using os::JSONReader;
using os::Value;
using os::testing_json::typedEqual;

namespace {

struct AcceptCase {
    const char* name;
    std::string text;
    Value expected;
};

// Every case runs through both readers: JSONReader, and CompactDocument taken back to a Value
// (which must give the same value, types and key order included, or the same error).
struct ValueReader {
    static os::JSONResult<Value> read(std::string_view text, JSONReader::Options options = {}) {
        return JSONReader::read(text, options);
    }
    static os::JSONResult<Value> read(const os::Data& data) { return JSONReader::read(data); }
};

// Converts to a Value only on success. An error is handed on unchanged, so both readers can be
// held to the same codes and offsets.
struct CompactReader {
    static os::JSONResult<Value> read(std::string_view text, JSONReader::Options options = {}) {
        auto document = os::CompactDocument::read(text, options);
        if (!document) return document.error();
        return document.value().toValue();
    }
    static os::JSONResult<Value> read(const os::Data& data) {
        auto document = os::CompactDocument::read(data);
        if (!document) return document.error();
        return document.value().toValue();
    }
};

template <class Reader> class JSONRead : public ::testing::Test {};
using Readers = ::testing::Types<ValueReader, CompactReader>;
// Gives the suites the names JSONRead/Value and JSONRead/Compact in place of GoogleTest's numeric
// suffixes. A type other than ValueReader is called Compact, so a third reader would need a branch
// of its own here.
class ReaderNames {
public:
    template <class T> static std::string GetName(int) {
        return std::is_same_v<T, ValueReader> ? "Value" : "Compact";
    }
};
TYPED_TEST_SUITE(JSONRead, Readers, ReaderNames);

// On failure this records a non-fatal expectation and returns a null Value, so the calling test
// goes on to its own checks. The streamed message is evaluated only when the expectation fails, so
// error() is not asked of a good result.
template <class Reader> Value read(std::string_view text) {
    auto r = Reader::read(text);
    EXPECT_TRUE(r.ok()) << text << ": " << r.error().localizedDescription();
    return r ? r.value() : Value();
}

TYPED_TEST(JSONRead, AcceptsAndKeepsKinds) {
    const std::int64_t maxI = std::numeric_limits<std::int64_t>::max();
    const std::int64_t minI = std::numeric_limits<std::int64_t>::min();
    // Whole numbers stay integers only within int64: 9223372036854775807 is kept, one more becomes
    // a real. A fraction or exponent makes a real even when the value is whole, so 1e2 is 100.0
    // while -0 is the integer 0. Underflow is accepted, with 1e-400 read as 0.0. The expected
    // escape string is given its length, 11, because it ends in a zero byte that a plain C string
    // would lose.
    const AcceptCase cases[] = {
        {"empty object", "{}", Dictionary{}},
        {"empty array", "[]", Array{}},
        {"blanks around", " \n\t[1]\r\n ", Array{1}},
        {"byte order mark", "\xEF\xBB\xBF{\"a\":1}", Dictionary{{"a", 1}}},
        {"int64 extremes", "[0,-0,9223372036854775807,-9223372036854775808]", Array{0, 0, maxI, minI}},
        {"above int64 is real", "[9223372036854775808]", Array{9223372036854775808.0}},
        {"uint64 max is real", "[18446744073709551615]", Array{18446744073709551615.0}},
        {"beyond uint64 is real", "[123456789012345678901234567890]", Array{1.2345678901234568e29}},
        {"below int64 is real", "[-9223372036854775809]", Array{-9223372036854775809.0}},
        {"long integers inside strings untouched", "[\"123456789012345678901234567890\",123456789012345678901]",
         Array{"123456789012345678901234567890", 123456789012345678901.0}},
        {"decimals and exponents are real", "[1.5,1e2,1E-2,0.1e1,-0.0,1e-400]",
         Array{1.5, 100.0, 0.01, 1.0, -0.0, 0.0}},
        {"bools are not numbers", "[true,false,1,0]", Array{true, false, 1, 0}},
        {"escapes", R"(["\"\\\/\b\f\n\r\t\u00e9\u0000"])", Array{std::string("\"\\/\b\f\n\r\t\xC3\xA9\0", 11)}},
        {"surrogate pair", R"(["\ud83d\ude00"])", Array{"\xF0\x9F\x98\x80"}},
        {"raw UTF-8", "[\"Citro\xC3\xABn \xE2\x82\xAC\"]", Array{"Citro\xC3\xABn \xE2\x82\xAC"}},
        {"nested", R"({"makes":[{"id":200,"models":[],"new":true,"price":null}]})",
         Dictionary{{"makes", Array{Dictionary{{"id", 200}, {"models", Array{}}, {"new", true}, {"price", nullptr}}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(typedEqual(read<TypeParam>(c.text), c.expected));
    }
}

TYPED_TEST(JSONRead, NullIsPresentAndDistinctFromAbsent) {
    Value v = read<TypeParam>(R"({"price":null,"name":"x"})");
    // A key holding null yields a pointer to a null Value, an absent key yields nullptr. Asserting
    // the pointer first also keeps the dereference on the next line valid.
    ASSERT_NE(v.find("price"), nullptr);
    EXPECT_TRUE(v.find("price")->isNull());
    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(v.dictionary()->size(), 2u);
}

TYPED_TEST(JSONRead, KeepsDocumentOrder) {
    Value v = read<TypeParam>(R"({"zeta":1,"alpha":2,"mid":{"y":1,"b":2,"x":3},"beta":4})");
    EXPECT_EQ(v.dictionary()->keys(), (std::vector<std::string>{"zeta", "alpha", "mid", "beta"}));
    EXPECT_EQ(v["mid"].dictionary()->keys(), (std::vector<std::string>{"y", "b", "x"}));
}

TYPED_TEST(JSONRead, DuplicateKeysLastValueFirstPosition) {
    Value small = read<TypeParam>(R"({"a":1,"b":2,"a":3})");
    EXPECT_EQ(small.dictionary()->keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(typedEqual(small["a"], Value(3)));
    // A container replacing an earlier value is built where the first one stood.
    Value nested = read<TypeParam>(R"({"a":[1],"b":2,"a":{"c":[3,"x"]}})");
    EXPECT_TRUE(typedEqual(nested, Value(Dictionary{{"a", Dictionary{{"c", Array{3, "x"}}}}, {"b", 2}})));
    EXPECT_EQ(nested.dictionary()->keys().front(), "a");
    // Keys alike in length or first byte, the empty key, and keys that differ after a zero byte.
    Value alike = read<TypeParam>(R"({"":1,"ab":2,"ac":3,"":4,"ac":5,"b":6,"b":7,"x\u0000y":8,"x\u0000z":9,"x\u0000y":10})");
    // Ten members collapse to six keys: the empty key ends as 4, ac as 5, b as 7. The last two
    // keys need the explicit length 3, since a C string would end at the zero byte and make both
    // of them x.
    EXPECT_EQ(alike.dictionary()->keys(),
              (std::vector<std::string>{"", "ab", "ac", "b", std::string("x\0y", 3), std::string("x\0z", 3)}));
    EXPECT_TRUE(typedEqual(alike, Value(Dictionary{{"", 4}, {"ab", 2}, {"ac", 5}, {"b", 7},
                                                   {std::string("x\0y", 3), 10}, {std::string("x\0z", 3), 9}})));

    // A larger object takes another path to find duplicates.
    std::string text = "{";
    // Writes k0 to k39, each followed by a comma, so the two repeated keys can be appended
    // directly. They replace integers with a string and a nested container; the size must stay 40.
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += "\"k7\":\"last\",\"k8\":[{\"z\":1}]}";
    Value large = read<TypeParam>(text);
    ASSERT_EQ(large.dictionary()->size(), 40u);
    EXPECT_EQ(large.dictionary()->keys()[7], "k7");
    EXPECT_TRUE(typedEqual(large["k7"], Value("last")));
    EXPECT_TRUE(typedEqual(large["k39"], Value(39)));
    EXPECT_TRUE(typedEqual(large["k8"], Value(Array{Dictionary{{"z", 1}}})));
}

struct RejectCase {
    std::string text;
    JSONErrorCode code;
};

TYPED_TEST(JSONRead, RejectsWithCause) {
    // Text that runs out inside an open container or string is Truncated, while a wrong character
    // is Syntax: [1 is cut short, [1,] is not. A malformed number, or one that overflows a double
    // as 1e400 does, is InvalidNumber. Bad escapes, lone surrogate escapes and raw control bytes
    // are InvalidString; malformed bytes are InvalidUTF8.
    const RejectCase cases[] = {
        {"", JSONErrorCode::Empty},
        {" \n\t ", JSONErrorCode::Empty},
        {"1", JSONErrorCode::NotContainer},
        {"\"text\"", JSONErrorCode::NotContainer},
        {"null", JSONErrorCode::NotContainer},
        {"[1", JSONErrorCode::Truncated},
        {"{\"a\":", JSONErrorCode::Truncated},
        {"{\"a\":[1,{\"b\":2}", JSONErrorCode::Truncated},
        {"[\"abc", JSONErrorCode::Truncated},
        {"[1,]", JSONErrorCode::Syntax},
        {"{\"a\":1,}", JSONErrorCode::Syntax},
        {"[1] x", JSONErrorCode::Syntax},
        {"[1][2]", JSONErrorCode::Syntax},
        {"[1 2]", JSONErrorCode::Syntax},
        {"{a:1}", JSONErrorCode::Syntax},
        {"{'a':1}", JSONErrorCode::Syntax},
        {"[tru]", JSONErrorCode::Syntax},
        {"[NaN]", JSONErrorCode::Syntax},
        {"[01]", JSONErrorCode::InvalidNumber},
        {"[1.]", JSONErrorCode::InvalidNumber},
        {"[-]", JSONErrorCode::InvalidNumber},
        {"[1e400]", JSONErrorCode::InvalidNumber},
        {"[\"\\x\"]", JSONErrorCode::InvalidString},
        {"[\"\\u12\"]", JSONErrorCode::InvalidString},
        {"[\"\\ud800\"]", JSONErrorCode::InvalidString},
        {"[\"\\udc00\"]", JSONErrorCode::InvalidString},
        {"[\"a\x01\"]", JSONErrorCode::InvalidString},
        {"[\"\xFF\"]", JSONErrorCode::InvalidUTF8},
        {"[\"\xC0\xAF\"]", JSONErrorCode::InvalidUTF8},      // overlong "/"
        {"[\"\xED\xA0\x80\"]", JSONErrorCode::InvalidUTF8},  // encoded surrogate
        {"[\"\xC3\"]", JSONErrorCode::InvalidUTF8},          // cut sequence
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto r = TypeParam::read(c.text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().domain, os::kJSONErrorDomain);
        EXPECT_EQ(r.error().code, static_cast<long>(c.code)) << r.error().localizedDescription();
        EXPECT_FALSE(r.error().localizedDescription().empty());
    }
}

TYPED_TEST(JSONRead, ErrorsCarryOffsetWhereKnown) {
    // Offsets count bytes from zero. In this text the brace is 0, the quoted key takes 1 to 4, the
    // colon is 5, the opening quote 6, x is 7 and the bad byte 8.
    auto utf8 = TypeParam::read("{\"ab\":\"x\xFF\"}");
    ASSERT_FALSE(utf8.ok());
    EXPECT_TRUE(typedEqual(utf8.error().userInfo.get(os::kJSONErrorOffsetKey), Value(8)));

    // The position reported is that of the raw line feed, 8, not that of its string's opening
    // quote, 6.
    auto control = TypeParam::read("[\"ok\",\"a\nb\"]");
    ASSERT_FALSE(control.ok());
    EXPECT_TRUE(typedEqual(control.error().userInfo.get(os::kJSONErrorOffsetKey), Value(8)));
}

TYPED_TEST(JSONRead, FragmentsOnlyWhenAllowed) {
    JSONReader::Options fragments;
    fragments.allowFragments = true;
    // With fragments allowed a bare scalar is a whole document, and number kinds follow the same
    // rules: twenty nines exceed int64 and round to the real 1e20.
    const AcceptCase cases[] = {
        {"integer", "42", Value(42)},
        {"text", "\"s\"", Value("s")},
        {"null", " null ", Value()},
        {"bool", "false", Value(false)},
        {"big integer", "99999999999999999999", Value(1e20)},
        {"array still fine", "[1]", Array{1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = TypeParam::read(c.text, fragments);
        ASSERT_TRUE(r.ok()) << r.error().localizedDescription();
        EXPECT_TRUE(typedEqual(r.value(), c.expected));
    }
    auto blank = TypeParam::read("  ", fragments);
    ASSERT_FALSE(blank.ok());
    EXPECT_EQ(blank.error().code, static_cast<long>(JSONErrorCode::Empty));
}

// Wraps inner in depth arrays, so nested(2, "1") is [[1]] and nested(1, "") is [].
std::string nested(std::size_t depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TYPED_TEST(JSONRead, DepthLimit) {
    // The default limit is 512 open containers. A scalar adds no level, so the innermost 1 passes
    // at 512, and 513 fails with or without it.
    EXPECT_TRUE(TypeParam::read(nested(512, "")).ok());
    EXPECT_TRUE(TypeParam::read(nested(512, "1")).ok());
    for (const std::string& text : {nested(513, ""), nested(513, "1"), nested(100000, "")}) {
        auto r = TypeParam::read(text);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().code, static_cast<long>(JSONErrorCode::TooDeep));
    }
    // Unbalanced and far too deep: an error, never a crash.
    EXPECT_FALSE(TypeParam::read(std::string(200000, '[')).ok());
    EXPECT_FALSE(TypeParam::read(std::string(200000, '{')).ok());

    JSONReader::Options unlimited;
    unlimited.maxDepth = std::numeric_limits<std::size_t>::max();  // taken as the cap
    // Even the largest size_t does not lift the limit: exactly kMaxDepthCap levels are accepted
    // and one more is refused.
    EXPECT_TRUE(TypeParam::read(nested(JSONReader::kMaxDepthCap, "1"), unlimited).ok());
    EXPECT_FALSE(TypeParam::read(nested(JSONReader::kMaxDepthCap + 1, ""), unlimited).ok());

    JSONReader::Options two;
    // Arrays and objects count alike. In the first text the outer array is level 1, the object in
    // it level 2 and the empty object level 3, which is refused although it holds nothing.
    two.maxDepth = 2;
    EXPECT_FALSE(TypeParam::read("[[1],{\"a\":{}}]", two).ok());
    EXPECT_TRUE(TypeParam::read("[[1],{\"a\":2}]", two).ok());
    EXPECT_FALSE(TypeParam::read(R"({"a":{"b":[]}})", two).ok());
}

TYPED_TEST(JSONRead, ReadsData) {
    const std::string text = R"({"id":7})";
    os::Data data(text.begin(), text.end());
    auto r = TypeParam::read(data);
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(typedEqual(r.value(), Dictionary{{"id", 7}}));
    EXPECT_FALSE(TypeParam::read(os::Data{}).ok());
}

TYPED_TEST(JSONRead, ReadsTextThatIsNotNulTerminatedOrPadded) {
    // Only the given bytes count, whatever follows them in memory.
    const std::string backing = "[1,2]]]garbage";
    // The view covers [1,2] only. Reading on would meet the extra brackets and turn a good text
    // into a Syntax error.
    auto r = TypeParam::read(std::string_view(backing).substr(0, 5));
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(typedEqual(r.value(), Array{1, 2}));
}

}  // namespace

namespace {

// Each thread reads text carrying its own number, so a result mixed with another thread's shows up
// as a wrong value. The workers only count failures in an atomic, and the joins keep that counter
// alive for as long as the lambdas refer to it.
TYPED_TEST(JSONRead, ThreadsReadIndependently) {
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &failures] {
            const std::string text = "{\"thread\":" + std::to_string(t) + ",\"list\":[" + std::to_string(t) + ",\"x\"]}";
            for (int i = 0; i < 200; ++i) {
                auto r = TypeParam::read(text);
                if (!r.ok() || r.value()["thread"] != Value(t) || (*r.value()["list"].array())[0] != Value(t)) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TYPED_TEST(JSONRead, LargeTextThenSmallOneAndAfterAMemoryWarning) {
    // A large text grows the kept buffers; smaller reads reuse them, and reads after the buffers
    // were released (a memory warning, here and on another thread) grow them again.
    std::string big = "[";
    while (big.size() < (9u << 20)) big += "\"abcdefghijklmnopqrstuvwxyz0123456789\",";
    // Each round above adds 39 bytes until the text reaches 9 MiB. It then ends in a comma, so the
    // closing 1 completes the array and gives a last element of another type to check.
    big += "1]";
    auto large = TypeParam::read(big);
    ASSERT_TRUE(large.ok());
    EXPECT_TRUE(typedEqual(large.value().array()->back(), Value(1)));
    EXPECT_TRUE(typedEqual(read<TypeParam>("[2]"), Array{2}));
    std::thread other([] { JSONReader::releaseBuffers(); });
    other.join();
    EXPECT_TRUE(typedEqual(read<TypeParam>("[3]"), Array{3}));
    JSONReader::releaseBuffers();
    auto again = TypeParam::read(big);
    ASSERT_TRUE(again.ok());
    // The first result is still used after two releases, so a returned Value must not depend on
    // the kept buffers.
    EXPECT_EQ(again.value().array()->size(), large.value().array()->size());
    EXPECT_TRUE(typedEqual(read<TypeParam>("[4]"), Array{4}));
}

}  // namespace
