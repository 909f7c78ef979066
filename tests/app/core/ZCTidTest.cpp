#include "app/core/ZCTid.h"

#include <gtest/gtest.h>

namespace {

struct TidCase {
    ZCTid::Text module, type, uniqueId, displayName;
    std::string expected;
};

class ZCTidTextForm : public ::testing::TestWithParam<TidCase> {};

TEST_P(ZCTidTextForm, JoinsCleansAndEscapes) {
    const auto& c = GetParam();
    auto tid = ZCTid::tidWithModuleTypeUniqueIdDisplayName(c.module, c.type, c.uniqueId, c.displayName);
    EXPECT_EQ(tid->toString(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZCTidTextForm,
    ::testing::Values(
        // The unique id keeps its blank (then escaped); the display name's blank became "_".
        TidCase{"home", "button", "Used Cars", "Used Cars", "home.button.Used%20Cars.Used_Cars"},
        TidCase{"home", "button", "A&B", "x", "home.button.AB.x"},
        TidCase{std::nullopt, "button", "id", "Name", "(null).button.id.Name"},
        // Line feeds are dropped; other controls and non-ASCII letters become UTF-8 escapes.
        TidCase{"a\nb", "t\r", "Citro\xC3\xABn", "n", "ab.t%0D.Citro%C3%ABn.n"},
        // URL punctuation stays, characters a URL may not hold are escaped.
        TidCase{"p/q?r=s#t:u", "b", "50%", "\"<>\\^`{}|",
                "p/q?r=s#t:u.b.50%25.%22%3C%3E%5C%5E%60%7B%7D%7C"}));

TEST(ZCTid, DisplayNameRewrittenOnceAtCreationAndModuleTypeSettable) {
    ZCTid tid("home", "button", "Used Cars", "New  Cars ");
    EXPECT_EQ(tid.displayName(), "New__Cars_");
    EXPECT_EQ(tid.uniqueId(), "Used Cars");
    tid.setModule("search");
    tid.setType(std::nullopt);
    EXPECT_EQ(tid.toString(), "search.(null).Used%20Cars.New__Cars_");
}

}  // namespace
