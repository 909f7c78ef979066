// The dealer scenes as the launched application has them: each is its own screen, not the
// placeholder, and the drawer's dealer entry opens the dealer search; the phone assembly's
// dealer page component is the older dealer page.
#include <gtest/gtest.h>

#include "LaunchTestSupport.h"
#include "app/dealers/old/ZVDealerDetailViewController_old.h"
#include "app/dealers/screens/ZVDealerDetailViewController.h"
#include "app/dealers/screens/ZVDealerListViewController.h"
#include "app/dealers/screens/ZVDealerReviewsViewController.h"
#include "app/dealers/screens/ZVDealerSearchViewController.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "os/ui/Storyboard.h"

namespace {

class DealersLaunchTest : public LaunchTest {};

TEST_F(DealersLaunchTest, EachDealerSceneIsItsScreen) {
    auto host = launch();
    os::testing::advance(ZVAppDelegate::kGateDelay + 0.01);
    host->runUntilIdle();
    os::testing::waitForIdle();
    host->runUntilIdle();
    auto storyboard = os::Storyboard::named("iPhone_Flexible");
    ASSERT_TRUE(storyboard);
    auto search = std::dynamic_pointer_cast<ZVDealerSearchViewController>(
        storyboard->instantiateViewControllerWithIdentifier("DealerSearch"));
    ASSERT_TRUE(search);
    EXPECT_EQ(search->title(), "Dealer Search");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVDealerListViewController>(
        storyboard->instantiateViewControllerWithIdentifier("DealerListViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVDealerDetailViewController>(
        storyboard->instantiateViewControllerWithIdentifier("DealerDetailViewController")));
    EXPECT_TRUE(std::dynamic_pointer_cast<ZVDealerReviewsViewController>(
        storyboard->instantiateViewControllerWithIdentifier("DealerReviewsViewController")));
}

TEST_F(DealersLaunchTest, ThePhonesDealerDetailComponentIsTheOlderDealerPage) {
    auto host = launch();
    os::testing::advance(ZVAppDelegate::kGateDelay + 0.01);
    host->runUntilIdle();
    auto factory = ZCComponentFactory::defaultFactory();
    ASSERT_TRUE(factory);
    auto page = factory->componentForKey<ZVDealerDetailViewController_old>("dealerDetailController");
    ASSERT_TRUE(page);
    // A second request makes a new page.
    EXPECT_NE(factory->componentForKey<ZVDealerDetailViewController_old>("dealerDetailController"), page);
}

}  // namespace
