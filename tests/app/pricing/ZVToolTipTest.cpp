/*
 * Shows tooltips in a window of fixed size and follows them from popping in to shrinking away,
 * with a clock that the test moves by hand. The controller builds a card from a named nib and puts
 * it into the host view; the tests reach the card through the controller and check its frames, its
 * flags and two reference pictures. Since the controller drops the card when it is dismissed, a
 * test that looks at it afterwards has to keep its own handle.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/pricing/screens/tooltip/ZVToolTipController.h"
#include "app/pricing/screens/tooltip/ZVToolTipView.h"
#include "os/gfx/Image.h"
#include "os/net/URL.h"
#include "os/net/URLRequest.h"
#include "os/testing/LogCapture.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/Application.h"
#include "os/ui/Label.h"
#include "os/ui/ScrollView.h"
#include "os/ui/WebView.h"
#include "os/ui/Window.h"

namespace {

class ZVToolTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 375, 667));
        window->setScreenScale(2);
        host = os::make<os::View>(window->bounds());
        host->setBackgroundColor(os::Color::white());
        window->addSubview(host);
        window->makeKeyAndVisible();
        ui = std::make_unique<os::testing::UIDriver>(window);
        ui->layout();
    }
    // Lays out first so that the picture shows settled frames; the name is taken relative to the
    // reference folder.
    void snapshot(const char* name) {
        ui->layout();
        EXPECT_TRUE(os::testing::matchesReference(ui->snapshot(), std::string("tests/app/pricing/reference/") + name));
    }

    os::Ref<os::Window> window;
    os::Ref<os::View> host;
    std::unique_ptr<os::testing::UIDriver> ui;
    // A new fixture is built for each test, so a nib name changed in one does not reach the next.
    os::Ref<ZVToolTipController> tips = os::make<ZVToolTipController>();
};

TEST_F(ZVToolTipTest, PopsInOnTheClockAndAnyTapShrinksItAway) {
    EXPECT_EQ(tips->tooltipNibName(), "ZVToolTip");
    tips->presentInViewWithTitleAndBody(host, "Market Price", "What others paid for this car near you.");
    auto card = tips->tooltipView();
    ASSERT_TRUE(card);
    EXPECT_TRUE(tips->isPresenting());
    // The card view covers the whole host, and the visible box is the containerView inside it.
    EXPECT_EQ(card->frame(), host->bounds());
    // Close control and shadow only once the card rests.
    EXPECT_TRUE(card->closeButton()->isHidden());
    EXPECT_TRUE(card->shadowedView()->isHidden());
    // After 0.1 s the card is still popping in; after 0.25 s in all it rests.
    ui->advance(0.1);
    EXPECT_TRUE(card->closeButton()->isHidden());
    ui->advance(0.15);
    EXPECT_FALSE(card->closeButton()->isHidden());
    EXPECT_FALSE(card->shadowedView()->isHidden());
    auto body = card->bodyLabel()->frame();
    // The box ends 15 points below the body text, rounded up to a whole point.
    EXPECT_EQ(card->containerView()->frame().size.height, std::ceil(body.origin.y + body.size.height + 15));
    // Half of 375 by 667 is 187.5 by 333.5, and the centre stands at whole points, 188 by 334.
    EXPECT_EQ(card->containerView()->center(), (os::Point{188, 334}));
    auto c = card->containerView()->frame();
    // The close button sits with its centre on the top right corner of the box, so part of it lies
    // outside.
    EXPECT_EQ(card->closeButton()->center(), (os::Point{c.origin.x + c.size.width, c.origin.y}));
    snapshot("tooltip_short.png");

    // A tap on the card itself dismisses it.
    ui->tap(card->containerView());
    // The button disappears at once, but the tooltip counts as presented until the shrinking has
    // ended.
    EXPECT_TRUE(card->closeButton()->isHidden());
    EXPECT_TRUE(tips->isPresenting());
    ui->advance(0.25);
    EXPECT_FALSE(tips->isPresenting());
    EXPECT_FALSE(tips->tooltipView());
    EXPECT_FALSE(card->superview());
}

TEST_F(ZVToolTipTest, ALongBodyScrollsInsideTheNibsMarginsAndATwoLineTitleStaysCentred) {
    std::string body;
    for (int i = 0; i < 60; ++i) body += "The estimate follows the prices of cars like this one sold nearby. ";
    tips->presentInViewWithTitleAndBody(host, "A title long enough to need a second line here", body);
    ui->advance(0.3);
    auto card = tips->tooltipView();
    ASSERT_TRUE(card);
    auto c = card->containerView()->frame();
    // The box grows until about 60 points are left above and below, so 667 - 120 gives a height
    // near 547, and the rest of the text is reached by scrolling.
    EXPECT_NEAR(c.origin.y, 60, 1);
    EXPECT_NEAR(667 - (c.origin.y + c.size.height), 60, 1);
    EXPECT_GT(card->scrollView()->contentSize().height, c.size.height);
    auto title = card->titleLabel();
    auto bar = title->superview();
    // More than 25 points shows that the title took a second line; the next check needs that to
    // mean anything.
    EXPECT_GT(title->frame().size.height, 25);
    EXPECT_NEAR(title->center().y, bar->frame().size.height / 2, 0.5);
    snapshot("tooltip_long.png");
    // Presenting again first sends the open card away.
    tips->presentInViewWithTitleAndBody(host, "Invoice", "What the dealer paid.");
    ui->advance(0.3);
    // The old handle still names the first card, so this tells a new card from a reused one.
    EXPECT_NE(tips->tooltipView(), card);
    EXPECT_FALSE(card->superview());
    EXPECT_TRUE(tips->isPresenting());
}

TEST_F(ZVToolTipTest, WithoutANibNameNothingIsShown) {
    os::testing::LogCapture log;
    tips->setTooltipNibName("");
    // An empty nib name ends the call with a log line and no card.
    tips->presentInViewWithTitleAndBody(host, "T", "B");
    EXPECT_FALSE(tips->isPresenting());
    bool logged = false;
    // The message may stand in any captured line, so other log output does not disturb the check.
    for (const auto& line : log.lines()) logged = logged || line.find("error, tooltip controller has no nib name") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(ZVToolTipTest, TappedLinksOpenOutside) {
    tips->setTooltipNibName("ZVToolTip_Web");
    tips->presentInViewWithHTMLAndBaseURL(host, "<p><a href='https://example.org/x'>more</a></p>", nullptr);
    ASSERT_TRUE(tips->tooltipView() && tips->tooltipView()->webview());
    auto app = os::Application::sharedApplication();
    // The application object is shared, and the last check compares the whole list, so addresses
    // opened earlier have to go first.
    app->clearOpenedURLs();
    os::URLRequest link(os::URL::URLWithString("https://example.org/x"));
    // False keeps a clicked link from loading inside the card, and the application opens it
    // instead. The same address under another navigation type may load and is not opened outside,
    // so the list ends with one entry.
    EXPECT_FALSE(tips->webViewShouldStartLoadWithRequest(*tips->tooltipView()->webview(), link,
                                                         os::WebViewNavigationType::LinkClicked));
    EXPECT_TRUE(tips->webViewShouldStartLoadWithRequest(*tips->tooltipView()->webview(), link,
                                                        os::WebViewNavigationType::Other));
    EXPECT_EQ(app->openedURLs(), std::vector<std::string>{"https://example.org/x"});
}

}  // namespace
