/*
 * Checks bars, an activity view, a tooltip balloon and a web screen at the level where each shows
 * its behaviour. Shapes are tested as paths, drawing order as operations recorded by a context,
 * and final looks as pixels of a rendered image. Views that depend on layout or on appearing are
 * placed in a visible window first; the others are built bare. The web screen is watched through a
 * delegate that notes each request and refuses it, so no page is loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/widgets/activity/ZCActivityView.h"
#include "app/widgets/views/ZCBalloonToolTipView.h"
#include "app/widgets/bars/ZCFlatBackButton.h"
#include "app/widgets/bars/ZCNavigationBar.h"
#include "app/widgets/bars/ZCSearchBar.h"
#include "app/widgets/screens/ZVWebViewController.h"
#include "os/base/Exception.h"
#include "os/gfx/Context.h"
#include "os/testing/Testing.h"
#include "os/ui/Button.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Renderer.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TextField.h"
#include "os/ui/WebViewDelegate.h"
#include "os/ui/Window.h"

namespace {

// For a 60 by 30 button the tip is at (0, 15), half the height, and the upper slanted edge runs
// from there to (15, 0). Points on that edge satisfy x + y = 15, so (2, 3), with a sum of 5, is
// outside.
TEST(BarsTest, BackArrowHasItsTipAtTheLeftAndStraightEdgesBetweenTheCorners) {
    auto path = ZCFlatBackButton::backArrowPath({60, 30});
    EXPECT_EQ(path.elements().front().points[0], (os::Point{15, 0}));
    EXPECT_TRUE(path.contains({30, 1}));
    EXPECT_TRUE(path.contains({54, 15}));
    EXPECT_TRUE(path.contains({3, 15}));
    EXPECT_FALSE(path.contains({2, 3}));    // beside the tip
    EXPECT_FALSE(path.contains({59.5, 0.5}));  // the rounded corner
    bool tip = false;
    // Looks for a straight segment ending exactly on the tip, which shows that it is sharp;
    // contains() could not tell a sharp tip from a slightly rounded one.
    for (const auto& e : path.elements())
        if (e.type == os::Path::ElementType::LineTo && e.points[0] == os::Point{0, 15}) tip = true;
    EXPECT_TRUE(tip);

    auto button = os::make<ZCFlatBackButton>(os::Rect(0, 0, 60, 30));
    // The background colour has to be set before awakeFromNib, which takes it over as the fill
    // colour.
    button->setBackgroundColor(os::Color::red());
    button->awakeFromNib();
    EXPECT_EQ(button->fillColor(), os::Color::red());
    auto image = os::Renderer::imageOfView(*button, 1);
    EXPECT_TRUE(image->pixelAt(30, 15).isClose(os::Color::red()));
    // Transparent beside the tip: the colour now fills the arrow only and no longer the whole
    // rectangle.
    EXPECT_EQ(image->pixelAt(1, 2).a(), 0);
}

TEST(BarsTest, NavigationBarWithoutItsPictureShowsOnlyTheRule) {
    auto bar = os::make<ZCNavigationBar>(os::Rect(0, 0, 320, 44));
    bar->setBackgroundImageName("no-such-picture");
    os::Context context({320, 44});
    // Recording keeps a list of drawing operations, so order and count can be checked without
    // reading pixels.
    context.setRecording(true);
    bar->drawRect(context, bar->bounds());
    // An assertion rather than an expectation, because the next lines index the first operation.
    ASSERT_EQ(context.operations().size(), 1u);
    EXPECT_EQ(context.operations()[0].kind, os::DrawOperation::Kind::Stroke);
    EXPECT_EQ(context.operations()[0].lineWidth, 2.0);
    bar->setBackgroundImageName("search-background.png");
    // Without clearing, the operations of the first drawing would be counted again.
    context.clearOperations();
    bar->drawRect(context, bar->bounds());
    EXPECT_EQ(std::count_if(context.operations().begin(), context.operations().end(),
                            [](const auto& op) { return op.kind == os::DrawOperation::Kind::Image; }),
              40);  // an 8-point picture tiled across 320 points
    // The rule is stroked last, so it lies on top of the tiles.
    EXPECT_EQ(context.operations().back().kind, os::DrawOperation::Kind::Stroke);
    // With the black style the bar draws nothing of its own, neither tiles nor rule, though the
    // picture is still set.
    bar->setBarStyle(os::BarStyle::Black);
    context.clearOperations();
    bar->drawRect(context, bar->bounds());
    EXPECT_TRUE(context.operations().empty());
}

TEST(BarsTest, SearchBarHidesItsBackgroundAndScopeAndKeepsCancelEnabled) {
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto bar = os::make<ZCSearchBar>(os::Rect(0, 0, 320, 88));
    bar->setShowsCancelButton(true);
    bar->setScopeButtonTitles({"New", "Used"});
    bar->setShowsScopeBar(true);
    window->addSubview(bar);
    // Disabled by hand so that the layout pass below has something to undo.
    bar->cancelButton()->setEnabled(false);
    // Requests a layout so that layoutIfNeeded has one to carry out.
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_TRUE(bar->cancelButton()->isEnabled());
    for (const auto& sub : bar->subviews()) {
        if (sub->className() == "UISearchBarBackground") { EXPECT_TRUE(sub->isHidden()); }
        if (std::dynamic_pointer_cast<os::SegmentedControl>(sub)) { EXPECT_TRUE(sub->isHidden()); }
    }
}

TEST(BarsTest, ActivityViewShowsAndHidesWithItsIndicator) {
    auto view = os::make<ZCActivityView>(os::Rect(0, 0, 100, 80));
    // Hiding must also work before the view has ever been shown.
    view->showActivity(false);
    EXPECT_TRUE(view->isHidden());
    view->showActivity(true);
    // Shown twice on purpose: the subview count below must stay at one, so a repeated call may not
    // add a second indicator.
    view->showActivity(true);
    EXPECT_FALSE(view->isHidden());
    EXPECT_TRUE(view->activityIndicator()->isAnimating());
    // The middle of the 100 by 80 view.
    EXPECT_EQ(view->activityIndicator()->center(), (os::Point{50, 40}));
    EXPECT_EQ(view->subviews().size(), 1u);
    view->showActivity(false);
    EXPECT_TRUE(view->isHidden());
    EXPECT_FALSE(view->activityIndicator()->isAnimating());
}

TEST(TooltipTest, BalloonKeepsItsSizeAndLabelInset) {
    // Asks for 50 by 50 and gets 210 by 210: the origin is kept, the size is the balloon's own.
    // The label frame is in the balloon's coordinates, so it does not move with the origin.
    auto balloon = os::make<ZCBalloonToolTipView>(os::Rect(10, 20, 50, 50));
    EXPECT_EQ(balloon->frame(), os::Rect(10, 20, 210, 210));
    EXPECT_EQ(balloon->toolTipLabel()->frame(), os::Rect(30, 30, 150, 150));
    EXPECT_EQ(balloon->toolTipLabel()->superview(), balloon);
    // Zero lines means no limit, so long tips wrap.
    EXPECT_EQ(balloon->toolTipLabel()->numberOfLines(), 0);
    // The shape reaches 204 across and 203.58 down, which fits inside the fixed 210 square.
    auto box = ZCBalloonToolTipView::balloonPath().boundingBox();
    EXPECT_NEAR(box.maxY(), 203.58, 1e-9);
    EXPECT_NEAR(box.maxX(), 204, 1e-9);

    auto image = os::Renderer::imageOfView(*balloon, 1);
    const auto blue = os::Color::withRGBA(0.076, 0.615, 0.92, 1);
    EXPECT_TRUE(image->pixelAt(100, 20).isClose(blue, 2.0 / 255));
    // This point is less than three points above the lowest edge of the path, so the wider
    // tolerance leaves room for blending with the transparent surroundings.
    EXPECT_TRUE(image->pixelAt(98, 201).isClose(blue, 0.2));  // the tail
    EXPECT_EQ(image->pixelAt(2, 2).a(), 0);
    balloon->setAncorLocation(ZCBalloonToolTipView::AncorLocations::Location3);
    balloon->setAncorPoint({50, 50});
    // A second rendering shows that the new location and anchor point leave the colour of the body
    // as it was.
    auto again = os::Renderer::imageOfView(*balloon, 1);
    EXPECT_EQ(again->pixelAt(100, 20), image->pixelAt(100, 20));

    // Written out instead of using a throw macro so that the reason text can be checked;
    // ADD_FAILURE runs only if nothing is thrown.
    try {
        ZCBalloonToolTipView::initWithCoder();
        ADD_FAILURE();
    } catch (const os::Exception& e) {
        EXPECT_EQ(e.reason(), "init(coder:) has not been implemented");
    }
}

// Notes the address of each request, or an empty string for a request without one, and returns
// false so that the load stops there.
struct LoadCounter : os::WebViewDelegate {
    std::vector<std::string> urls;
    bool webViewShouldStartLoadWithRequest(os::WebView&, const os::URLRequest& request, os::WebViewNavigationType) override {
        urls.push_back(request.url() ? request.url()->absoluteString() : "");
        return false;
    }
};

TEST(TooltipTest, WebScreenLoadsItsAddressOnEveryAppearance) {
    // The scene has to be registered under this pair of names before the storyboard can create it.
    ZVWebViewController::registerScene("iPhone_AutoLayout", "ZVWebViewController");
    auto web = std::dynamic_pointer_cast<ZVWebViewController>(
        os::Storyboard::named("iPhone_AutoLayout")->instantiateViewControllerWithIdentifier("ZVWebViewController"));
    ASSERT_TRUE(web);
    web->setUrl("http://127.0.0.1:9/legal/privacy.app");
    auto window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
    auto navigation = os::make<os::NavigationController>(os::make<os::ViewController>());
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // Forces the view to load, so that the web view exists and can take the delegate before the
    // push makes the screen appear and start loading.
    web->view();
    auto counter = std::make_shared<LoadCounter>();
    ASSERT_TRUE(web->webView());
    web->webView()->setDelegate(counter);
    navigation->pushViewControllerAnimated(web, false);
    os::testing::runUntilIdle();
    // Covering the screen and uncovering it again makes it appear a second time without leaving
    // the navigation stack, hence two equal addresses below.
    web->presentViewController(os::make<os::ViewController>(), false);
    os::testing::runUntilIdle();
    web->dismissViewControllerAnimated(false);
    os::testing::runUntilIdle();
    EXPECT_EQ(counter->urls, (std::vector<std::string>{"http://127.0.0.1:9/legal/privacy.app", "http://127.0.0.1:9/legal/privacy.app"}));
    EXPECT_EQ(web->supportedInterfaceOrientations(), os::InterfaceOrientationMaskPortrait);

    counter->urls.clear();
    // An empty text and a host with an unclosed bracket. The web view is present here, so it is
    // the address alone that prevents a request.
    for (const char* bad : {"", "http://[bad"}) {
        web->setUrl(bad);
        web->viewWillAppear(false);
    }
    EXPECT_TRUE(counter->urls.empty());
    auto bare = os::make<ZVWebViewController>();
    bare->setUrl("http://127.0.0.1:9/");
    bare->viewWillAppear(false);  // no web view: nothing
}

}  // namespace
