/*
 * Drives a scroll view through drags, flicks, paging, animated and programmatic offsets, insets
 * and real window touches, then checks where the content comes to rest. A recording delegate keeps
 * the callbacks in order, so the tests can compare whole sequences as well as final offsets. The
 * fixture puts a 400-point-high view over 2000 points of content, which gives a resting range of 0
 * to 1600 that many of the expected numbers follow from. Motion over time runs on the test clock,
 * so a test must advance it or finish the scrolling before checking the end position.
 */
#include "os/ui/ScrollView.h"

#include <gtest/gtest.h>

#include "os/testing/Testing.h"
#include "os/ui/Button.h"
#include "os/ui/Window.h"
#include "PrintHelpers.h"

namespace {

using os::Point;
using os::Rect;

class RecordingScrollDelegate : public os::ScrollViewDelegate {
public:
    std::vector<std::string> calls;
    // When set, replaces the resting point the scroll view proposes at the end of a drag. When
    // empty, the proposal is left alone.
    std::optional<Point> moveTargetTo;
    Point lastVelocity;
    bool lastDecelerate = false;
    void scrollViewDidScroll(os::ScrollView&) override {
        // Runs of scroll callbacks are folded into one entry, because their number depends on how
        // many steps an animation takes. A different callback in between starts a new entry.
        if (calls.empty() || calls.back() != "didScroll") calls.push_back("didScroll");
    }
    void scrollViewWillBeginDragging(os::ScrollView&) override { calls.push_back("willBeginDragging"); }
    void scrollViewWillEndDraggingWithVelocity(os::ScrollView&, Point v, Point* target) override {
        calls.push_back("willEndDragging");
        lastVelocity = v;
        // The target is an in-out argument: writing through the pointer is how a delegate
        // redirects the deceleration.
        if (moveTargetTo) *target = *moveTargetTo;
    }
    void scrollViewDidEndDragging(os::ScrollView&, bool decelerate) override {
        calls.push_back("didEndDragging");
        lastDecelerate = decelerate;
    }
    void scrollViewWillBeginDecelerating(os::ScrollView&) override { calls.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(os::ScrollView&) override { calls.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(os::ScrollView&) override { calls.push_back("didEndScrollingAnimation"); }
    void scrollViewDidScrollToTop(os::ScrollView&) override { calls.push_back("didScrollToTop"); }
};

// The scroll view sits in a window so that touches and status-bar taps can reach it. The delegate
// is attached last, after the content size is set.
struct ScrollFixture : ::testing::Test {
    os::Ref<os::Window> window = os::make<os::Window>(Rect(0, 0, 320, 480));
    os::Ref<os::ScrollView> scroll = os::make<os::ScrollView>(Rect(0, 0, 320, 400));
    std::shared_ptr<RecordingScrollDelegate> delegate = std::make_shared<RecordingScrollDelegate>();
    void SetUp() override {
        window->addSubview(scroll);
        scroll->setContentSize({320, 2000});
        scroll->setDelegate(delegate);
    }
};

TEST_F(ScrollFixture, DragWithoutVelocityStopsWhereItIs) {
    scroll->beginDragging();
    // Moving the finger up by 100 raises the offset by 100, since the content follows the finger.
    scroll->dragBy({0, -100});
    scroll->endDragging({0, 0});
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging"}));
    EXPECT_FALSE(delegate->lastDecelerate);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 100}));
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollFixture, FlickDeceleratesOnTheClockToTheDelegatesTarget) {
    delegate->moveTargetTo = Point{0, 600};
    scroll->beginDragging();
    scroll->dragBy({0, -50});
    scroll->endDragging({0, -1000});  // finger up fast: content moves down the page
    // The finger's velocity is negative but the delegate sees a positive one, as it is told how
    // the offset moves.
    EXPECT_GT(delegate->lastVelocity.y, 0);
    EXPECT_TRUE(delegate->lastDecelerate);
    EXPECT_TRUE(scroll->isDecelerating());
    // Long enough for the deceleration to run out. The offset then lands on the delegate's 600 and
    // not where the flick alone would have ended.
    os::testing::advance(3);
    EXPECT_FALSE(scroll->isDecelerating());
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 600}));
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"willBeginDragging", "didScroll", "willEndDragging", "didEndDragging",
                                        "willBeginDecelerating", "didScroll", "didEndDecelerating"}));
}

// A page is as tall as the view, 400 points, so half a page is 200. A slow drag of 100 falls back
// to 0 and one of 250 goes on to 400; with a flick, its direction decides.
TEST_F(ScrollFixture, PagingStopsOnPageBoundariesInTheFlickDirection) {
    struct Case {
        double drag;
        double velocity;
        double expected;
    };
    const Case cases[] = {
        {-100, 0, 0},       // less than half a page, no flick: back
        {-250, 0, 400},     // more than half: next page
        {-50, -500, 400},   // a flick forward moves on
        {-250, 500, 0},     // a flick back wins over distance
    };
    scroll->setPagingEnabled(true);
    for (const auto& c : cases) {
        // Each case starts from the first page, otherwise the page reached by the previous case
        // would shift the result.
        scroll->setContentOffset({0, 0});
        scroll->beginDragging();
        scroll->dragBy({0, c.drag});
        scroll->endDragging({0, c.velocity});
        // Settles any remaining motion at once, without counting on a particular duration.
        scroll->finishScrolling();
        EXPECT_EQ(scroll->contentOffset().y, c.expected) << "drag " << c.drag << " velocity " << c.velocity;
    }
}

TEST_F(ScrollFixture, AnimatedOffsetAndScrollRectToVisible) {
    scroll->setContentOffsetAnimated({0, 300}, true);
    EXPECT_TRUE(scroll->isScrollAnimating());
    os::testing::advance(0.5);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 300}));
    EXPECT_EQ(delegate->calls.back(), "didEndScrollingAnimation");

    scroll->scrollRectToVisible(Rect(0, 300, 10, 10), false);  // already visible
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 300}));
    // Scrolls only as far as needed: the rectangle ends at 1050, and 1050 minus the height of 400
    // gives 650.
    scroll->scrollRectToVisible(Rect(0, 1000, 10, 50), false);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 650}));
    // The rectangle reaches 2090, past the end of the content, so the offset stops at 2000 - 400 =
    // 1600.
    scroll->scrollRectToVisible(Rect(0, 1990, 10, 100), false);  // clamped to the content
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 1600}));
    // A target above the visible part is aligned with the top edge, giving its own y of 20.
    scroll->scrollRectToVisible(Rect(0, 20, 10, 10), false);
    EXPECT_EQ(scroll->contentOffset(), (Point{0, 20}));
}

// Observers of "contentOffset": the initial call, then one per change, programmatic or dragged.
TEST_F(ScrollFixture, ContentOffsetIsObservable) {
    std::vector<double> seen;
    scroll->addObserver(this, "contentOffset", {.initial = true},
                        [&](const std::string&, os::Object&) { seen.push_back(scroll->contentOffset().y); });
    scroll->setContentOffset({0, 40});
    scroll->setContentOffset({0, 40});  // no change, no call
    scroll->beginDragging();
    scroll->dragBy({0, -60});
    scroll->endDragging({0, 0});
    // The callback writes to a local vector, while the scroll view belongs to the fixture and
    // outlives it. Removing the observer also keeps the next offset change out of the list.
    scroll->removeObserver(this);
    scroll->setContentOffset({0, 0});
    // 0 is the initial call, 40 the first change, and 100 is 40 plus the 60 points dragged.
    EXPECT_EQ(seen, (std::vector<double>{0, 40, 100}));
}

TEST_F(ScrollFixture, InsetsWidenTheRestingRangeAndScrollToTopUsesThem) {
    scroll->setContentInset({64, 0, 44, 0});
    // The top inset lets the content rest 64 points lower, hence the negative minimum; the bottom
    // inset extends the maximum from 1600 to 1644.
    EXPECT_EQ(scroll->minimumContentOffset(), (Point{0, -64}));
    EXPECT_EQ(scroll->maximumContentOffset(), (Point{0, 2000 + 44 - 400}));
    scroll->setContentOffset({0, 500});
    EXPECT_TRUE(scroll->scrollToTop());
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -64}));
    EXPECT_EQ(delegate->calls.back(), "didScrollToTop");

    // The status-bar tap finds it, unless two scroll views would answer.
    scroll->setContentOffset({0, 500});
    EXPECT_TRUE(window->tapStatusBar());
    EXPECT_EQ(scroll->contentOffset(), (Point{0, -64}));
    // Even a tiny second scroll view makes the tap ambiguous, so the window reports that nothing
    // was scrolled.
    window->addSubview(os::make<os::ScrollView>(Rect(0, 0, 10, 10)));
    EXPECT_FALSE(window->tapStatusBar());
}

TEST_F(ScrollFixture, FingerDragThroughTheWindowScrollsAndCancelsTheButton) {
    auto button = os::make<os::Button>(Rect(0, 100, 320, 44));
    scroll->addSubview(button);
    int ups = 0, cancels = 0;
    button->addTarget(nullptr, [&](const os::Ref<os::Control>&, const os::Event*) { ++ups; }, os::ControlEventTouchUpInside);
    button->addTarget(nullptr, [&](const os::Ref<os::Control>&, const os::Event*) { ++cancels; }, os::ControlEventTouchCancel);
    window->touchBegan({100, 120});
    window->touchMoved({100, 100});
    window->touchMoved({100, 60});
    // With the offset at 60, window y 60 is content y 120, which is still inside the button. The
    // missing touch-up therefore comes from the cancelled touch and not from the finger having
    // left the button.
    window->touchEnded({100, 60});
    EXPECT_EQ(ups, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(scroll->contentOffset().y, 60);  // the full finger travel
    EXPECT_EQ(delegate->calls.front(), "willBeginDragging");

    // With scrolling off the same drag is the button's.
    scroll->setScrollEnabled(false);
    // Turning scrolling off stops the finger but not code. The reset puts the button back at
    // window y 100 to 144, so the touch from 120 to 110 begins and ends inside it.
    scroll->setContentOffset({0, 0});
    window->touchBegan({100, 120});
    window->touchMoved({100, 110});
    window->touchEnded({100, 110});
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(scroll->contentOffset().y, 0);
}

}  // namespace
