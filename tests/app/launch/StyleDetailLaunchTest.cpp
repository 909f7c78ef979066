// The tablet style detail as the launched application installs it: "Style" of "iPad_StyleDetail"
// takes a style through its holder interface, loads it from the fixture back end and pages its
// ten research pages.
#include <gtest/gtest.h>

#include <algorithm>

#include "TabletLaunchTest.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/research/detail/ZHArticleController.h"
#include "app/research/detail/ZHPageSlider.h"
#include "app/research/pages/ZHColorsPage.h"
#include "app/research/pages/ZHPhotosPage.h"
#include "app/research/pages/ZHSpecsPage.h"
#include "app/research/pages/ZHTechPage.h"
#include "os/storage/UserDefaults.h"
#include "os/device/LocationDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include <cmath>
#include "os/ui/ViewAnimation.h"
#include "os/ui/WebView.h"
#include "tests/app/TrackingLog.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/grid/ZHStyleHolder.h"
#include "app/research/detail/ZHPageTile.h"
#include "app/research/detail/ZHStyleController.h"
#include "app/research/detail/ZHStylePageController.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

namespace {

// Puts the tablet style screen over the root of a headless launched application, works its
// controls and checks the screen, the tracking log and the requests that reach the back end. A
// test launches, opens the screen as a child controller with its style, start index and
// sub-navigation set beforehand, then acts, runs the host's clock past the animation and settles
// before it asserts. The first opening puts a help overlay over the window, so the tests that go
// on to work the pages dismiss it first. Reading page views empties the log, so each reading
// covers only what happened since the one before.
class StyleDetailLaunchTest : public TabletLaunchTest {
protected:
    std::unique_ptr<os::HeadlessHost> start() { return startAt(39.8100, -89.6500); }
    // "Style" instantiated, given a fixture style and shown over the tablet root.
    os::Ref<ZHStyleController> open(os::HeadlessHost& host, std::optional<int> startIndex = std::nullopt, unsigned subnav = 0) {
        auto controller = os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier("Style");
        auto screen = os::cast<ZHStyleController>(controller);
        // A scene of another type makes the cast null and open() returns null, so callers assert
        // on the result before using it.
        if (!screen) return nullptr;
        // The style, start index and sub-navigation go in before view() is asked for below, so the
        // screen already has its inputs when the view is put to use.
        screen->setStyle(firstStyle());
        screen->setStartIndex(startIndex);
        screen->setSubnav(subnav);
        auto root = host.keyWindow()->rootViewController();
        // Containment runs in a fixed order: child added, view sized and inserted, then didMove.
        // Later checks on parent() depend on this link, and the takedown further on undoes it in
        // reverse.
        root->addChildViewController(screen);
        screen->view()->setFrame(root->view()->bounds());
        root->view()->addSubview(screen->view());
        screen->didMoveToParentViewController(root.get());
        settle(host);
        return screen;
    }
    // Takes the whole log and keeps only lines holding both ":page_enter" and "_model_", cut at
    // the first marker. A line starting "mobile_app_new_model_mydp_features:page_enter" gives
    // "mobile_app_new_model_mydp_features". The lines that do not match are gone as well, so call
    // it bare to discard what came before a step.
    std::vector<std::string> pageViews() {
        std::vector<std::string> out;
        for (auto& line : log->take())
            if (line.find(":page_enter") != std::string::npos && line.find("_model_") != std::string::npos)
                out.push_back(line.substr(0, line.find(":page_enter")));
        return out;
    }
};

// Repeats the opening steps by hand because open() attaches no delegate, and this test needs one
// in place before the style is set. It also reaches the screen through ZHStyleHolder, the
// interface its opener uses, before casting to the concrete type.
TEST_F(StyleDetailLaunchTest, TheInstalledStyleSceneShowsAFixtureStyle) {
    auto host = start();
    auto board = os::Storyboard::named("iPad_StyleDetail");
    ASSERT_TRUE(board);
    // Each page title doubles as a storyboard identifier, so changing a title without its scene
    // breaks the lookup. The title is printed on failure to tell which one.
    for (const auto& title : ZHStyleController::pageTitles())
        EXPECT_TRUE(os::cast<ZHStylePageController>(board->instantiateViewControllerWithIdentifier(title))) << title;
    EXPECT_FALSE(os::cast<ZVPlaceholderViewController>(board->instantiateViewControllerWithIdentifier("YearTrim")));

    auto controller = board->instantiateViewControllerWithIdentifier("Style");
    auto holder = std::dynamic_pointer_cast<ZHStyleHolder>(controller);
    ASSERT_TRUE(holder);
    auto style = firstStyle();
    ASSERT_TRUE(style);
    // Plays the grid that opened the screen: it records the style handed back and counts the
    // requests to close, but leaves the screen where it is.
    struct Grid : ZHStyleControllerDelegate {
        os::Ref<ZHStyle> last;
        int dismissed = 0;
        void dismissStyleController(const os::Ref<os::ViewController>&) override { ++dismissed; }
        void setLastStyle(const os::Ref<ZHStyle>& s) override { last = s; }
    };
    // Held by this local for the whole test, so the delegate outlives every call the screen makes
    // to it, whether or not the holder keeps a strong reference.
    auto grid = std::make_shared<Grid>();
    holder->setStyleControllerDelegate(grid);
    holder->setSubnav(0);
    holder->setStartIndex(std::nullopt);
    holder->setStyle(style);

    auto root = host->keyWindow()->rootViewController();
    root->addChildViewController(controller);
    controller->view()->setFrame(root->view()->bounds());
    root->view()->addSubview(controller->view());
    controller->didMoveToParentViewController(root.get());
    // Several rounds instead of one, since work finished in one round may queue more for the next.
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
    // Four digits and a space: for a 2015 style the label has to begin with "2015 ".
    EXPECT_EQ(screen->styleLabel()->text().substr(0, 5), std::to_string(*style->year()) + " ");
    EXPECT_FALSE(screen->changeTrimButton()->isHidden());
    EXPECT_TRUE(screen->yearTrimResult());
    // The first opening shows the help overlay over the whole window.
    ASSERT_TRUE(screen->helpOverlay());
    host->runFor(1.1);  // the spinner's last turn
    settle(*host);
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/style_detail_overlay.png"));
    // The overlay is tapped by its label through the window, so this also shows that it can be
    // found and reached there.
    os::testing::UIDriver ui(host->keyWindow());
    std::string why;
    EXPECT_TRUE(ui.tapLabel("Help Overlay", &why)) << why;
    host->runFor(0.4);
    EXPECT_FALSE(screen->helpOverlay());
    EXPECT_TRUE(screen->shownBefore());
    settle(*host);
    EXPECT_TRUE(os::testing::matchesReference(host->snapshot(), "tests/app/launch/reference/style_detail_incentives.png"));
    // The grid keeps the loaded style and is asked to close the screen on Back.
    ASSERT_TRUE(grid->last);
    // Compared by id, so the loaded style may be a different object from the one passed in.
    EXPECT_EQ(grid->last->styleId(), style->styleId());
    // The delegate must be asked exactly once; it only counts, so nothing is taken off the window
    // here.
    screen->backTapped();
    EXPECT_EQ(grid->dismissed, 1);
}

// Swipe, segment and slider each move all three controls and report one page view; the page
// shown is remembered for the grid until Back.
TEST_F(StyleDetailLaunchTest, PagesThreeWaysAndRemembersThePage) {
    auto host = start();
    auto screen = open(*host);
    ASSERT_TRUE(screen && screen->loaded());
    screen->helpOverlayTapped();
    host->runFor(0.4);
    // Drops the page views reported while opening, leaving the next reading to the segment alone.
    pageViews();
    // Checks that page, segment, slider, slider label and remembered page all agree on one index.
    // The slider holds a fraction, so it is rounded to the nearest stop before it is compared.
    auto expectOn = [&](int page) {
        EXPECT_EQ(screen->page(), page);
        EXPECT_EQ(screen->pageSegments()->selectedSegmentIndex(), page);
        EXPECT_EQ(std::lround(screen->slider()->value()), page);
        EXPECT_EQ(screen->pageSliderLabel()->text(), ZHStyleController::pageTitles()[static_cast<std::size_t>(page)]);
        EXPECT_EQ(screen->lastPageNumber(), std::optional<long>(page));
    };
    // Segment: "Features & Specs".
    screen->pageSegments()->setSelectedSegmentIndex(7);
    // The index was set from code, so the event a finger would cause is sent by hand to make the
    // screen react.
    screen->pageSegments()->sendActionsForControlEvents(os::ControlEventValueChanged);
    host->runFor(0.4);
    settle(*host);
    expectOn(7);
    // Equality with a single entry also rules out a second report from the slider or carousel as
    // they follow the segment.
    EXPECT_EQ(pageViews(), (std::vector<std::string>{"mobile_app_new_model_mydp_features"}));
    auto pages = screen->visiblePages();
    // Exactly one visible page means the carousel has come to rest and pages[0] is the one chosen.
    ASSERT_EQ(pages.size(), 1u);
    auto specs = os::cast<ZHSpecsPage>(pages[0]);
    ASSERT_TRUE(specs);
    EXPECT_EQ(specs->segments()->titleForSegmentAtIndex(0), std::optional<std::string>("Mechanical"));
    EXPECT_FALSE(specs->webView()->pageText().empty()) << specs->webView()->isLoading() << " " << specs->webView()->navigations().size() << " " << specs->html()->substr(0, 300);
    os::testing::UIDriver ui(host->keyWindow());
    // Slider released between stops 3 and 4, nearer 4: "Consumer Ratings".
    screen->slider()->setValue(3.7f);
    // Setting the value only places the thumb; the touch-up commits it. 3.7 goes to stop 4, and by
    // the end of the run the slider's overlay has to be hidden again.
    screen->sliderTouchUp();
    host->runFor(0.6);
    settle(*host);
    expectOn(4);
    EXPECT_TRUE(screen->sliderOverlay()->isHidden());
    // Swipe one page to the left: "Safety Ratings".
    auto carousel = screen->carousel();
    // A negative x drags to the left by 60% of the carousel's width, 600 points on one 1000 wide,
    // which carries page 4 over to page 5. The scroll is then run to its end before anything is
    // read.
    ui.drag(carousel, os::Point{-carousel->bounds().size.width * 0.6, 0}, os::Point{-800, 0});
    ui.finishScrolling(carousel);
    settle(*host);
    expectOn(5);
    // The log was last read after the segment step, so this covers the slider and the swipe
    // together.
    auto views = pageViews();
    EXPECT_LE(views.size(), 2u);  // the slider's page and the swiped one, once each
    // The remembered page wins over the photos icon when the same grid opens the screen again.
    screen->willMoveToParentViewController(nullptr);
    // Taken down without Back, which is what leaves the page number remembered.
    screen->view()->removeFromSuperview();
    screen->removeFromParentViewController();
    // 99 leads to Photos, page 8, when nothing is remembered, as the third opening shows. Here the
    // remembered 5 has to win over it.
    auto again = open(*host, 99);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->page(), 5);
    // Back forgets it: the next opening starts from the grid's choice.
    again->backTapped();
    // open() gave this screen no delegate, so the check is that it has left its parent.
    EXPECT_FALSE(again->parent());
    auto third = open(*host, 99);
    ASSERT_TRUE(third);
    EXPECT_EQ(third->page(), 8);
    ASSERT_GE(third->visiblePages().size(), 1u);
    EXPECT_TRUE(os::cast<ZHPhotosPage>(third->visiblePages()[0]));
    // The technology and colour pages of the fixture style, each with its tabs or tiles.
    for (int target : {6, 9}) {
        third->pageSegments()->setSelectedSegmentIndex(target);
        third->pageSegments()->sendActionsForControlEvents(os::ControlEventValueChanged);
        host->runFor(0.4);
        settle(*host);
        auto shown = third->visiblePages();
        ASSERT_EQ(shown.size(), 1u) << target;
        // The page's type picks the checks. A page of neither type is recorded by class name as a
        // non-fatal failure, so the loop still reaches the other target.
        if (auto tech = os::cast<ZHTechPage>(shown[0])) {
            EXPECT_FALSE(tech->tabsView()->subviews().empty());
            EXPECT_TRUE(tech->selectedTech());
            EXPECT_FALSE(tech->webView()->pageText().empty());
        } else if (auto colors = os::cast<ZHColorsPage>(shown[0])) {
            EXPECT_GT(colors->flatCount(), 0u);
            EXPECT_FALSE(colors->colorCarousel()->visibleTiles().empty());
        } else {
            ADD_FAILURE() << "page " << target << " is " << shown[0]->className();
        }
    }
}

// The Photos page asks for a style's media list once: shown again it draws the kept list at once;
// another style asks for its own.
TEST_F(StyleDetailLaunchTest, ThePhotosPageShownAgainUsesTheKeptListAndAnotherStyleLoadsItsOwn) {
    auto host = start();
    auto styles = finderStyles();
    ASSERT_FALSE(styles.empty());
    // A different model name makes sure the last showing really has a list of its own to ask for.
    auto other = std::find_if(styles.begin(), styles.end(), [&](const auto& s) { return s->modelName() != styles[0]->modelName(); });
    ASSERT_NE(other, styles.end());
    auto root = host->keyWindow()->rootViewController();
    os::Ref<ZHPhotosPage> shown;
    // Every call builds a new page and takes the previous one's view down. A list that is there
    // without a request must therefore have been kept somewhere other than in the page.
    auto show = [&](const os::Ref<ZHStyle>& style) {
        if (shown) shown->view()->removeFromSuperview();
        shown = os::cast<ZHPhotosPage>(os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier("Photos"));
        if (!shown) return;
        shown->setStyle(style);
        shown->view()->setFrame(root->view()->bounds());
        root->view()->addSubview(shown->view());
        settle(*host);
    };
    auto media = [&] { return server.requestsTo("/mobilerest/mobile-rest-media/*").size(); };
    // Counts are relative to this point, so earlier requests do not matter. From 0, the three
    // showings leave 1, 1 and 2.
    std::size_t before = media();
    show(styles[0]);
    ASSERT_TRUE(shown && shown->assets());
    const std::size_t count = shown->assets()->size();
    EXPECT_GT(count, 0u);
    EXPECT_FALSE(shown->carousel()->visibleTiles().empty());
    EXPECT_EQ(media(), before + 1);

    show(styles[0]);
    ASSERT_TRUE(shown->assets());
    EXPECT_EQ(shown->assets()->size(), count);
    EXPECT_FALSE(shown->carousel()->visibleTiles().empty());
    EXPECT_TRUE(shown->loadFailedView()->isHidden());
    EXPECT_EQ(media(), before + 1);

    show(*other);
    ASSERT_TRUE(shown->assets());
    EXPECT_FALSE(shown->assets()->empty());
    EXPECT_EQ(media(), before + 2);
    // The last request has to name the other style's sub-model; a repeated request for the first
    // style would satisfy the count but not this.
    EXPECT_EQ(server.requestsTo("/mobilerest/mobile-rest-media/*").back().param("submodelName"), (*other)->finderSubModelName());
}

// An article opened from a page grows from the page's centre over 0.5 s and shrinks back into it.
TEST_F(StyleDetailLaunchTest, ArticlesZoomInOverTheWindowAndBackOut) {
    auto host = start();
    auto screen = open(*host);
    ASSERT_TRUE(screen && screen->loaded());
    screen->helpOverlayTapped();
    host->runFor(0.4);
    auto root = host->keyWindow()->rootViewController();
    // The article's address is relative and resolved against this root, so it must exist first.
    auto site = ZHStylePageController::webSiteRoot();
    ASSERT_TRUE(site);
    screen->presentArticleControllerFromPointUrlScale(os::Point{400, 500},
                                                      os::URL::URLWithStringRelativeToURL("/research/article.app", site), 0.1);
    ASSERT_FALSE(root->childViewControllers().empty());
    auto article = os::cast<ZHArticleController>(root->childViewControllers().back());
    ASSERT_TRUE(article);
    // The zoom is read straight after presenting, before the clock moves; the newest animation is
    // the last in the list.
    auto zoom = os::ViewAnimation::runningAnimations();
    ASSERT_FALSE(zoom.empty());
    EXPECT_EQ(zoom.back().duration, 0.5);
    // Stops at 0.25 s, halfway through the zoom; the further 0.3 s makes 0.55 s, just past its 0.5
    // s.
    host->runFor(0.25);
    EXPECT_FALSE(os::ViewAnimation::runningAnimations().empty());
    host->runFor(0.3);
    settle(*host);
    EXPECT_EQ(article->view()->alpha(), 1);
    EXPECT_EQ(article->view()->frame(), root->view()->bounds());
    pageViews();
    article->donePressed();
    // Same timing on the way back: at 0.25 s the article must still have its parent, and at 0.55 s
    // it must have been removed.
    host->runFor(0.25);
    EXPECT_TRUE(article->parent());  // still shrinking
    host->runFor(0.3);
    settle(*host);
    EXPECT_FALSE(article->parent());
    // The screen still holds the point and scale the article was opened with, which the shrinking
    // needs to end where the growth began.
    EXPECT_EQ(screen->flipperOrigin(), (os::Point{400, 500}));
    EXPECT_EQ(screen->flipperScale(), 0.1);
}

// A failed style detail shows the retry ring and keeps the screen; the retry loads it.
TEST_F(StyleDetailLaunchTest, AFailedDetailOffersARetry) {
    auto host = start();
    backend::ScriptedReply failure;
    failure.status = 500;
    // Scripted before open(), because opening the screen is what sends the detail request.
    server.backend().script("GET", "/mobilerest/mobile-rest-detail/*", failure);
    auto screen = open(*host);
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->loaded());
    EXPECT_EQ(screen->activitySpinner()->state(), 2);
    // Without a loaded style the carousel has no pages at all; after the retry it has ten.
    EXPECT_EQ(screen->carousel()->count(), 0);
    // The script has to go before the tap, or the retry would meet the same 500.
    server.backend().clearScripts();
    screen->activitySpinner()->tapped();
    settle(*host);
    // Gives the spinner time for its last turn, then settles again for whatever follows it.
    host->runFor(1.1);
    settle(*host);
    EXPECT_TRUE(screen->loaded());
    EXPECT_EQ(screen->carousel()->count(), 10);
}

}  // namespace
