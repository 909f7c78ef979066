#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "os/json/CompactDocument.h"
#include "os/json/JSONContent.h"
#include "os/json/JSONError.h"
#include "tests/os/json/TypedEqual.h"

using os::CompactDocument;
using os::JSONContent;
using os::Value;
using os::testing_json::typedEqual;

namespace {

CompactDocument compactRead(std::string_view text) {
    auto r = CompactDocument::read(text);
    EXPECT_TRUE(r.ok()) << text;
    if (!r) std::abort();
    return std::move(r).value();
}

TEST(CompactDocument, NodesReadAsValueAccessorsDo) {
    const CompactDocument doc = compactRead(
        R"({"name":"Vela","id":7,"price":12.5,"new":true,"gone":null,"years":[2024,"2023",[1]],"big":18446744073709551615})");
    const auto root = doc.root();
    ASSERT_TRUE(root.isDictionary());
    EXPECT_EQ(root.size(), 7u);
    EXPECT_EQ(root["name"].text(), std::optional<std::string_view>("Vela"));
    EXPECT_EQ(root["id"].integer(), 7);
    EXPECT_EQ(root["id"].number(), 7.0);
    EXPECT_EQ(root["id"].real(), std::nullopt);
    EXPECT_EQ(root["price"].real(), 12.5);
    EXPECT_EQ(root["price"].integer(), std::nullopt);
    EXPECT_EQ(root["new"].boolean(), true);
    EXPECT_FALSE(root["new"].isNumber());
    EXPECT_TRUE(root["big"].isReal());
    // A present null is found; an absent key is not.
    ASSERT_TRUE(root.find("gone"));
    EXPECT_TRUE(root.find("gone")->isNull());
    EXPECT_FALSE(root.find("missing"));
    EXPECT_TRUE(root["missing"].isNull());
    EXPECT_EQ(root.keyAt(2), "price");
    EXPECT_EQ(root.valueAt(2).real(), 12.5);
    EXPECT_EQ(root.keyAt(7), "");
    EXPECT_TRUE(root.valueAt(7).isNull());

    const auto years = root["years"];
    ASSERT_TRUE(years.isArray());
    std::vector<std::string> seen;
    for (auto element : years.elements()) seen.push_back(element.stringValue());
    EXPECT_EQ(seen, (std::vector<std::string>{"2024", "2023", Value(os::Array{1}).stringValue()}));
    EXPECT_TRUE(years.at(3).isNull());
    EXPECT_TRUE(root.at(0).isNull());  // no array
    EXPECT_EQ(root["name"].elements().size(), 0u);
    EXPECT_FALSE(years.find("x"));
    // Conversions follow Value's rules: texts by their leading number, containers as zero.
    EXPECT_EQ(years.at(1).intValue(), 2023);
    EXPECT_EQ(years.at(2).integerValue(), 0);
    EXPECT_EQ(root["price"].intValue(), 12);
    EXPECT_EQ(root["new"].doubleValue(), 1.0);
    EXPECT_FALSE(root["gone"].boolValue());
    EXPECT_TRUE(typedEqual(years.toValue(), Value(os::Array{2024, "2023", os::Array{1}})));
}

TEST(CompactDocument, NodesStayValidWhenTheDocumentMoves) {
    CompactDocument first = compactRead(R"({"styles":[{"trim":"Base"},{"trim":"Sport"}]})");
    const auto sport = first.root()["styles"].at(1);
    CompactDocument moved = std::move(first);
    EXPECT_EQ(sport["trim"].text(), std::optional<std::string_view>("Sport"));
    EXPECT_EQ(moved.root()["styles"].size(), 2u);
    // Reading another text on the same thread leaves the first document whole.
    const CompactDocument other = compactRead(R"(["other"])");
    EXPECT_EQ(sport["trim"].text(), std::optional<std::string_view>("Sport"));
    EXPECT_EQ(other.root().at(0).text(), std::optional<std::string_view>("other"));
}

// Large documents hand their buffers on to the next large read: the later document reads its own
// content in full (never the earlier one's), a document still alive keeps its own buffers, and a
// memory warning frees what is kept.
TEST(CompactDocument, LargeDocumentsPassTheirBuffersOnWhole) {
    auto large = [](const std::string& word, int n) {
        std::string t = "[";
        for (int i = 0; i < n; ++i) t += (i ? ",\"" : "\"") + word + std::to_string(i) + "\"";
        return t + "]";
    };
    const int n = 400000;  // past the size kept: more than 4 MB of nodes and of texts
    const char* firstTexts = nullptr;
    {
        const CompactDocument first = compactRead(large("alpha-", n));
        firstTexts = first.root().at(0).text()->data();
    }
    const CompactDocument second = compactRead(large("beta--", n));
    ASSERT_EQ(second.root().size(), static_cast<std::size_t>(n));
    EXPECT_EQ(second.root().at(0).text(), std::optional<std::string_view>("beta--0"));
    EXPECT_EQ(second.root().at(n - 1).text(), std::optional<std::string_view>("beta--" + std::to_string(n - 1)));
    EXPECT_EQ(second.root().at(0).text()->data(), firstTexts);  // the first one's texts buffer, reused
    const CompactDocument third = compactRead(large("gamma-", n));  // nothing kept while the second lives
    EXPECT_NE(third.root().at(0).text()->data(), second.root().at(0).text()->data());
    EXPECT_EQ(second.root().at(7).text(), std::optional<std::string_view>("beta--7"));
    EXPECT_EQ(third.root().at(7).text(), std::optional<std::string_view>("gamma-7"));
    os::JSONReader::releaseBuffers();
    EXPECT_TRUE(typedEqual(compactRead(R"([1,"x"])").toValue(), os::JSONReader::read(R"([1,"x"])").value()));
}

TEST(CompactDocument, LargeObjectsWithDuplicatesKeepFirstPosition) {
    // Past the linear check: an index decides, and the node left behind by a replaced container
    // is not reachable.
    std::string text = "{";
    for (int i = 0; i < 40; ++i) text += "\"k" + std::to_string(i) + "\":[" + std::to_string(i) + "],";
    text += "\"k3\":{\"x\":\"last\"},\"k0\":null}";
    const CompactDocument doc = compactRead(text);
    const auto root = doc.root();
    ASSERT_EQ(root.size(), 40u);
    EXPECT_EQ(root.keyAt(3), "k3");
    EXPECT_EQ(root["k3"]["x"].text(), std::optional<std::string_view>("last"));
    EXPECT_TRUE(root.find("k0")->isNull());
    EXPECT_EQ(root.keyAt(39), "k39");
    EXPECT_TRUE(typedEqual(doc.toValue(), os::JSONReader::read(text).value()));
}

TEST(JSONContent, LargeTextsReadCompactSmallOnesAsValue) {
    const std::string small = R"([{"id":1}])";
    std::string large = "[";
    while (large.size() < JSONContent::kCompactThreshold) large += R"({"id":1,"name":"Vela Touring"},)";
    large += "{}]";

    auto a = JSONContent::read(small);
    ASSERT_TRUE(a.ok());
    EXPECT_FALSE(a.value().isCompact());
    auto b = JSONContent::read(large);
    ASSERT_TRUE(b.ok());
    EXPECT_TRUE(b.value().isCompact());
    EXPECT_TRUE(b.value().isArray());
    EXPECT_EQ(b.value().size(), os::JSONReader::read(large).value().array()->size());

    // A reader written once over both kinds sees the same thing.
    auto firstId = [](const auto& root) { return root.at(0)["id"].integerValue(); };
    const auto valueFirstId = [](const Value& root) { return (*root.array())[0]["id"].integerValue(); };
    EXPECT_EQ(a.value().visit([&](const auto& root) {
        if constexpr (std::is_same_v<std::decay_t<decltype(root)>, Value>) return valueFirstId(root);
        else return firstId(root);
    }), 1);
    EXPECT_EQ(b.value().visit([&](const auto& root) {
        if constexpr (std::is_same_v<std::decay_t<decltype(root)>, Value>) return valueFirstId(root);
        else return firstId(root);
    }), 1);
    EXPECT_TRUE(typedEqual(std::move(b).value().toValue(), os::JSONReader::read(large).value()));

    // Errors are the reader's, whichever kind was chosen.
    const std::string broken = large.substr(0, large.size() - 1);
    auto c = JSONContent::read(broken);
    ASSERT_FALSE(c.ok());
    EXPECT_EQ(c.error().code, static_cast<long>(os::JSONErrorCode::Truncated));
}

}  // namespace
