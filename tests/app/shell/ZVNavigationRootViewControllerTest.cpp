// The phone root: section set-up, the title button, the drawer's open and closed states with their
// tracking, section choices, back navigation, the Yard Mate offer and launch, what's new, and a
// scenario walking the drawer through every section.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <atomic>
#include <map>
#include <thread>

#include "ShellFakes.h"
#include "TrackingTestSupport.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/shell/assembly/ZVAssembly_iPhone.h"
#include "app/shell/roots/ZVNavigationRootViewController.h"
#include "kits/animation/Animator.h"
#include "kits/injection/Assembly.h"
#include "os/device/Device.h"
#include "os/base/NotificationCenter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/host/ScenarioRunner.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/testing/SnapshotCheck.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

namespace {

// A section screen showing its title.
class Section : public os::ViewController {
public:
    explicit Section(std::string title) { setTitle(std::move(title)); }
    void viewDidLoad() override {
        auto label = os::make<os::Label>(os::Rect(20, 200, 280, 44));
        label->setText(title());
        view()->addSubview(label);
    }
};
// The assembly below makes this type for the "yardMateViewController" key, so Yard Mate can be
// told from the other sections by its class. The nearest dealer test relies on that.
class YardMateSection : public Section {
public:
    using Section::Section;
};
class YardMateSubclass : public YardMateSection {
public:
    using YardMateSection::YardMateSection;
};

// The sections' titles as the application's placeholder screens show them, so that the shipped
// drawer tour runs against these stand-ins and against the application alike.
const std::map<std::string, std::string> kTitles = {
    {"vehicleSearchViewController", "Research"},
    {"yardMateViewController", "Yard Mate"},
    {"dealerSearchViewController", "Find a Dealer"},
    {"calculatorContainerViewController", "Calculators"},
    {"liveHelpViewController", "Live Advice"},
    {"recentSearchesViewController", "Recent Searches"},
    {"advancedSearchViewController", "Advanced Search"},
    {"settingsViewController", "Settings"},
    {"linkToYardMateViewController", "Link to Yard Mate"},
    {"introductionViewController", "What's New"},
};

// The section screens, as the subsystems' installed assemblies would define them.
class SectionAssembly : public os::kit::Assembly {
public:
    // The log is borrowed, not owned: the factory closures write to it whenever a component is
    // made, so it must outlive them. The fixture passes its own member.
    explicit SectionAssembly(std::vector<std::string>* built) : built_(built) {}
    void defineComponents() override {
        auto built = built_;
        define<os::ViewController>("navigationDrawerViewController", [built](os::kit::ComponentFactory&) {
            built->push_back("navigationDrawerViewController");
            return os::make<ZVNavigationDrawerViewController>();
        });
        for (const auto& [key, title] : kTitles) {
            // The init captures copy the map's key and title into the closure, which runs later,
            // when the factory is asked for that component. The return type is spelled out because
            // the two returns give different Ref types and deduction would fail.
            define<os::ViewController>(key, [built, key = key, title = title](os::kit::ComponentFactory&) -> os::Ref<os::ViewController> {
                // Logging happens at construction and not at definition, so the log gives the
                // order in which the components were made.
                built->push_back(key);
                if (key == "yardMateViewController") return os::make<YardMateSection>(title);
                return os::make<Section>(title);
            });
        }
    }

private:
    std::vector<std::string>* built_;
};

class ZVNavigationRootViewControllerTest : public ::testing::Test {
protected:
    // The order matters: the old installer state goes first, and the default factory must stand
    // before the root is made and shown, because the root's sections come from it. The nearest
    // dealer test calls this again for every row of its table to get a new window and root; the
    // build log is not emptied here.
    void SetUp() override {
        ZVInstaller::reset();
        ZCTrackingService::sharedInstance()->setZvwTrackingService(pixel);
        auto* log = &built;
        ZVInstaller::shared().addAssembly([log](ZVIdiom) { return os::make<SectionAssembly>(log); });
        ZCComponentFactory::createWithAssemblies(ZVInstaller::shared().assembliesFor(ZVIdiom::Phone))->makeDefault();
        window = os::make<os::Window>(os::Rect(0, 0, 320, 568));
        root = os::make<ZVNavigationRootViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        os::testing::runUntilIdle();
    }
    void TearDown() override {
        os::testing::waitForIdle();  // queued tracking events reach the fixture's pixel first
        ZCComponentFactory::resetDefaultFactory();
    }
    // Ends both kinds of animation first and waits afterwards, because their completion blocks may
    // queue more work. A failed assertion here leaves only this helper; the test goes on.
    void settle() {
        os::kit::Animator::sharedInstance()->finishAllAnimations();
        os::ViewAnimation::completeAll();
        ASSERT_TRUE(os::testing::waitForIdle());
    }
    // Waits before copying, since events reach the pixel through a queue. EXPECT is used because
    // ASSERT needs a function returning void.
    std::vector<os::Ref<ZCTrackingEvent>> events() {
        EXPECT_TRUE(os::testing::waitForIdle());
        return pixel->events;
    }
    // Gives an empty string both when no event was sent and when the last one carries no extra
    // parameters, so a comparison with a style name fails instead of crashing.
    std::string lastExitStyle() {
        auto e = events();
        if (e.empty() || !e.back()->extraParams()) return "";
        return e.back()->extraParams()->get("exitStyle").stringValue();
    }
    // Use this after the first toggle: before it the root has no drawer controller and the call
    // would go through null.
    os::Ref<os::View> drawerView() { return root->navigationDrawerViewController()->view(); }
    std::string tid() {
        auto t = ZCTrackingService::sharedInstance()->lastTid();
        return t && t->uniqueId() ? *t->uniqueId() : "";
    }

    // Declared ahead of the pixel, whose initialiser takes it: members are initialised in the
    // order of their declaration.
    shelltest::Journal journal;
    os::Ref<shelltest::RecordingPixel> pixel = os::make<shelltest::RecordingPixel>(journal);
    std::vector<std::string> built;
    os::Ref<os::Window> window;
    os::Ref<ZVNavigationRootViewController> root;
    os::testing::UIDriver ui;
};

}  // namespace

TEST_F(ZVNavigationRootViewControllerTest, LoadBuildsTheEightSectionsAndShowsVehicleSearchUnderATitleButton) {
    // The log keeps creation order, so this checks the order of the sections as well as their
    // keys. Taking eight leaves room for components made later.
    std::vector<std::string> firstEight(built.begin(), built.begin() + 8);
    EXPECT_EQ(firstEight, ZVNavigationRootViewController::sectionKeys());
    ASSERT_EQ(root->viewControllers().size(), 1u);
    EXPECT_EQ(root->viewControllers()[0], root->viewControllerArray()[0]);
    EXPECT_FALSE(root->isInteractivePopGestureEnabled());
    EXPECT_FALSE(root->isNavigationDrawerOpen());

    auto item = root->viewControllerArray()[0]->navigationItem();
    auto button = os::cast<os::Button>(item->titleView());
    ASSERT_TRUE(button);
    // The item's own title is empty because the button's label now carries it.
    EXPECT_EQ(item->title(), "");
    EXPECT_EQ(button->accessibilityLabel(), "Navigation Drawer Toggle");
    EXPECT_EQ(button->frame().size.width, 180);
    EXPECT_EQ(button->frame().size.height, 44);
    ASSERT_EQ(button->subviews().size(), 2u);
    EXPECT_EQ(os::cast<os::Label>(button->subviews()[0])->text(), "Research");
    EXPECT_TRUE(os::cast<os::ImageView>(button->subviews()[1]));
    EXPECT_EQ(root->arrow(), button->subviews()[1]);
    // Half of the button's width of 180, so the arrow is centred; at 38 of 44 points it sits just
    // above the bottom edge.
    EXPECT_EQ(root->arrow()->center().x, 90);
    EXPECT_EQ(root->arrow()->center().y, 38);
    // The drawer is made on the first toggle only.
    EXPECT_FALSE(root->navigationDrawerViewController());
    EXPECT_EQ(root->dimmedView()->backgroundColor()->a(), 0.5);
}

TEST_F(ZVNavigationRootViewControllerTest, OpeningVeilsTheScreenAndClosingGivesBackItsItems) {
    auto screen = root->topViewController();
    auto left = os::make<os::BarButtonItem>();
    screen->navigationItem()->setLeftBarButtonItems({left});
    double arrowY = root->arrow()->center().y;

    ui.tap(root->navigationDrawerButton());
    settle();
    ASSERT_TRUE(root->isNavigationDrawerOpen());
    auto drawer = drawerView();
    EXPECT_EQ(drawer->frame().origin.y, 0);
    EXPECT_EQ(drawer->superview(), root->view());
    EXPECT_TRUE(drawer->isUserInteractionEnabled());
    EXPECT_EQ(root->dimmedView()->superview(), screen->view());
    EXPECT_TRUE(screen->navigationItem()->leftBarButtonItems().empty());
    EXPECT_EQ(root->arrow()->center().y, arrowY + 3);
    // The angle is read back from the matrix. A half turn has a = cos(pi) = -1 and b near 0, and
    // atan2 gives pi for b at or just above zero but -pi for b just below it, so the direction of
    // the turn counts too.
    EXPECT_NEAR(std::atan2(root->arrow()->transform().b, root->arrow()->transform().a), M_PI, 1e-9);
    auto opened = events();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back()->pageName().text(), "mobile_app_drawer_tapped");
    EXPECT_TRUE(opened.back()->eventType() == kEventTypePageEnter);

    ui.tap(root->navigationDrawerButton());
    settle();
    EXPECT_FALSE(root->isNavigationDrawerOpen());
    // Closed means moved up by its full height: a drawer 400 high would rest at -400, with its
    // lower edge at the top of the root's view.
    EXPECT_EQ(drawer->frame().origin.y, -drawer->frame().size.height);
    EXPECT_FALSE(drawer->isUserInteractionEnabled());
    EXPECT_FALSE(root->dimmedView()->superview());
    ASSERT_EQ(screen->navigationItem()->leftBarButtonItems().size(), 1u);
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItems()[0], left);
    EXPECT_EQ(root->arrow()->center().y, arrowY);
    EXPECT_TRUE(events().back()->eventType() == kEventTypeUserSelection);
    EXPECT_EQ(lastExitStyle(), "navigationBar");
    // The drawer view is made once and stays in the hierarchy.
    EXPECT_EQ(drawerView(), drawer);
    EXPECT_EQ(drawer->superview(), root->view());
}

TEST_F(ZVNavigationRootViewControllerTest, EachWayOutReportsItsClosingStyle) {
    // Each closing step is a lambda so that it runs once the drawer is open. Before the first
    // toggle there is no drawer controller whose table or footer could be looked up.
    struct Case {
        const char* style;
        std::function<void()> close;
    } cases[] = {
        {"navigationBar", [&] { ui.tap(root->navigationDrawerButton()); }},
        {"selectedIndex", [&] { ui.selectRow(root->navigationDrawerViewController()->tableView(), os::IndexPath::forRowInSection(2, 0)); }},
        {"outerArea", [&] { ui.tap(root->navigationDrawerViewController()->footerView()); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.style);
        // The same root serves all three rounds, so the drawer also has to open again after each
        // way of closing, including after a choice that changed the section.
        root->toggleNavigationDrawer();
        settle();
        ASSERT_TRUE(root->isNavigationDrawerOpen());
        c.close();
        settle();
        EXPECT_FALSE(root->isNavigationDrawerOpen());
        EXPECT_EQ(lastExitStyle(), c.style);
    }
}

TEST_F(ZVNavigationRootViewControllerTest, ChoosingSectionsRecordsTheRowAndKeepsOrRenewsTheScreens) {
    auto firstSearch = root->viewControllerArray()[0];
    auto dealers = root->viewControllerArray()[2];

    root->toggleNavigationDrawer();
    // The choice comes with no settle after the toggle, so it must not depend on the opening's
    // animation having ended.
    root->navigateToViewControllerFromNavigationDrawerViewControllerAtIndex(2);
    settle();
    // The row number is appended to the tid, so row 2 gives "home_index_2".
    EXPECT_EQ(tid(), "home_index_2");
    EXPECT_EQ(root->viewControllers(), std::vector<os::Ref<os::ViewController>>{dealers});
    root->pushViewControllerAnimated(os::make<Section>("Dealer Details"), false);

    // Vehicle search comes back fresh, even when it is already shown.
    root->toggleNavigationDrawer();
    root->navigateToViewControllerFromNavigationDrawerViewControllerAtIndex(0);
    settle();
    auto secondSearch = root->viewControllerArray()[0];
    EXPECT_NE(secondSearch, firstSearch);
    root->toggleNavigationDrawer();
    root->navigateToViewControllerFromNavigationDrawerViewControllerAtIndex(0);
    settle();
    EXPECT_NE(root->viewControllerArray()[0], secondSearch);
    EXPECT_EQ(root->topViewController(), root->viewControllerArray()[0]);

    // Other sections keep their screen but drop what was pushed on it.
    root->toggleNavigationDrawer();
    root->navigateToViewControllerFromNavigationDrawerViewControllerAtIndex(2);
    settle();
    EXPECT_EQ(root->viewControllers(), std::vector<os::Ref<os::ViewController>>{dealers});
    // A screen shown again keeps the title button it was given.
    EXPECT_TRUE(os::cast<os::Button>(dealers->navigationItem()->titleView()));
}

TEST_F(ZVNavigationRootViewControllerTest, LiveHelpIsPresentedOverTheCurrentSection) {
    // Yard Mate is brought up first so that the screen left underneath differs from the one the
    // root starts with.
    root->launchYardMate();
    settle();
    auto yardMate = root->viewControllerArray()[1];
    root->toggleNavigationDrawer();
    root->navigateToViewControllerFromNavigationDrawerViewControllerAtIndex(4);
    settle();
    EXPECT_EQ(root->presentedViewController(), root->viewControllerArray()[4]);
    EXPECT_EQ(root->topViewController(), yardMate);
    EXPECT_EQ(tid(), "home_index_4");
}

TEST_F(ZVNavigationRootViewControllerTest, BackRecordsTheBackTid) {
    root->pushViewControllerAnimated(os::make<Section>("Details"), false);
    settle();
    // A pop alone records the tid, with no button tapped.
    root->popViewControllerAnimated(true);
    settle();
    EXPECT_EQ(root->viewControllers().size(), 1u);
    EXPECT_EQ(tid(), "back");
}

TEST_F(ZVNavigationRootViewControllerTest, LaunchingYardMateClosesAnOpenDrawerFirst) {
    // With a screen pushed and the drawer open, the launch has both to close the drawer and to
    // clear the stack down to Yard Mate.
    root->pushViewControllerAnimated(os::make<Section>("Details"), false);
    root->toggleNavigationDrawer();
    settle();
    root->launchYardMate();
    settle();
    EXPECT_FALSE(root->isNavigationDrawerOpen());
    EXPECT_EQ(lastExitStyle(), "navigationBar");
    EXPECT_EQ(root->viewControllers(), std::vector<os::Ref<os::ViewController>>{root->viewControllerArray()[1]});
}

TEST_F(ZVNavigationRootViewControllerTest, NearestDealerChangeOffersTheYardMateLinkOnlyWhenAllows) {
    // The first row is the plain offer; the next four each break one condition and expect none,
    // and the last shows that the test on the top screen is for Yard Mate's exact class.
    struct Case {
        const char* name;
        int dealers;
        bool shouldSet;
        int top;  // 0: vehicle search, 1: Yard Mate's root, 2: a subclass of it
        bool presentedBefore;
        bool offers;
    } cases[] = {
        {"offer", 2, true, 0, false, true},
        {"no dealers", 0, true, 0, false, false},
        {"set too recently", 1, false, 0, false, false},
        {"something presented", 1, true, 0, true, false},
        {"Yard Mate on top", 1, true, 1, false, false},
        {"a subclass on top still offers", 1, true, 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture has already run this once for the test. Running it again gives each row a
        // new window and root, so a screen presented by one row cannot block the offer in the
        // next.
        SetUp();
        std::vector<os::Ref<os::Object>> handed;
        std::vector<os::Ref<os::Object>> dealers;
        for (int i = 0; i < c.dealers; ++i) dealers.push_back(os::make<os::Object>());
        auto location = installFake<FakeLocation, ZVShellLocation>();
        location->dealers = [dealers] { return dealers; };
        location->shouldSet = [&c] { return c.shouldSet; };
        installFake<FakeNearestDealerLink, ZVShellNearestDealerLink>()->set =
            [&handed](const os::Ref<os::ViewController>&, const std::vector<os::Ref<os::Object>>& d) { handed = d; };
        if (c.top == 1) root->launchYardMate();
        if (c.top == 2) root->setViewControllers({os::make<YardMateSubclass>("Sub")}, false);
        if (c.presentedBefore) root->presentViewController(os::make<Section>("Other"), false);
        settle();
        built.clear();
        os::NotificationCenter::defaultCenter()->post(ZVNavigationRootViewController::kNearestDealerChangedNotification);
        settle();
        auto presented = root->presentedViewController();
        // The title is checked as well, because in the "something presented" row the screen called
        // Other is presented and must not count as the offer.
        bool offered = presented && presented->title() == "Link to Yard Mate";
        EXPECT_EQ(offered, c.offers);
        if (c.offers) { EXPECT_EQ(handed, dealers); }
    }
}

TEST_F(ZVNavigationRootViewControllerTest, TheRootIsReleasedWithItsOpenDrawer) {
    os::Weak<ZVNavigationRootViewController> weak = root;
    root->toggleNavigationDrawer();
    settle();
    root.reset();
    // The window holds the root too, so it has to be given another one before the last owner is
    // gone.
    window->setRootViewController(os::make<Section>("x"));
    settle();
    // Expiry shows that the root and its open drawer do not hold each other in a cycle.
    EXPECT_TRUE(weak.expired());
}

TEST_F(ZVNavigationRootViewControllerTest, ANearestDealerChangePostedOffTheMainThreadIsHandledOnIt) {
    std::vector<os::Ref<os::Object>> dealers{os::make<os::Object>()};
    // Atomic because the provider would run on the posting thread if the root did not hand the
    // work over.
    std::atomic<bool> askedOnMain{false};
    auto location = installFake<FakeLocation, ZVShellLocation>();
    location->dealers = [dealers, &askedOnMain] {
        askedOnMain = os::DispatchQueue::isMainThread();
        return dealers;
    };
    location->shouldSet = [] { return true; };
    std::thread poster([] {
        os::NotificationCenter::defaultCenter()->post(ZVNavigationRootViewController::kNearestDealerChangedNotification);
    });
    // After the join the post has returned, yet the main queue has not run, so nothing may be
    // presented yet. The settle below lets the main thread do the work.
    poster.join();
    EXPECT_FALSE(root->presentedViewController());
    settle();
    EXPECT_TRUE(askedOnMain);
    ASSERT_TRUE(root->presentedViewController());
    EXPECT_EQ(root->presentedViewController()->title(), "Link to Yard Mate");
}

// Slides that are due cover the first section before it is ever seen: no delay, no slide-in.
TEST_F(ZVNavigationRootViewControllerTest, WhatsNewWhenDueIsOnScreenBeforeTheFirstSection) {
    for (bool due : {true, false}) {
        SCOPED_TRACE(due);
        int acknowledged = 0;
        auto toolTips = installFake<FakeToolTips, ZVShellToolTips>();
        toolTips->shouldShow = [due] { return due; };
        toolTips->update = [&acknowledged] { ++acknowledged; };
        root = os::make<ZVNavigationRootViewController>();
        window->setRootViewController(root);
        os::testing::runUntilIdle();
        // Checked before the clock is moved, so slides put up after a delay would fail here.
        EXPECT_EQ(root->presentedViewController() != nullptr, due);
        if (due) { EXPECT_EQ(root->presentedViewController()->view()->frame(), window->bounds()); }
        // Moving on by 0.6 s gives a delayed presentation or a second acknowledgement the time to
        // show up, so both rounds are checked again.
        os::testing::advance(0.6);
        settle();
        EXPECT_EQ(root->presentedViewController() != nullptr, due);
        EXPECT_EQ(acknowledged, due ? 1 : 0);
    }
}

TEST_F(ZVNavigationRootViewControllerTest, ScenarioWalksTheDrawerThroughEverySection) {
    std::string dir = os::testing::TestEnvironment::sandboxFolder() + "/snapshots";
    os::ScenarioRunner runner;
    runner.setSnapshotDirectory(dir);
    const char* source = std::getenv("ZV_SOURCE_DIR");
    ASSERT_TRUE(source) << "ZV_SOURCE_DIR names the source tree";
    auto path = std::filesystem::path(source) / "tests" / "app" / "shell" / "data" / "DrawerSections.scenario";
    auto result = runner.runFile(path.string());
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.snapshots.size(), 9u);
    // A snapshot is compared with the reference picture of the same file name, so the names used
    // in the scenario and in the reference folder must agree.
    for (const auto& s : result.snapshots)
        EXPECT_TRUE(os::testing::matchesReference(os::Image::fromFile(s),
                                                  "tests/app/shell/reference/DrawerSections/" +
                                                      std::filesystem::path(s).filename().string()));
    EXPECT_EQ(root->presentedViewController(), root->viewControllerArray()[4]);
}

TEST(ZVNavigationRootViewControllerAssemblyTest, ThePhoneAssemblysHomeIsTheRootWithItsEightSectionsAndDrawer) {
    ZVNavigationRootViewController::registerScenes();
    auto factory = ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPhone>());
    factory->makeDefault();
    auto root = factory->componentForKey<ZVNavigationRootViewController>("homeViewController");
    ASSERT_TRUE(root);
    auto window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    os::testing::runUntilIdle();
    ASSERT_EQ(root->viewControllerArray().size(), 8u);
    for (const auto& section : root->viewControllerArray()) EXPECT_TRUE(section);
    EXPECT_EQ(root->topViewController(), root->viewControllerArray()[0]);
    // No settle follows: the drawer must exist and count as open as soon as the toggle returns,
    // before its animation ends.
    root->toggleNavigationDrawer();
    EXPECT_TRUE(root->navigationDrawerViewController());
    EXPECT_TRUE(root->isNavigationDrawerOpen());
    // There is no fixture to tear down here, so the default factory is put back by hand for the
    // tests that follow.
    ZCComponentFactory::resetDefaultFactory();
}
