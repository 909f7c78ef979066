// The overview's research screens as the launched application installs them: each scene is its
// own screen, not a placeholder, the owner-review list reaches its detail scene, and the tablet's
// rating-view nibs are there.
#include <gtest/gtest.h>

#include "LaunchTestSupport.h"
#include "app/reviews/safety/ZVIIHSRatingView.h"
#include "app/reviews/safety/ZVNHTSARatingView.h"
#include "app/reviews/safety/ZVSafetyRatingViewController.h"
#include "app/reviews/screens/ZVConsumerReviewDetailViewController.h"
#include "app/reviews/screens/ZVConsumerReviewsViewController.h"
#include "app/reviews/screens/ZVEditorialReviewController.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"

namespace {

// Launches the app in the headless host, lets the launch gate pass, then instantiates each of four
// "iPhone_Flexible" scenes twice, first to rule out the placeholder and then to check its concrete
// class. Two nibs are checked by instantiating their view. The launch comes first, so that the
// storyboard and nib lookups see what the application has installed.
class ResearchLaunchTest : public LaunchTest {};

TEST_F(ResearchLaunchTest, EveryResearchSceneIsItsScreen) {
    auto host = launch();
    // The clock goes 0.01 s past the gate's delay, so work due at exactly kGateDelay is already
    // due when the loop is drained.
    os::testing::advance(ZVAppDelegate::kGateDelay + 0.01);
    host->runUntilIdle();
    auto board = os::Storyboard::named("iPhone_Flexible");
    ASSERT_TRUE(board);
    // This loop only rules the placeholder out; the casts after it prove which class each
    // identifier gives.
    for (const char* scene : {"EditorialReviewController", "ConsumerReviewsViewController", "SafetyRatingViewController",
                              "ConsumerReviewDetailViewController"})
        EXPECT_FALSE(os::cast<ZVPlaceholderViewController>(board->instantiateViewControllerWithIdentifier(scene))) << scene;
    EXPECT_TRUE(os::cast<ZVEditorialReviewController>(board->instantiateViewControllerWithIdentifier("EditorialReviewController")));
    EXPECT_TRUE(os::cast<ZVConsumerReviewsViewController>(board->instantiateViewControllerWithIdentifier("ConsumerReviewsViewController")));
    EXPECT_TRUE(os::cast<ZVSafetyRatingViewController>(board->instantiateViewControllerWithIdentifier("SafetyRatingViewController")));
    EXPECT_TRUE(os::cast<ZVConsumerReviewDetailViewController>(
        board->instantiateViewControllerWithIdentifier("ConsumerReviewDetailViewController")));
    // The nib names start with ZH but the views with ZV, so the two cannot be derived from each
    // other.
    EXPECT_TRUE(os::Nib::nibWithName("ZHNHTSARatingView")->instantiateFirst<ZVNHTSARatingView>());
    EXPECT_TRUE(os::Nib::nibWithName("ZHIIHSRatingView")->instantiateFirst<ZVIIHSRatingView>());
}

}  // namespace
