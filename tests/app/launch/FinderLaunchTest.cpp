// The tablet finder as the launched application installs it: the finder and recently viewed
// sections are their screens, the tray's scenes are registered, and the tablet root hands a
// finder result to the tray and closes an open style through ZVShellFinder.
#include <gtest/gtest.h>

#include "LaunchTestSupport.h"
#include "app/core/ZVServices.h"
#include "app/finder/ZHFinderController.h"
#include "app/finder/model/ZHFinderResult.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/grid/ZHRecentController.h"
#include "app/shell/roots/ZHHomeController.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/shell/services/ZVShellFinder.h"
#include "os/device/LocationDriver.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

namespace {

class FinderLaunchTest : public LaunchTest {
protected:
    void pass(os::HeadlessHost& host, int rounds = 6) {
        for (int i = 0; i < rounds; ++i) {
            os::testing::advance(1);
            host.runUntilIdle();
            os::testing::waitForIdle();
        }
    }
};

TEST_F(FinderLaunchTest, TheSectionsAreTheirScreensAndTheRootHandsOverThroughTheService) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    auto host = launch({.device = "tablet"});
    ASSERT_TRUE(gateOpened);
    pass(*host);
    auto board = os::Storyboard::named("iPad");
    ASSERT_TRUE(board);
    for (const char* scene : {"Finder", "Recent", "Facets", "MakeDrawer", "TypeDrawer", "FeaturesDrawer", "PriceDrawer",
                              "YearDrawer", "Sort", "FinderBreadcrumbs"})
        EXPECT_FALSE(os::cast<ZVPlaceholderViewController>(board->instantiateViewControllerWithIdentifier(scene))) << scene;
    EXPECT_TRUE(os::cast<ZHRecentController>(board->instantiateViewControllerWithIdentifier("Recent")));
    for (const char* nib : {"ZHStyleGridTile", "ZHClusterTile", "ZHBreadcrumb"}) EXPECT_TRUE(os::Nib::hasNib(nib)) << nib;

    auto home = std::dynamic_pointer_cast<ZHHomeController>(host->keyWindow()->rootViewController());
    ASSERT_TRUE(home);
    auto section = home->controllerForIndexInitNew(0, false);
    auto finder = std::dynamic_pointer_cast<ZHFinderController>(section);
    ASSERT_TRUE(finder);
    auto service = zvService<ZVShellFinder>();
    ASSERT_TRUE(service);
    pass(*host);
    ASSERT_TRUE(finder->facetsController());
    EXPECT_GE(finder->styles().size(), 60u);

    // A recent finder search reopened: the tray takes it and queries it.
    auto result = os::make<ZHFinderResult>(ZHFacetList{ZHFacet::newCarOnlyFacet(), ZHFacet::initWithFacetTypeName(ZHFacetTypeMake, "Kelmont")});
    server.clearRequests();
    service->setFinderResult(section, result);
    pass(*host);
    EXPECT_FALSE(server.requestsTo("/mobilerest/mobile-rest-model/stylesandfacets").empty());
    ASSERT_FALSE(finder->styles().empty());
    for (const auto& s : finder->styles()) EXPECT_EQ(s->makeName(), std::optional<std::string>("Kelmont"));

    // Nothing open: nothing to dismiss; an open style is closed.
    EXPECT_FALSE(service->dismissStyleDetail(section));
    finder->presentStyleFromRectAnimated(finder->styles()[0], os::Rect(0, 0, 100, 100), false);
    pass(*host, 1);
    ASSERT_TRUE(finder->styleController());
    EXPECT_TRUE(service->dismissStyleDetail(section));
    pass(*host, 2);
    EXPECT_FALSE(finder->styleController());
}

}  // namespace
