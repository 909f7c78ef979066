/*
 * Checks which A/B tests the service registers, which recipe they start with and how a recipe is
 * looked up. Every service here gets fresh in-memory defaults and an explicit session count, so a
 * bucket flag stored by one case cannot reach another.
 */
#include "app/shell/abtests/ZCABTestingService.h"

#include <gtest/gtest.h>

#include "app/shell/abtests/ABTestConstants.h"
#include "os/storage/UserDefaults.h"

namespace {

// Names come out in the container's own order, which the expected lists follow: ad_free,
// in_app_msg_campaign, price_unlock.
std::vector<std::string> campaigns(const ZCABTestingService& service) {
    std::vector<std::string> out;
    for (const auto& [name, test] : service.abTests()) out.push_back(name);
    return out;
}

}  // namespace

TEST(ZCABTestingServiceTest, RegistersTheAdFreeTestByFlagOrSessionCount) {
    struct Case {
        std::optional<bool> flag;
        std::int64_t sessionCount;
        bool adFree;
    };
    // Without a flag the session count decides: 3 still registers ad_free, 4 does not. A stored
    // true wins even at 50 sessions.
    const Case cases[] = {{std::nullopt, 0, true}, {std::nullopt, 3, true}, {std::nullopt, 4, false},
                          {false, 4, false},       {true, 50, true}};
    for (const auto& c : cases) {
        auto defaults = os::UserDefaults::inMemory();
        if (c.flag) defaults->setBoolForKey(*c.flag, "AdFreeUserBucket");
        ZCABTestingService service(defaults, c.sessionCount);
        std::vector<std::string> expected{"in_app_msg_campaign", "price_unlock"};
        if (c.adFree) expected.insert(expected.begin(), "ad_free");
        EXPECT_EQ(campaigns(service), expected) << c.sessionCount;
        // The constructor stores its decision: a key that was unset at count 0 reads true
        // afterwards.
        EXPECT_EQ(defaults->boolForKey("AdFreeUserBucket"), c.adFree) << c.sessionCount;
    }
}

TEST(ZCABTestingServiceTest, TestsStartAtControlWithControlHeadingTheirRecipes) {
    ZCABTestingService service(os::UserDefaults::inMemory(), 0);
    auto tests = service.abTests();
    EXPECT_EQ(tests.at("price_unlock")->recipes(), (std::vector<std::string>{"Control", "placebo", "new_price_unlock"}));
    EXPECT_EQ(tests.at("ad_free")->recipes(), (std::vector<std::string>{"Control", "ad_free", "more_ads"}));
    EXPECT_EQ(tests.at("in_app_msg_campaign")->recipes(), (std::vector<std::string>{"Control", "in_app_message"}));
    for (const auto& [name, test] : tests) EXPECT_EQ(test->assignedRecipe(), "Control") << name;
}

TEST(ZCABTestingServiceTest, AbTestRecipeIsExactAndNeedsARegisteredTest) {
    // Four sessions and no flag leave ad_free out, so neither of its recipes matches below, not
    // even Control.
    ZCABTestingService service(os::UserDefaults::inMemory(), 4);
    EXPECT_TRUE(service.abTestRecipe(ABTestConstants::CampaignPriceUnlock, ABTestConstants::Control));
    EXPECT_FALSE(service.abTestRecipe("Price_unlock", ABTestConstants::Control));
    EXPECT_FALSE(service.abTestRecipe(ABTestConstants::CampaignAdFree, ABTestConstants::Control));  // not registered
    EXPECT_FALSE(service.abTestRecipe(ABTestConstants::CampaignAdFree, ABTestConstants::AdFreeRecipeAdFree));

    // The map hands out the service's own test object, so this assignment changes what
    // abTestRecipe answers.
    service.abTests().at("price_unlock")->setAssignedRecipe(ABTestConstants::PriceUnlockRecipeB);
    EXPECT_TRUE(service.abTestRecipe("price_unlock", "new_price_unlock"));
    EXPECT_FALSE(service.abTestRecipe("price_unlock", "Control"));
}
