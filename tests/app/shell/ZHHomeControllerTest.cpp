// The tablet root: first appearance, peeling the shown section under a glass pane and back, the
// two-step switch with requests dropped while it runs, memory warnings, the finder's special
// cases, the ad hooks and later appearances.
#include <gtest/gtest.h>

#include <map>

#include "ShellFakes.h"
#include "TrackingTestSupport.h"
#include "os/ui/Button.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/shell/assembly/ZVAssembly_iPad.h"
#include "app/shell/roots/ZHHomeController.h"
#include "kits/injection/Assembly.h"
#include "kits/injection/ComponentFactory.h"
#include "os/device/Device.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Control.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

namespace {

// Drives the real tablet home controller with stub sections, from a factory that counts builds, so
// a test can tell a reused section from a rebuilt one. SetUp puts the tablet configuration, the
// factory and the ad and finder fakes in place before it creates the "Home" scene, then shows the
// window, which starts the first slide. The tests therefore begin with that slide still running
// and move the clock themselves. Positions are read from the model transform, which takes its
// final value as soon as an animation starts, so timing is checked through durations and the
// animating flag. The last test swaps the stubs for the application's own tablet assembly.
class Section : public os::ViewController {
public:
    explicit Section(std::string title) { setTitle(std::move(title)); }
    void viewDidLoad() override {
        auto label = os::make<os::Label>(os::Rect(100, 100, 300, 44));
        label->setText(title());
        view()->addSubview(label);
    }
};

// The map is shared by all tests in the process, so SetUp clears it. A key exists once its section
// has been built, but reading with [] also inserts a zero entry, which would disturb size() and
// count().
std::map<std::string, int>& builds() {
    static std::map<std::string, int> b;
    return b;
}

class TabletAssembly : public os::kit::Assembly {
public:
    void defineComponents() override {
        for (const char* key : {"finderNavigationController", "recentlyViewedNavigationController",
                                "savedInventoryNavigationController", "settingsNavigationController",
                                "adminSettingsNavigationController"}) {
            // The lambda keeps its own copy of the key because it runs after this loop has ended,
            // when a section is first asked for.
            std::string k = key;
            define<os::ViewController>(k, [k](os::kit::ComponentFactory&) {
                ++builds()[k];
                return os::make<Section>(k);
            });
        }
    }
};

class ZHHomeControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        builds().clear();
        os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
        ZCTrackingService::sharedInstance()->setZvwTrackingService(pixel);
        factory = os::make<os::kit::ComponentFactory>(os::make<TabletAssembly>());
        os::kit::ComponentFactory::setDefaultFactory(factory);
        auto ads = installFake<FakeAds, ZVShellAds>();
        ads->set = [this](const os::Ref<os::View>& ad) { handedAd = ad; };
        ads->refresh = [this] { ++adRefreshes; };
        auto finder = installFake<FakeFinder, ZVShellFinder>();
        // Reports whether a style detail was showing and closes it in the same call, so the first
        // request after the flag is set returns true and the next returns false.
        finder->dismiss = [this](const os::Ref<os::ViewController>&) {
            bool had = showsStyleDetail;
            showsStyleDetail = false;
            return had;
        };
        finder->result = [this](const os::Ref<os::ViewController>& f, const os::Ref<os::Object>& result) {
            finderGotResult = f;
            givenResult = result;
        };
        ZHHomeController::registerScene();
        home = os::cast<ZHHomeController>(os::make<os::Storyboard>("iPad")->instantiateViewControllerWithIdentifier("Home"));
        ASSERT_TRUE(home);
        EXPECT_EQ(home->navIndex(), -1);
        // The window takes its size from the current device, so the tablet configuration has to be
        // set before this point.
        window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        window->setRootViewController(home);
        window->makeKeyAndVisible();
        // Runs the pending work without moving the clock, which leaves the first slide unfinished
        // when the test body starts.
        os::testing::runUntilIdle();
    }
    void TearDown() override {
        os::testing::waitForIdle();  // queued tracking events reach the fixture's pixel first
        // The default factory and the device configuration are process-wide, so both are put back
        // for the suites that follow.
        os::kit::ComponentFactory::setDefaultFactory(nullptr);
        os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    }
    // The tray items stand in the same order as the navigation indexes, so i serves for both. The
    // touchable control is the item's first subview.
    os::Ref<os::View> button(int i) { return home->navTray()->subviews()[static_cast<std::size_t>(i)]; }
    bool highlighted(int i) {
        auto control = os::cast<os::Control>(button(i)->subviews().front());
        return control && control->isHighlighted();
    }
    // Gives a clear answer only while the home has a single child, as it does during the first
    // slide and after a switch has settled.
    os::Ref<os::ViewController> shown() {
        return home->childViewControllers().empty() ? nullptr : home->childViewControllers().front();
    }
    // Reads the target of a slide, not its progress: it is already 210 right after the tap that
    // starts a peel.
    double shift(const os::Ref<os::ViewController>& c) { return c->view()->transform().tx; }
    // The -1 for an empty list cannot be mistaken for a real duration.
    double lastDuration() {
        auto recent = os::ViewAnimation::recentAnimations();
        return recent.empty() ? -1 : recent.back().duration;
    }
    void run(double seconds) {
        os::testing::advance(seconds);
        os::testing::runUntilIdle();
    }
    // Tracking events are queued, so the count waits for idle first. It covers everything since
    // the fixture was made, so callers compare running totals.
    int pageEvents() {
        EXPECT_TRUE(os::testing::waitForIdle());
        int n = 0;
        for (const auto& e : pixel->events)
            if (e->pageName().text().find("main_index") != std::string::npos && e->eventType() == kEventTypePageEnter) ++n;
        return n;
    }
    void appearAndSettle() { run(0.5); }

    // Must stay declared above pixel, whose initialiser uses it, because members are initialised
    // in declaration order.
    shelltest::Journal journal;
    os::Ref<shelltest::RecordingPixel> pixel = os::make<shelltest::RecordingPixel>(journal);
    os::Ref<os::kit::ComponentFactory> factory;
    os::Ref<ZHHomeController> home;
    os::Ref<os::Window> window;
    os::testing::UIDriver ui;
    os::Ref<os::View> handedAd;
    int adRefreshes = 0;
    bool showsStyleDetail = false;
    os::Ref<os::ViewController> finderGotResult;
    os::Ref<os::Object> givenResult;
};

}  // namespace

TEST_F(ZHHomeControllerTest, EveryTrayTitleReadsInFullAcrossTheStrip) {
    for (const auto& item : home->navTray()->subviews()) {
        auto button = os::cast<os::Button>(item->subviews().front());
        ASSERT_TRUE(button);
        auto label = button->titleLabel();
        SCOPED_TRACE(label->text());
        // The intrinsic width is what the whole text needs, so a title that would be cut off fails
        // here even though its label still fits.
        EXPECT_LE(label->intrinsicContentSize().width, ZHHomeController::kLeftMargin - 4);
    }
}

TEST_F(ZHHomeControllerTest, FirstAppearanceSlidesTheFinderInFromTheRight) {
    EXPECT_EQ(home->navIndex(), 0);
    EXPECT_EQ(builds()["finderNavigationController"], 1);
    // Only the finder has been built; the other sections wait until they are visited.
    EXPECT_EQ(builds().size(), 1u);
    auto finder = shown();
    ASSERT_TRUE(finder);
    EXPECT_EQ(finder, home->controllers()[0]);
    EXPECT_EQ(lastDuration(), 0.5);
    EXPECT_TRUE(home->isAnimating());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(highlighted(i), i == 0) << i;

    appearAndSettle();
    EXPECT_FALSE(home->isAnimating());
    EXPECT_TRUE(finder->view()->transform().isIdentity());
    // On the 768 by 1024 screen this is 716 wide and 914 high: 52 stays free on the left, 20 at
    // the top and 90 at the bottom.
    EXPECT_EQ(finder->view()->frame(), os::Rect(52, 20, 768 - 52, 1024 - 90 - 20));
    auto layer = finder->view()->layer();
    EXPECT_EQ(layer->shadowOpacity(), 0.5);
    // The negative x throws the shadow to the left, over the strip that the section leaves free.
    EXPECT_EQ(layer->shadowOffset(), (os::Size{-3, 0}));
    EXPECT_TRUE(layer->shadowPath().has_value());
    EXPECT_EQ(handedAd, home->adView());
    EXPECT_TRUE(home->savedInventoryBubbleView()->isHidden());
    // Appearing does not count as entering the main index page; peeling a section does, as the
    // next test shows.
    EXPECT_EQ(pageEvents(), 0);
}

TEST_F(ZHHomeControllerTest, TheShownSectionsButtonPeelsItAndThePaneBringsItBack) {
    appearAndSettle();
    auto finder = shown();
    // Both ways must act alike. The second taps at x 52 + 210 - 20 = 242, which is 20 short of the
    // peeled section's left edge at 262.
    struct Case {
        const char* name;
        std::function<void()> touch;
    } ways[] = {
        {"tap on the pane", [&] { ui.tap(home->glassPane()); }},
        {"tap in the strip left of the pane", [&] { ui.tapAt({52 + 210 - 20, 20 + 279 + 100}); }},
    };
    int events = 0;
    for (auto& way : ways) {
        SCOPED_TRACE(way.name);
        ui.tap(button(0));
        EXPECT_EQ(lastDuration(), 0.3);
        EXPECT_EQ(shift(finder), 210);
        // The pane is added when the peel ends, not when it starts, so it is absent here and
        // present after 0.3 seconds.
        EXPECT_FALSE(home->glassPane());
        run(0.3);
        ASSERT_TRUE(home->glassPane());
        EXPECT_EQ(home->glassPane()->superview(), home->view());
        EXPECT_EQ(pageEvents(), ++events);

        way.touch();
        EXPECT_EQ(lastDuration(), 0.5);
        EXPECT_EQ(shift(finder), 0);
        EXPECT_FALSE(home->glassPane());
        run(0.5);
        // Bringing the section back sends no page event, so the total is 1 after the first round
        // and 2 after the second.
        EXPECT_EQ(pageEvents(), events);
        EXPECT_EQ(home->navIndex(), 0);
    }
}

TEST_F(ZHHomeControllerTest, AnotherSectionSlidesInAfterTheCurrentOneIsPeeledAndThenLeavesIt) {
    appearAndSettle();
    auto finder = shown();
    ui.tap(button(0));
    run(0.3);
    ASSERT_TRUE(home->glassPane());

    ui.tap(button(2));
    EXPECT_EQ(home->navIndex(), 2);
    // The index changes and the pane goes at once, before the new section has slid in.
    EXPECT_FALSE(home->glassPane());
    EXPECT_TRUE(home->isAnimating());
    // Requests during the slide are dropped.
    ui.tap(button(1));
    EXPECT_EQ(home->navIndex(), 2);
    // Uses count() because [] would create the very entry whose absence is being checked.
    EXPECT_EQ(builds().count("recentlyViewedNavigationController"), 0u);

    // The switch takes 0.3 for its first step and 0.5 for the slide in, which is why other tests
    // advance 0.8 for a whole switch.
    run(0.3);
    auto saved = home->controllers()[2];
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->parentViewController(), home.get());
    EXPECT_EQ(shift(saved), 0);  // the model value is already in place
    EXPECT_EQ(lastDuration(), 0.5);
    run(0.5);
    EXPECT_FALSE(home->isAnimating());
    EXPECT_EQ(home->childViewControllers().size(), 1u);
    EXPECT_EQ(shown(), saved);
    EXPECT_FALSE(finder->parentViewController());
    EXPECT_FALSE(finder->view()->superview());
    EXPECT_EQ(home->controllers()[0], finder);  // kept for the next visit
    for (int i = 0; i < 4; ++i) EXPECT_EQ(highlighted(i), i == 2) << i;

    ui.tap(button(0));
    run(0.8);
    EXPECT_EQ(shown(), finder);
    // Still one build: the second visit reuses the finder kept in controllers().
    EXPECT_EQ(builds()["finderNavigationController"], 1);
}

TEST_F(ZHHomeControllerTest, MemoryWarningDropsEverySectionButTheShownOne) {
    appearAndSettle();
    // With the finder this fills four places. Index 4 is not visited and is empty anyway, and 2
    // comes last so that it is the one on show.
    for (int i : {1, 3, 2}) {
        home->navigateTo(i);
        run(0.8);
    }
    home->didReceiveMemoryWarning();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(home->controllers()[static_cast<std::size_t>(i)] != nullptr, i == 2) << i;
    home->navigateTo(0);
    run(0.8);
    // The warning released the first finder, so this visit has to build a second one.
    EXPECT_EQ(builds()["finderNavigationController"], 2);
    EXPECT_EQ(shown(), home->controllers()[0]);
}

TEST_F(ZHHomeControllerTest, FinderShowingAStyleDetailIsNotPeeledAndSlidesBackWhenPeeled) {
    appearAndSettle();
    auto finder = shown();
    showsStyleDetail = true;
    // With a detail open, the tap is spent on dismissing it. The fake clears the flag, so the next
    // tap peels as usual.
    ui.tap(button(0));
    run(0.5);
    EXPECT_FALSE(showsStyleDetail);
    EXPECT_EQ(shift(finder), 0);
    EXPECT_FALSE(home->glassPane());

    ui.tap(button(0));
    run(0.3);
    ASSERT_EQ(shift(finder), 210);
    // When the finder is already peeled, dismissing the detail also slides the section back to 0.
    showsStyleDetail = true;
    ui.tap(button(0));
    EXPECT_EQ(shift(finder), 0);
    EXPECT_EQ(lastDuration(), 0.5);
}

TEST_F(ZHHomeControllerTest, AStoredFinderSearchGoesToTheFacetTrayAndShowsTheFinder) {
    appearAndSettle();
    home->navigateTo(1);
    run(0.8);
    auto result = os::make<os::Object>();
    home->transitionFromToFinderControllerWithData(shown(), result);
    EXPECT_EQ(finderGotResult, home->controllers()[0]);
    EXPECT_EQ(givenResult, result);
    // Checked without advancing the clock, since the index changes when the switch is requested.
    EXPECT_EQ(home->navIndex(), 0);
}

TEST_F(ZHHomeControllerTest, RotationRefreshesTheAd) {
    home->rotateTo(os::InterfaceOrientation::LandscapeLeft, 0);
    // Exactly one also shows that the first appearance in SetUp asked for no refresh.
    EXPECT_EQ(adRefreshes, 1);
}

TEST_F(ZHHomeControllerTest, ALaterAppearanceKeepsTheSectionOnShow) {
    appearAndSettle();
    home->navigateTo(3);
    run(0.8);
    // Covering and uncovering the home makes it appear again. Treating that as a first appearance
    // would put the finder back at index 0.
    home->presentViewController(os::make<Section>("Full screen"), false);
    run(0.1);
    home->dismissViewControllerAnimated(false);
    run(0.8);
    EXPECT_EQ(home->navIndex(), 3);
    EXPECT_EQ(shown(), home->controllers()[3]);
}

TEST(ZHHomeControllerAssemblyTest, TheTabletAssemblysHomeIsTheRootAndBuildsTheFinderFirst) {
    os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
    ZHHomeController::registerScene();
    // The application's own assembly is used here, with neither the counting stubs nor the fakes
    // of the fixture above.
    auto factory = ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPad>());
    factory->makeDefault();
    auto home = factory->componentForKey<ZHHomeController>("homeViewController");
    ASSERT_TRUE(home);
    auto window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
    window->setRootViewController(home);
    window->makeKeyAndVisible();
    os::testing::runUntilIdle();
    EXPECT_EQ(home->navIndex(), 0);
    EXPECT_TRUE(home->controllers()[0]);
    EXPECT_EQ(home->childViewControllers().size(), 1u);
    ZCComponentFactory::resetDefaultFactory();
    os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
}
