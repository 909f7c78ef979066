/*
 * Checks how version texts are split into numeric components and ordered by them, so that 4.10
 * comes after 4.9.
 */
#include "app/core/ZCVersion.h"

#include <gtest/gtest.h>

TEST(ZCVersionTest, ParsesComponentsAndDropsSnapshot) {
    // Removing "-SNAPSHOT" leaves "2.0.3b..x", which splits at the dots into 2, 0, 3b, an empty
    // part and x. Leading digits count, so 3b gives 3, and the last two parts give 0.
    auto v = ZCVersion::versionWithString("2.0-SNAPSHOT.3b..x");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->version(), "2.0.3b..x");
    EXPECT_EQ(v->versionComponents(), (std::vector<long long>{2, 0, 3, 0, 0}));
    EXPECT_FALSE(ZCVersion::versionWithString(std::nullopt));
    EXPECT_FALSE(ZCVersion::versionWithString(""));
}

TEST(ZCVersionTest, Orders) {
    struct Case {
        const char* a;
        const char* b;
        ZCComparisonResult expected;
    } cases[] = {
        {"4.10", "4.9", ZCComparisonResult::Descending},
        {"4.9", "4.10", ZCComparisonResult::Ascending},
        {"2.0-SNAPSHOT", "2.0", ZCComparisonResult::Same},
        {"1.2", "1.2.0", ZCComparisonResult::Ascending},
        {"1.2.0", "1.2", ZCComparisonResult::Descending},
        {"4.3", "4.3", ZCComparisonResult::Same},
        {"10", "9.9.9", ZCComparisonResult::Descending},
    };
    // The first differing component decides, so 10 beats 9.9.9. If one version runs out first, the
    // longer is greater, even when its extra part is 0.
    for (const auto& c : cases)
        EXPECT_EQ(ZCVersion::versionWithString(c.a)->compareToStringVersion(c.b), c.expected) << c.a << " " << c.b;
    // A missing or empty version to compare with orders below a real one.
    EXPECT_EQ(ZCVersion::versionWithString("1")->compare(nullptr), ZCComparisonResult::Descending);
    EXPECT_EQ(ZCVersion::versionWithString("1")->compareToStringVersion(""), ZCComparisonResult::Descending);
}
