#include "app/core/ZCJSONUtility.h"

#include <gtest/gtest.h>

#include "os/json/JSONError.h"

namespace {

os::Data bytes(const std::string& s) { return os::Data(s.begin(), s.end()); }

struct DictionaryOutcome {
    int calls = 0;
    std::optional<os::Dictionary> value;
    std::optional<os::Error> error;
};
struct ArrayOutcome {
    int calls = 0;
    std::optional<os::Array> value;
    std::optional<os::Error> error;
};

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
    EXPECT_FALSE(d.error);
    auto a = asArray(bytes(R"({"a":1})"));
    EXPECT_EQ(a.calls, 1);
    EXPECT_FALSE(a.value);
    EXPECT_FALSE(a.error);
}

TEST(ZCJSONUtility, UnreadableDataGivesTheReadersError) {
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
        EXPECT_EQ(*a.error, *d.error) << i;
    }
}
