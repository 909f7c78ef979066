#include "kits/social/SocialKit.h"

#include <gtest/gtest.h>

namespace {

using os::kit::SocialKit;

TEST(SocialKit, HooksAnswerAsScriptedAndAreRecorded) {
    auto kit = SocialKit::sharedInstance();
    EXPECT_TRUE(kit->didFinishLaunching({}));
    EXPECT_FALSE(kit->openURL("zemvale://SavedInventory", "com.example.mail", nullptr));
    kit->setOpenURLResult(true);
    kit->setLaunchResult(false);
    EXPECT_TRUE(kit->openURL("social123://authorize", std::nullopt, "note"));
    EXPECT_FALSE(kit->didFinishLaunching(os::Dictionary{{"url", "zemvale://x"}}));
    kit->recordActivation();
    kit->recordActivation();

    EXPECT_EQ(kit->launches().size(), 2u);
    auto urls = kit->openedURLs();
    ASSERT_EQ(urls.size(), 2u);
    EXPECT_EQ(urls[0].sourceApplication, "com.example.mail");
    EXPECT_FALSE(urls[0].result);
    EXPECT_TRUE(urls[1].result);
    EXPECT_EQ(kit->activations(), 2);

    auto queued = kit->queuedEvents();
    ASSERT_EQ(queued.size(), 6u);
    EXPECT_EQ(queued[1]["url"].stringValue(), "zemvale://SavedInventory");
    EXPECT_EQ(queued[5]["event"].stringValue(), "activation");
}

}  // namespace
