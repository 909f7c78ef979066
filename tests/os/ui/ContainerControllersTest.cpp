/*
 * Checks how tab bar, page view and popover controllers pass appearance calls to their content and
 * when they call their delegates. Each test puts recording controllers into a container, makes it
 * the window's root or presents it from there, and compares the fixture's shared log with an exact
 * sequence. Changes made from code are set against those made by taps, swipes or a user dismissal,
 * because delegate calls differ between the two. The log is cleared or filtered before comparing,
 * so a new lifecycle call in a container shows up as a failure here.
 */
#include "os/ui/TabBarController.h"

#include "ControllerTestSupport.h"
#include "os/ui/Button.h"
#include "os/ui/PageViewController.h"
#include "os/ui/TabBarItem.h"

namespace {

using namespace uitest;
using os::make;
using os::Ref;

class ContainerControllersTest : public UIFixture {};

// Turns the controllers it is handed into tab indexes, so tests can compare plain numbers. `asked`
// grows even when `allow` is false, while `selected` grows only when a selection is reported.
struct Guard : os::TabBarControllerDelegate {
    bool allow = true;
    std::vector<long> asked, selected;
    bool tabBarControllerShouldSelectViewController(os::TabBarController& t, os::ViewController& c) override {
        for (long i = 0; i < static_cast<long>(t.viewControllers().size()); ++i)
            if (t.viewControllers()[i].get() == &c) asked.push_back(i);
        return allow;
    }
    void tabBarControllerDidSelectViewController(os::TabBarController& t, os::ViewController&) override {
        // Reads the index from the tab bar controller, so the recorded value also shows that the
        // selection had already changed when the delegate was called.
        selected.push_back(t.selectedIndex());
    }
};

TEST_F(ContainerControllersTest, ShouldSelectIsAskedOnUserTapsOnlyAndOnlyTheSelectedTabAppears) {
    auto tabs = make<os::TabBarController>();
    auto a = recorder("A"), b = recorder("B");
    a->setTitle("Search");
    b->setTitle("Saved");
    tabs->setViewControllers({a, b});
    auto guard = std::make_shared<Guard>();
    tabs->setDelegate(guard);
    window->setRootViewController(tabs);
    // B has no entry at all: the view of a tab that is not selected is not even loaded.
    EXPECT_EQ(without(log, "Move"), (Log{"A.viewDidLoad", "A.willAppear", "A.didAppear"}));
    log.clear();

    tabs->setSelectedIndex(1);  // from code: no question
    EXPECT_TRUE(guard->asked.empty());
    // Compared without a filter, so it also proves that switching tabs sends no parent moves. The
    // outgoing controller hears of its disappearance before the incoming view is loaded.
    EXPECT_EQ(log, (Log{"A.willDisappear", "B.viewDidLoad", "B.willAppear", "A.didDisappear", "B.didAppear"}));

    os::testing::UIDriver ui(window);
    guard->allow = false;
    ASSERT_TRUE(ui.tapLabel("Search"));
    // The refused tap was still put to the delegate, with index 0, but the selection stays at 1.
    EXPECT_EQ(guard->asked, (std::vector<long>{0}));
    EXPECT_EQ(tabs->selectedIndex(), 1);
    guard->allow = true;
    ui.tapLabel("Search");
    EXPECT_EQ(tabs->selectedIndex(), 0);
    // One entry after three attempts: neither the change from code nor the refused tap is reported
    // as a selection.
    EXPECT_EQ(guard->selected, (std::vector<long>{0}));
    EXPECT_EQ(a->tabBarController(), tabs.get());
    // The bar takes the bottom 49 points of the 568 point window, so it starts at y 519.
    EXPECT_EQ(tabs->tabBarFrame(), os::Rect(0, 568 - 49, 320, 49));
    EXPECT_EQ(ui.visibleViewController(), a);
}

// Serves as data source and delegate at once, with the order of `pages` as the reading order. A
// null neighbour tells the pager that there is no page that way.
struct Pages : os::PageViewControllerDataSource, os::PageViewControllerDelegate {
    std::vector<Ref<os::ViewController>> pages;
    std::vector<std::string> finished;
    long indexOf(os::ViewController& p) {
        for (long i = 0; i < static_cast<long>(pages.size()); ++i)
            if (pages[i].get() == &p) return i;
        return -1;
    }
    Ref<os::ViewController> pageViewControllerViewControllerBefore(os::PageViewController&, os::ViewController& p) override {
        long i = indexOf(p);
        return i > 0 ? pages[i - 1] : nullptr;
    }
    Ref<os::ViewController> pageViewControllerViewControllerAfter(os::PageViewController&, os::ViewController& p) override {
        long i = indexOf(p);
        // With two pages, index 0 gives 1 < 2 and returns the second page; index 1 gives 2 < 2,
        // which fails, and returns null. The cast keeps the comparison signed.
        return i + 1 < static_cast<long>(pages.size()) ? pages[i + 1] : nullptr;
    }
    void pageViewControllerDidFinishAnimating(os::PageViewController&, bool, const std::vector<Ref<os::ViewController>>& prev,
                                              bool completed) override {
        // Names the page that was being left, not the one arrived at. `prev` must not be empty,
        // since its front is read without a check.
        finished.push_back(std::to_string(indexOf(*prev.front())) + (completed ? " completed" : " cancelled"));
    }
};

TEST_F(ContainerControllersTest, PageViewSwipesNeedADataSourceAndPagesGetAppearanceCalls) {
    auto pager = make<os::PageViewController>();
    auto p0 = recorder("P0"), p1 = recorder("P1");
    pager->setViewControllers({p0}, os::PageViewControllerNavigationDirection::Forward, false);
    window->setRootViewController(pager);
    EXPECT_FALSE(pager->swipe(os::PageViewControllerNavigationDirection::Forward));  // no data source
    auto source = std::make_shared<Pages>();
    source->pages = {p0, p1};
    pager->setDataSource(source);
    pager->setDelegate(source);
    // Drops P0's first appearance, so the log below holds only what the swipes caused.
    log.clear();
    // The false makes this a swipe that is not carried through. It still returns true, because a
    // next page exists, but P0 stays the current page.
    EXPECT_TRUE(pager->swipe(os::PageViewControllerNavigationDirection::Forward, false));
    EXPECT_EQ(pager->viewControllers().front(), p0);
    EXPECT_TRUE(pager->swipe(os::PageViewControllerNavigationDirection::Forward));
    EXPECT_EQ(pager->viewControllers().front(), p1);
    EXPECT_FALSE(pager->swipe(os::PageViewControllerNavigationDirection::Forward));  // the last page
    EXPECT_EQ(source->finished, (std::vector<std::string>{"0 cancelled", "0 completed"}));
    // The first line is the cancelled swipe: P1 is loaded and told it will appear, then disappears
    // without ever getting didAppear, and P0 hears nothing. The second line is the completed
    // swipe, where P1 is not loaded again.
    EXPECT_EQ(without(log, "Move"), (Log{"P1.viewDidLoad", "P1.willAppear", "P1.willDisappear", "P1.didDisappear",
                                         "P0.willDisappear", "P1.willAppear", "P0.didDisappear", "P1.didAppear"}));
}

TEST_F(ContainerControllersTest, AFingerSwipedAcrossThePagerTurnsThePage) {
    auto pager = make<os::PageViewController>();
    auto p0 = recorder("P0"), p1 = recorder("P1");
    auto source = std::make_shared<Pages>();
    source->pages = {p0, p1};
    pager->setDataSource(source);
    pager->setDelegate(source);
    pager->setViewControllers({p0}, os::PageViewControllerNavigationDirection::Forward, false);
    window->setRootViewController(pager);
    // The finger travels 210 points to the left and only 5 down, so the movement is clearly
    // horizontal.
    window->touchBegan({250, 200});
    window->touchEnded({40, 205});  // to the left: the next page
    EXPECT_EQ(pager->viewControllers().front(), p1);
    window->touchBegan({250, 200});
    window->touchEnded({40, 205});  // no page after the last
    EXPECT_EQ(pager->viewControllers().front(), p1);
    window->touchBegan({40, 200});
    window->touchEnded({250, 195});  // to the right: back
    EXPECT_EQ(pager->viewControllers().front(), p0);
    // The swipe past the last page adds no entry; the two entries name the pages left, P0 and then
    // P1.
    EXPECT_EQ(source->finished, (std::vector<std::string>{"0 completed", "1 completed"}));
}

TEST_F(ContainerControllersTest, PopoverDidDismissIsSentOnUserDismissalOnly) {
    struct Delegate : os::PopoverControllerDelegate {
        int dismissed = 0;
        void popoverControllerDidDismissPopover(os::PopoverController&) override { ++dismissed; }
    };
    auto root = recorder("R");
    window->setRootViewController(root);
    auto content = recorder("C");
    auto popover = make<os::PopoverController>(content);
    auto d = std::make_shared<Delegate>();
    popover->setDelegate(d);
    popover->setPopoverContentSize({300, 132});
    popover->presentPopoverFromRect({100, 100, 20, 20}, root->view(), os::PopoverArrowDirectionUp, true);
    EXPECT_TRUE(popover->isPopoverVisible());
    popover->dismissPopoverAnimated(false);
    // A dismissal from code is not reported; only the `userDismiss` below raises the count.
    EXPECT_EQ(d->dismissed, 0);
    popover->presentPopoverFromRect({100, 100, 20, 20}, root->view(), os::PopoverArrowDirectionUp, true);
    EXPECT_TRUE(popover->userDismiss());
    EXPECT_EQ(d->dismissed, 1);
    // The same popover is presented twice, yet C loads its view once: the content is kept between
    // presentations and gets just the appearance calls again. The filter removes the root
    // controller's entries.
    EXPECT_EQ(without(log, "R."), (Log{"C.viewDidLoad", "C.willAppear", "C.didAppear", "C.willDisappear", "C.didDisappear",
                                        "C.willAppear", "C.didAppear", "C.willDisappear", "C.didDisappear"}));
}

// The frame keeps 10 points from the window's edges (320 x 568), narrows a content wider than
// the room and turns its arrow down when only that is allowed or the box fits only above.
TEST_F(ContainerControllersTest, PopoverFrameStaysOnScreenAndPointsAtItsAnchor) {
    auto root = recorder("R");
    window->setRootViewController(root);
    struct Case {
        os::Rect anchor;
        os::Size content;
        unsigned arrows;
        os::Rect frame, contentFrame;
    };
    // In the first row the 200 x 100 content gets 1 point at each side, 20 above for the arrow and
    // 7 below, so the frame is 202 x 127. Centred on the anchor at x 110 it would start at 9, and
    // the margin moves it to 10. In the second row the right margin limits x to 320 - 10 - 242 =
    // 68. In the fourth, 530 + 127 goes past the bottom, so the box sits above at 500 - 127 = 373,
    // with the 20 points now under the content.
    const Case cases[] = {
        {{100, 100, 20, 20}, {200, 100}, os::PopoverArrowDirectionUp, {10, 120, 202, 127}, {1, 20, 200, 100}},
        {{280, 40, 40, 30}, {240, 100}, os::PopoverArrowDirectionUp, {68, 70, 242, 127}, {1, 20, 240, 100}},
        {{0, 40, 40, 30}, {400, 100}, os::PopoverArrowDirectionUp, {10, 70, 300, 127}, {1, 20, 298, 100}},
        {{100, 500, 40, 30}, {200, 100}, os::PopoverArrowDirectionAny, {19, 373, 202, 127}, {1, 7, 200, 100}},
        {{100, 300, 40, 30}, {200, 100}, os::PopoverArrowDirectionDown, {19, 173, 202, 127}, {1, 7, 200, 100}},
    };
    for (const auto& c : cases) {
        auto popover = make<os::PopoverController>(recorder("C"));
        popover->setPopoverContentSize(c.content);
        popover->presentPopoverFromRect(c.anchor, root->view(), c.arrows, false);
        auto frame = popover->containerView();
        EXPECT_EQ(frame->frame(), c.frame) << c.anchor.origin.x << "," << c.anchor.origin.y;
        EXPECT_EQ(popover->contentViewController()->view()->frame(), c.contentFrame) << c.anchor.origin.x << "," << c.anchor.origin.y;
        // The box hangs directly in the window, not in the view it was presented from, so the
        // expected frames are window coordinates.
        EXPECT_EQ(frame->superview().get(), window.get());
        // Taken down before the next case, so that each popover is measured with no other one
        // showing.
        popover->dismissPopoverAnimated(false);
    }
}

}  // namespace
