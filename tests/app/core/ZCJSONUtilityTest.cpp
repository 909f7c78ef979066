/*
 * Checks the helpers that turn JSON bytes into a dictionary, an array or a content object, and
 * those that turn numbers into integers without overflow. The creating functions report through a
 * callback, which two small wrappers convert into a returned record. A reading has three possible
 * outcomes: a value, an error, or neither when the top-level container is of the other kind. The
 * number tests feed their inputs through the same reader, so they cover how a literal is read as
 * well as how it is converted.
 */
#include "app/core/ZCJSONUtility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "os/json/JSONError.h"

namespace {

os::Data bytes(const std::string& s) { return os::Data(s.begin(), s.end()); }

struct DictionaryOutcome {
    // Needed because a callback given neither value nor error would otherwise look the same as no
    // callback.
    int calls = 0;
    std::optional<os::Dictionary> value;
    std::optional<os::Error> error;
};
struct ArrayOutcome {
    int calls = 0;
    std::optional<os::Array> value;
    std::optional<os::Error> error;
};

// Relies on the callback running before the creating function returns: the record is captured by
// reference and handed back straight after.
DictionaryOutcome asDictionary(const std::optional<os::Data>& data) {
    DictionaryOutcome out;
    ZCJSONUtility::createDictionaryFromDataCallback(data, [&](std::optional<os::Dictionary> d, std::optional<os::Error> e) {
        ++out.calls;
        out.value = std::move(d);
        out.error = std::move(e);
    });
    return out;
}

ArrayOutcome asArray(const std::optional<os::Data>& data) {
    ArrayOutcome out;
    ZCJSONUtility::createArrayFromDataCallback(data, [&](std::optional<os::Array> a, std::optional<os::Error> e) {
        ++out.calls;
        out.value = std::move(a);
        out.error = std::move(e);
    });
    return out;
}

}  // namespace

TEST(ZCJSONUtility, MatchingTopLevelIsHandedOver) {
    auto d = asDictionary(bytes(R"({"a":1,"n":null,"inner":{"list":[1]}})"));
    EXPECT_EQ(d.calls, 1);
    ASSERT_TRUE(d.value);
    EXPECT_FALSE(d.error);
    EXPECT_EQ(d.value->get("a"), os::Value(1));
    EXPECT_TRUE(d.value->contains("n"));  // null kept apart from absent
    EXPECT_TRUE(d.value->get("n").isNull());
    // Nested containers can be changed in place.
    d.value->find("inner")->dictionary()->find("list")->array()->push_back(2);
    EXPECT_EQ(d.value->get("inner")["list"].array()->size(), 2u);

    auto a = asArray(bytes("[]"));
    EXPECT_EQ(a.calls, 1);
    ASSERT_TRUE(a.value);
    EXPECT_TRUE(a.value->empty());
    EXPECT_FALSE(a.error);
}

TEST(ZCJSONUtility, OtherTopLevelGivesNeitherValueNorError) {
    auto d = asDictionary(bytes("[1,2]"));
    EXPECT_EQ(d.calls, 1);
    EXPECT_FALSE(d.value);
    // The text itself was readable, so there is no error. Callers must test the value and not take
    // a missing error for success.
    EXPECT_FALSE(d.error);
    auto a = asArray(bytes(R"({"a":1})"));
    EXPECT_EQ(a.calls, 1);
    EXPECT_FALSE(a.value);
    EXPECT_FALSE(a.error);
}

TEST(ZCJSONUtility, UnreadableDataGivesTheReadersError) {
    // A bare number, string or null is an error here, unlike a container of the wrong kind.
    // Missing and empty data are errors as well.
    const std::vector<std::optional<os::Data>> inputs = {std::nullopt,     bytes(""),     bytes("42"),
                                                         bytes("\"text\""), bytes("null"), bytes(R"({"a":)"),
                                                         bytes("<html>")};
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        auto d = asDictionary(inputs[i]);
        auto a = asArray(inputs[i]);
        EXPECT_EQ(d.calls, 1) << i;
        EXPECT_FALSE(d.value) << i;
        ASSERT_TRUE(d.error) << i;
        EXPECT_EQ(d.error->domain, os::kJSONErrorDomain) << i;
        EXPECT_FALSE(a.value) << i;
        ASSERT_TRUE(a.error) << i;
        // The error must not depend on which kind of container was asked for.
        EXPECT_EQ(*a.error, *d.error) << i;
    }
}

TEST(ZCJSONUtility, WholeNumbersOfAReplyFitTheirTypeOrAreAbsent) {
    constexpr auto kMax = std::numeric_limits<std::int64_t>::max();
    constexpr auto kMin = std::numeric_limits<std::int64_t>::min();
    // The wide column is the int64 result and the narrow one int32. Fractions are cut toward zero
    // before the range is checked, so -2147483648.5 still fits int32 as -2147483648, while
    // 2147483648 fits only int64. Values out of range are absent, neither clamped nor wrapped, and
    // strings and booleans are not converted.
    struct Case {
        const char* json;
        std::optional<std::int64_t> wide;
        std::optional<std::int32_t> narrow;
    } cases[] = {
        {"5", 5, 5},
        {"-2.9", -2, -2},
        {"2.9e3", 2900, 2900},
        {"9223372036854775807", kMax, std::nullopt},
        {"-9223372036854775808", kMin, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt},  // above int64: read as a real, 2^63
        {"18446744073709551615", std::nullopt, std::nullopt},
        {"9.3e18", std::nullopt, std::nullopt},
        {"-9.3e18", std::nullopt, std::nullopt},
        {"1e300", std::nullopt, std::nullopt},
        {"-1e300", std::nullopt, std::nullopt},
        {"1.7976931348623157e308", std::nullopt, std::nullopt},
        {"2147483647", 2147483647, 2147483647},
        {"2147483648", 2147483648, std::nullopt},
        {"-2147483648.5", -2147483648, -2147483648},
        {"-2147483649", -2147483649, std::nullopt},
        {"\"42\"", std::nullopt, std::nullopt},
        {"true", std::nullopt, std::nullopt},
        {"null", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // The literal is wrapped in an array because a bare number at the top level is refused by
        // the reader.
        auto read = asArray(bytes(std::string("[") + c.json + "]"));
        ASSERT_TRUE(read.value);
        const os::Value& value = read.value->at(0);
        EXPECT_EQ(ZCJSONUtility::integerFromNumber(value), c.wide);
        EXPECT_EQ(ZCJSONUtility::integerFromNumber<std::int32_t>(value), c.narrow);
    }
    // No JSON text reads as NaN or an infinity, but other sources of numbers can.
    for (double d : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        // NaN compares false with both limits, so a check that only looks for values outside the
        // range would let it through.
        EXPECT_FALSE(ZCJSONUtility::integerFromNumber(os::Value(d)));
        EXPECT_FALSE(ZCJSONUtility::integerFromDouble<std::int32_t>(d));
    }
    EXPECT_FALSE(ZCJSONUtility::integerFromNumber(nullptr));
    EXPECT_FALSE(ZCJSONUtility::integerFromDouble(std::optional<double>()));

    // The first sum reaches the limit exactly, the next two would pass it and are held at the
    // limit. Operands of opposite sign cannot overflow, so the last gives the true sum, -1.
    EXPECT_EQ(ZCJSONUtility::saturatingAdd(kMax - 1, 1), kMax);
    EXPECT_EQ(ZCJSONUtility::saturatingAdd(kMax - 5, kMax - 7), kMax);
    EXPECT_EQ(ZCJSONUtility::saturatingAdd(kMin + 1, -2), kMin);
    EXPECT_EQ(ZCJSONUtility::saturatingAdd(kMax, kMin), -1);
}

TEST(ZCJSONUtility, ContentIsCompactForLargeDataWithTheSameErrors) {
    std::string large = "{\"styles\":[";
    while (large.size() < os::JSONContent::kCompactThreshold) large += R"({"id":7,"trim":"Base"},)";
    // The empty object follows the last comma, which keeps the large text valid.
    large += "{}]}";
    struct Case {
        std::optional<os::Data> data;
        bool ok;
        // Compared only when there is content, so its value does not matter in the failing cases.
        bool compact;
    } cases[] = {
        {bytes(large), true, true},
        {bytes(R"([1])"), true, false},
        {std::nullopt, false, false},
        {bytes(""), false, false},
        {bytes("7"), false, false},
        {bytes(large.substr(0, large.size() - 2)), false, false},
    };
    for (const auto& c : cases) {
        int calls = 0;
        ZCJSONUtility::createContentFromDataCallback(c.data, [&](std::optional<os::JSONContent> content,
                                                                 std::optional<os::Error> error) {
            ++calls;
            EXPECT_EQ(content.has_value(), c.ok);
            // With the check above, this demands exactly one of content and error. The large text
            // without its last two characters must give an error, not partial content.
            EXPECT_EQ(error.has_value(), !c.ok);
            if (content) {
                EXPECT_EQ(content->isCompact(), c.compact);
            }
            if (error) {
                EXPECT_EQ(error->domain, os::kJSONErrorDomain);
            }
        });
        EXPECT_EQ(calls, 1);
    }
}
