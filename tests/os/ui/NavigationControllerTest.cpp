/*
 * Drives a navigation controller by code and by taps and checks that its stack of screens, its bar
 * and the room for the content stay in step. Screens made by recorder() write their callbacks to a
 * log shared through the fixture, which is cleared between steps so that a comparison covers one
 * action. Animated changes finish only when time is advanced or the driver runs the transitions
 * out, and frames are read after a layout pass where one is needed. One test lays out a bar alone,
 * without a controller.
 */
#include "os/ui/NavigationController.h"

#include "ControllerTestSupport.h"
#include <cmath>

#include "os/gfx/TextLayout.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/NavigationBar.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Label.h"
#include "os/ui/View.h"

namespace {

using namespace uitest;
using os::make;
using os::NavigationController;
using os::Ref;

class NavigationControllerTest : public UIFixture {
protected:
    // Clears the log once the root is in the window, so the callbacks of its first showing stay
    // out of what a test compares.
    Ref<NavigationController> showNav(const Ref<os::ViewController>& root) {
        auto nav = NavigationController::withRootViewController(root);
        window->setRootViewController(nav);
        log.clear();
        return nav;
    }
};

TEST_F(NavigationControllerTest, PushAndPopSendAppearanceInOrderAndPopReturnsTheScreen) {
    auto a = recorder("A");
    auto nav = showNav(a);
    auto b = recorder("B");
    nav->pushViewControllerAnimated(b, true);
    EXPECT_EQ(nav->topViewController(), b);
    EXPECT_EQ(b->navigationController(), nav.get());
    // The view loads before any appearance call, and didMove arrives within the push itself. The
    // two did-appearance calls are missing because they wait for the transition to end.
    EXPECT_EQ(log, (Log{"B.willMove", "B.viewDidLoad", "A.willDisappear", "B.willAppear", "B.didMove"}));
    log.clear();
    // Advancing by exactly the transition's duration is enough to complete it.
    os::testing::advance(os::ViewController::kTransitionDuration);
    EXPECT_EQ(log, (Log{"A.didDisappear", "B.didAppear"}));
    EXPECT_EQ(a->viewIfLoaded()->superview(), nullptr);  // only the top screen is in the tree
    log.clear();

    EXPECT_EQ(nav->popViewControllerAnimated(false), b);
    // Without animation the whole sequence runs inside the call, and the screen hears that it has
    // left its parent last of all.
    EXPECT_EQ(log, (Log{"B.willMoveNil", "B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear", "B.didMoveNil"}));
    // A pop at the root returns null and leaves the stack at one screen, so there is always
    // something to show.
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);  // the root stays
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(NavigationControllerTest, PopToRootReturnsThePoppedScreensAndOnlyTheTopOneHearsAppearance) {
    auto a = recorder("A"), b = recorder("B"), c = recorder("C");
    auto nav = showNav(a);
    nav->pushViewControllerAnimated(b, false);
    nav->pushViewControllerAnimated(c, false);
    log.clear();
    auto popped = nav->popToRootViewControllerAnimated(false);
    // The popped screens come back in stack order, lowest first. B was covered by C and not on
    // show, so it gets no appearance calls.
    EXPECT_EQ(popped, (std::vector<Ref<os::ViewController>>{b, c}));
    // The parent change callbacks are filtered out, so only the order of appearance is compared.
    EXPECT_EQ(without(log, "Move"), (Log{"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
}

TEST_F(NavigationControllerTest, SetViewControllersMakesTheOnlyScreenAndPushingTwiceIsIgnored) {
    auto a = recorder("A"), b = recorder("B");
    auto nav = showNav(a);
    // Replacing the stack detaches the old screen from its parent and puts the new one's view in
    // the tree without a push.
    nav->setViewControllers({b});
    EXPECT_EQ(nav->viewControllers(), (std::vector<Ref<os::ViewController>>{b}));
    EXPECT_EQ(a->parentViewController(), nullptr);
    EXPECT_EQ(b->view()->superview() != nullptr, true);
    // b is on the stack already. A second entry would make a later pop uncover the very screen it
    // had just removed.
    nav->pushViewControllerAnimated(b, false);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(NavigationControllerTest, BackButtonCallsTheOverridablePopAndBarShowsTitles) {
    // Counts the pops that pass through the virtual method, which shows that the back button calls
    // the override a subclass supplies and does not change the stack behind its back.
    struct CountingNav : NavigationController {
        using NavigationController::NavigationController;
        int pops = 0;
        Ref<os::ViewController> popViewControllerAnimated(bool animated) override {
            ++pops;
            return NavigationController::popViewControllerAnimated(animated);
        }
    };
    auto a = recorder("A");
    a->setTitle("Home");
    // Made directly because showNav builds a plain NavigationController, whose pops would not be
    // counted.
    auto nav = make<CountingNav>(a);
    window->setRootViewController(nav);
    auto b = recorder("B");
    b->setTitle("Detail");
    auto titleView = make<os::View>(os::Rect(0, 0, 100, 30));
    b->navigationItem()->setTitleView(titleView);
    nav->pushViewControllerAnimated(b, false);
    // The back button carries the title of the screen beneath, not that of the one on show.
    EXPECT_EQ(nav->navigationBar()->backButton()->currentTitle(), "Home");
    EXPECT_EQ(titleView->superview(), nav->navigationBar());

    os::testing::UIDriver ui(window);
    ASSERT_TRUE(ui.tapLabel("Home"));
    ui.finishTransitions();
    EXPECT_EQ(nav->pops, 1);
    EXPECT_EQ(nav->topViewController(), a);
    EXPECT_EQ(nav->navigationBar()->title(), "Home");
    // With only the root left there is nowhere to go back to, so the bar has no back button at
    // all.
    EXPECT_EQ(nav->navigationBar()->backButton(), nullptr);
    // The title view is kept across showings.
    nav->pushViewControllerAnimated(b, false);
    EXPECT_EQ(b->navigationItem()->titleView(), titleView);
}

TEST_F(NavigationControllerTest, TheTitleTakesTheRoomTheItemsLeaveAndALongBackTitleBecomesBack) {
    // The first three members describe the bar and the last three what it should show at a width
    // of 320. In the first row the title fits in the middle beside "All Models"; in the second it
    // is whole only once the back title shrinks to "Back"; in the third it is cut even so. Where
    // centred is false the middle is simply not checked.
    struct Case {
        const char* back;
        const char* title;
        bool withRightItem;
        const char* shownBack;
        bool centred;
        bool titleWhole;
    } cases[] = {
        {"All Models", "Solenne", false, "All Models", true, true},
        {"All Models", "2015 Aurelia Solenne", false, "Back", false, true},
        {"Research", "2015 Aurelia Solenne Premium Touring Sedan", true, "Back", false, false},
        {"All", "Aurelia Solenne", true, "All", false, true},
    };
    for (const auto& c : cases) {
        auto bar = make<os::NavigationBar>(os::Rect(0, 0, 320, 44));
        auto top = make<os::NavigationItem>(c.title);
        if (c.withRightItem) top->setRightBarButtonItem(make<os::BarButtonItem>("Edit", os::BarButtonItemStyle::Bordered));
        // The second item is the one to go back to, and its title becomes the back button's.
        bar->showItems(top, make<os::NavigationItem>(c.back));
        bar->layoutIfNeeded();
        auto back = bar->backButton();
        auto title = bar->titleLabel();
        ASSERT_TRUE(back);
        EXPECT_EQ(back->currentTitle(), c.shownBack) << c.title;
        // Measured in the button's own font, so the comparison holds whatever font the bar picks.
        double backText = os::sizeWithFont(c.shownBack, back->titleLabel()->font()).width;
        EXPECT_GE(back->frame().width(), backText) << c.title;  // the back title is never cut
        EXPECT_GE(title->frame().minX(), back->frame().maxX()) << c.title;
        // The text's full width, rounded up to whole points. A title counts as whole when its
        // frame is at least this wide.
        double natural = std::ceil(title->sizeThatFits({0, 0}).width);
        EXPECT_EQ(title->frame().width() >= natural, c.titleWhole)
            << c.title << ": " << title->frame().minX() << "+" << title->frame().width() << " of " << natural;
        if (c.centred) { EXPECT_DOUBLE_EQ(title->frame().midX(), 160) << c.title; }
        // The bar ends at 320 and keeps 8 points free at the right, so the title may reach 312.
        // With a right item, that item ends at 312 and the title has to stop at the item's left
        // edge.
        double right = 312;
        if (c.withRightItem) {
            // Relies on the right item's view being the last subview of the bar.
            ASSERT_EQ(bar->subviews().back()->frame().maxX(), 312);
            right = bar->subviews().back()->frame().minX();
        }
        EXPECT_LE(title->frame().maxX(), right) << c.title;
    }
}

TEST_F(NavigationControllerTest, ABarItemsNewTitleShowsAtOnce) {
    auto a = recorder("A");
    auto item = make<os::BarButtonItem>("Edit", os::BarButtonItemStyle::Bordered);
    a->navigationItem()->setRightBarButtonItem(item);
    auto nav = showNav(a);
    os::testing::UIDriver ui(window);
    ui.layout();
    ASSERT_TRUE(ui.findByLabel("Edit"));
    // Only the item is changed and it is not set on the navigation item again, so the bar has to
    // follow the item by itself.
    item->setTitle("Done");
    ui.layout();
    EXPECT_FALSE(ui.findByLabel("Edit"));
    ASSERT_TRUE(ui.findByLabel("Done"));
    // No layout pass comes after this, so the button must take on the enabled state at once.
    item->setEnabled(false);
    EXPECT_FALSE(std::dynamic_pointer_cast<os::Button>(ui.findByLabel("Done"))->isEnabled());
}

TEST_F(NavigationControllerTest, BarItemsRunTheirActionsAndHidingTheBarGivesTheContentTheWholeView) {
    auto a = recorder("A");
    int taps = 0;
    a->navigationItem()->setRightBarButtonItem(
        make<os::BarButtonItem>("Close", os::BarButtonItemStyle::Done, [&](os::BarButtonItem&) { ++taps; }));
    auto nav = showNav(a);
    os::testing::UIDriver ui(window);
    ASSERT_TRUE(ui.tapLabel("Close"));
    EXPECT_EQ(taps, 1);
    // Measured anew at each call and in window coordinates, since hiding the bar moves the
    // content.
    auto inWindow = [&] { return a->view()->convertRectToView(a->view()->bounds(), window); };
    // The content starts at 20 for the status bar plus 44 for the bar, which is 64, and the
    // remaining 504 points reach the window's bottom at 568.
    EXPECT_EQ(inWindow(), os::Rect(0, 64, 320, 504));  // under the status bar and the bar
    nav->setNavigationBarHidden(true);
    // With the bar hidden the status bar's room goes too, and the content runs from the very top.
    EXPECT_EQ(inWindow(), window->bounds());
}

TEST_F(NavigationControllerTest, ANavigationViewBelowTheStatusBarKeepsNoRoomForIt) {
    auto a = recorder("A");
    auto nav = NavigationController::withRootViewController(a);
    auto holder = make<os::View>(window->bounds());
    window->addSubview(holder);
    os::testing::UIDriver ui(window);
    // Both tops are taken in window coordinates, because the navigation view itself moves from
    // case to case.
    auto barTop = [&] { return nav->navigationBar()->convertRectToView(nav->navigationBar()->bounds(), window).minY(); };
    auto contentTop = [&] { return a->view()->convertRectToView(a->view()->bounds(), window).minY(); };
    // In the window's top left corner the bar sits under the status bar; beside a tray from y 20
    // the bar is at the view's top; half under the status bar, half the room is kept.
    struct Case {
        double y, bar;
    };
    // In these cases the bar's top is the larger of y and 20. At y 10 the bar sits 10 points down
    // inside its view, which puts it at 20 in the window; at y 40 it sits at the view's own top.
    for (const Case& c : {Case{0, 20}, Case{20, 20}, Case{10, 20}, Case{40, 40}}) {
        SCOPED_TRACE(c.y);
        nav->view()->setFrame(os::Rect(52, c.y, 268, 500));
        // The view is added in the first round only. After that just its frame changes, so the
        // room for the status bar has to be worked out again from a move alone.
        if (!nav->view()->superview()) holder->addSubview(nav->view());
        ui.layout();
        EXPECT_EQ(barTop(), c.bar);
        EXPECT_EQ(contentTop(), c.bar + os::NavigationBar::kHeight);
    }
    // The holder was added to the fixture's window by hand and not through a root view controller,
    // so it is taken out by hand as well.
    holder->removeFromSuperview();
}

TEST_F(NavigationControllerTest, VisibleControllerIsTheModalWhenOneIsUpAndDelegateHearsWillShow) {
    struct Delegate : os::NavigationControllerDelegate {
        std::vector<std::string> shown;
        void navigationControllerWillShowViewController(NavigationController&, os::ViewController& c, bool) override {
            // The cast is unchecked and holds because each screen pushed in this test comes from
            // recorder().
            shown.push_back(static_cast<RecordingController&>(c).name());
        }
    };
    auto a = recorder("A"), b = recorder("B"), m = recorder("M");
    auto nav = showNav(a);
    auto d = std::make_shared<Delegate>();
    nav->setDelegate(d);
    nav->pushViewControllerAnimated(b, false);
    // Presented by the pushed screen and not by the navigation controller, which must still find
    // it as the visible one.
    b->presentViewController(m, false);
    EXPECT_EQ(nav->visibleViewController(), m);
    EXPECT_EQ(nav->topViewController(), b);
    // The root was shown before the delegate was set, and a modal presentation is not a push, so
    // only B is reported.
    EXPECT_EQ(d->shown, (std::vector<std::string>{"B"}));
    EXPECT_EQ(nav->supportedInterfaceOrientations(), os::InterfaceOrientationMaskPortrait);
    EXPECT_FALSE(nav->shouldAutorotate());
}

TEST_F(NavigationControllerTest, WithoutANavigationControllerAPushSegueShowsNothing) {
    auto a = recorder("A");
    window->setRootViewController(a);
    auto segue = make<os::StoryboardSegue>("Push", os::SegueKind::Push, a, recorder("B"));
    // With no navigation controller above the source there is no stack to push on, and the segue
    // does not fall back to presenting the screen modally.
    segue->perform();
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(a->navigationController(), nullptr);
}

}  // namespace
