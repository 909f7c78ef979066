// The tablet style detail as the launched application installs it: "Style" of "iPad_StyleDetail"
// takes a style through its holder interface, loads it from the fixture back end and pages its
// ten research pages.
#include <gtest/gtest.h>

#include "LaunchTestSupport.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/ZHStyleHolder.h"
#include "app/research/detail/ZHPageTile.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/research/detail/ZHStylePageController.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

namespace {

class StyleDetailLaunchTest : public LaunchTest {
protected:
    os::Ref<ZHStyle> fixtureStyle() {
        os::Ref<ZHFinderResult> result;
        ZHFinderRepository::sharedInstance()->finderResultWithSelectedFacetsCompletion(
            {}, [&](os::Ref<ZHFinderResult> r, std::optional<os::Error>) { result = r; });
        os::testing::waitForIdle();
        return result && !result->styles().empty() ? result->styles()[0] : nullptr;
    }
};

TEST_F(StyleDetailLaunchTest, TheInstalledStyleSceneShowsAFixtureStyle) {
    auto host = launch({.device = "tablet"});
    ASSERT_TRUE(gateOpened);
    ZVSceneRegistry::registerPlaceholderScenes();  // as the first storyboard the shell takes does
    auto board = os::Storyboard::named("iPad_StyleDetail");
    ASSERT_TRUE(board);
    for (const auto& title : ZHStyleController::pageTitles())
        EXPECT_TRUE(os::cast<ZHStylePageController>(board->instantiateViewControllerWithIdentifier(title))) << title;
    EXPECT_FALSE(os::cast<ZVPlaceholderViewController>(board->instantiateViewControllerWithIdentifier("YearTrim")));

    auto controller = board->instantiateViewControllerWithIdentifier("Style");
    auto holder = std::dynamic_pointer_cast<ZHStyleHolder>(controller);
    ASSERT_TRUE(holder);
    auto style = fixtureStyle();
    ASSERT_TRUE(style);
    holder->setStyle(style);

    auto root = host->keyWindow()->rootViewController();
    root->addChildViewController(controller);
    controller->view()->setFrame(root->view()->bounds());
    root->view()->addSubview(controller->view());
    controller->didMoveToParentViewController(root.get());
    for (int i = 0; i < 5; ++i) {
        os::testing::waitForIdle();
        host->runUntilIdle();
    }
    auto screen = os::cast<ZHStyleController>(controller);
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->loaded());
    EXPECT_EQ(screen->page(), 1);  // the overview sub-navigation opens on "Incentives"
    EXPECT_EQ(screen->pageSegments()->selectedSegmentIndex(), 1);
    EXPECT_EQ(screen->carousel()->count(), 10);
    auto pages = screen->visiblePages();
    ASSERT_FALSE(pages.empty());
    EXPECT_FALSE(screen->activitySpinner()->animating());
}

}  // namespace
