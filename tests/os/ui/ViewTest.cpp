/*
 * Builds small view trees, changes one thing at a time and compares geometry, subview order,
 * callbacks, layout counts, hit tests and converted points with values worked out by hand. The
 * tests share no state, since each makes its own views. CountingView serves the tests where the
 * number or order of hook calls matters. Layout is deferred, so a layout count is read after
 * runUntilIdle has drained the pending work, or after layoutIfNeeded has forced the pass.
 */
#include "os/ui/View.h"

#include <gtest/gtest.h>

#include <cmath>

#include "os/testing/Testing.h"
#include "PrintHelpers.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Window.h"

namespace {

using os::Point;
using os::Rect;
using os::Ref;
using os::View;

// Logs the move hooks in one list, so their relative order can be compared, and only counts layout
// passes. None of the overrides calls the base class.
class CountingView : public View {
public:
    using View::View;
    int layouts = 0;
    std::vector<std::string> calls;
    void layoutSubviews() override { ++layouts; }
    // The text tells a null destination from a real one, so a removal reads differently from an
    // insertion. The did hooks get no argument and have one text each.
    void willMoveToSuperview(const Ref<View>& s) override { calls.push_back(s ? "willMoveTo" : "willMoveToNil"); }
    void didMoveToSuperview() override { calls.push_back("didMove"); }
    void willMoveToWindow(const Ref<os::Window>& w) override { calls.push_back(w ? "willWindow" : "willNilWindow"); }
    void didMoveToWindow() override { calls.push_back("didWindow"); }
};

TEST(View, FrameBoundsAndCentreStayConsistentUnderTransforms) {
    auto v = os::make<View>(Rect(10, 20, 100, 50));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));
    // The centre is the origin plus half the size: 10 + 100/2 = 60 and 20 + 50/2 = 45.
    EXPECT_EQ(v->center(), (Point{60, 45}));
    v->setTransform(os::AffineTransform::makeScale(2, 2));
    // Scaling works about the centre (60, 45), which stays put. The size doubles to 200 by 100, so
    // the origin is 60 - 100 = -40 and 45 - 50 = -5.
    EXPECT_EQ(v->frame(), Rect(-40, -5, 200, 100));
    EXPECT_EQ(v->bounds(), Rect(0, 0, 100, 50));  // the transform leaves bounds alone
    v->setTransform(os::AffineTransform::identity());
    v->setCenter({0, 0});
    // Setting the centre keeps the size, so the origin lands half of 100 by 50 before the new
    // centre.
    EXPECT_EQ(v->frame(), Rect(-50, -25, 100, 50));
}

TEST(View, SubviewOrderOperations) {
    auto root = os::make<View>();
    auto a = os::make<View>(), b = os::make<View>(), c = os::make<View>(), d = os::make<View>();
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubviewAtIndex(c, 0);
    // The list runs from back to front, so index 0 is the rearmost view.
    EXPECT_EQ(root->subviews(), (std::vector<Ref<View>>{c, a, b}));
    root->insertSubviewBelow(d, a);
    EXPECT_EQ(root->subviews(), (std::vector<Ref<View>>{c, d, a, b}));
    root->bringSubviewToFront(c);
    root->sendSubviewToBack(b);
    EXPECT_EQ(root->subviews(), (std::vector<Ref<View>>{b, d, a, c}));
    // The view is taken out before its new place is found: b, d, a, c becomes d, a, c, and b then
    // goes in just after a.
    root->insertSubviewAbove(b, a);  // moving an existing subview
    EXPECT_EQ(root->subviews(), (std::vector<Ref<View>>{d, a, b, c}));
    root->addSubview(d);  // adding again brings to front
    EXPECT_EQ(root->subviews().back(), d);
    // An index past the end counts as the end, and a is moved rather than listed twice.
    root->insertSubviewAtIndex(a, 99);
    EXPECT_EQ(root->subviews().back(), a);

    // Moving to another superview removes it from the first; cycles are refused.
    auto other = os::make<View>();
    other->addSubview(a);
    EXPECT_EQ(root->subviews().size(), 3u);
    EXPECT_EQ(a->superview(), other);
    // At this point other is the superview of a, so accepting the call would close a loop. It is
    // ignored, and a keeps an empty subview list.
    a->addSubview(other);
    EXPECT_TRUE(a->subviews().empty());
    a->addSubview(a);
    EXPECT_TRUE(a->subviews().empty());
}

TEST(View, MoveCallbacksAndWindowMembership) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto v = os::make<CountingView>();
    auto child = os::make<CountingView>();
    // Joined before there is a window, so the child gets its superview callbacks here and its
    // window callbacks only later.
    v->addSubview(child);
    EXPECT_EQ(child->window(), nullptr);
    window->addSubview(v);
    // The superview and the window change in one step for v, so both will hooks run before either
    // did hook.
    EXPECT_EQ(v->calls, (std::vector<std::string>{"willMoveTo", "willWindow", "didMove", "didWindow"}));
    // The first pair dates from joining v without a window. The second pair comes when v enters
    // the window, and the child's own superview does not change then.
    EXPECT_EQ(child->calls, (std::vector<std::string>{"willMoveTo", "didMove", "willWindow", "didWindow"}));
    EXPECT_EQ(child->window(), window);
    // Drops the insertion callbacks so that the next comparison sees the removal alone.
    v->calls.clear();
    v->removeFromSuperview();
    EXPECT_EQ(v->calls, (std::vector<std::string>{"willMoveToNil", "willNilWindow", "didMove", "didWindow"}));
    // The child is still attached to v; it loses its window because its ancestor did.
    EXPECT_EQ(child->window(), nullptr);
    EXPECT_EQ(v->superview(), nullptr);
}

TEST(View, ViewWithTagSearchesDepthFirstIncludingSelf) {
    auto root = os::make<View>();
    auto a = os::make<View>(), b = os::make<View>(), inner = os::make<View>();
    root->addSubview(a);
    root->addSubview(b);
    a->addSubview(inner);
    inner->setTag(999);
    b->setTag(999);
    root->setTag(5);
    // Both inner and b carry 999. The search finishes the branch under a before it reaches b, so
    // the deeper view wins over the direct child.
    EXPECT_EQ(root->viewWithTag(999), inner);
    EXPECT_EQ(root->viewWithTag(5), root);
    EXPECT_EQ(root->viewWithTag(1), nullptr);
}

TEST(View, AutoresizingDistributesTheChange) {
    struct Case {
        unsigned mask;
        Rect expected;
    };
    // The parent grows by 100 across and 50 down, and the child starts with a margin of 10 on each
    // side. The flexible parts absorb the growth: width alone gives 80 + 100 = 180, the left
    // margin alone 10 + 100 = 110, and top with bottom take 25 each, so y becomes 35.
    const Case cases[] = {
        {os::AutoresizingNone, Rect(10, 10, 80, 30)},
        {os::AutoresizingFlexibleWidth, Rect(10, 10, 180, 30)},
        {os::AutoresizingFlexibleLeftMargin, Rect(110, 10, 80, 30)},
        {os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight, Rect(10, 10, 180, 80)},
        {os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin, Rect(10, 35, 80, 30)},
        // Left and right margins share in proportion to their sizes (10 and 10).
        {os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin, Rect(60, 10, 80, 30)},
    };
    for (const auto& c : cases) {
        auto parent = os::make<View>(Rect(0, 0, 100, 50));
        auto child = os::make<View>(Rect(10, 10, 80, 30));
        child->setAutoresizingMask(c.mask);
        // The child must be attached with its mask set before the parent is resized, because the
        // change is handed out when the parent's size changes.
        parent->addSubview(child);
        parent->setFrame(Rect(0, 0, 200, 100));
        EXPECT_EQ(child->frame(), c.expected) << "mask " << c.mask;
    }
}

TEST(View, LayoutRunsAfterATurnOnceAndOnLayoutIfNeeded) {
    auto v = os::make<CountingView>(Rect(0, 0, 10, 10));
    v->setNeedsLayout();
    // Two requests in the same turn collapse into a single pass, and neither runs layout on the
    // spot.
    v->setNeedsLayout();
    EXPECT_EQ(v->layouts, 0);
    os::testing::runUntilIdle();
    EXPECT_EQ(v->layouts, 1);

    v->setNeedsLayout();
    // Runs the pending pass at once and uses up the request, so the next idle turn adds nothing.
    v->layoutIfNeeded();
    EXPECT_EQ(v->layouts, 2);
    os::testing::runUntilIdle();
    EXPECT_EQ(v->layouts, 2);  // nothing left to do

    v->setFrame(Rect(0, 0, 20, 10));  // a size change
    os::testing::runUntilIdle();
    EXPECT_EQ(v->layouts, 3);
    v->setFrame(Rect(5, 5, 20, 10));  // a move only
    os::testing::runUntilIdle();
    EXPECT_EQ(v->layouts, 3);
}

TEST(View, LayoutFollowsScrollOffsetChanges) {
    class CountingScroll : public os::ScrollView {
    public:
        using ScrollView::ScrollView;
        int layouts = 0;
        void layoutSubviews() override { ++layouts; }
    };
    auto s = os::make<CountingScroll>(Rect(0, 0, 100, 100));
    s->setContentSize({100, 1000});
    // Drains any layout caused by creation and by the content size, so the count read next is a
    // steady baseline.
    os::testing::runUntilIdle();
    int before = s->layouts;
    s->setContentOffset({0, 40});
    os::testing::runUntilIdle();
    EXPECT_EQ(s->layouts, before + 1);
}

TEST(View, HitTestingTakesTheTopmostInteractiveView) {
    auto root = os::make<View>(Rect(0, 0, 100, 100));
    auto bottom = os::make<View>(Rect(0, 0, 100, 100));
    auto glass = os::make<View>(Rect(0, 0, 100, 50));
    root->addSubview(bottom);
    // Added last, so it lies on top, but it covers only the upper half: y = 10 hits it and y = 60
    // passes below its edge.
    root->addSubview(glass);
    EXPECT_EQ(root->hitTest({10, 10}, nullptr), glass);
    EXPECT_EQ(root->hitTest({10, 60}, nullptr), bottom);
    glass->setUserInteractionEnabled(false);
    EXPECT_EQ(root->hitTest({10, 10}, nullptr), bottom);
    glass->setUserInteractionEnabled(true);
    glass->setHidden(true);
    EXPECT_EQ(root->hitTest({10, 10}, nullptr), bottom);
    glass->setHidden(false);
    // A nearly transparent view is passed over just like a hidden one, though its alpha is not
    // zero.
    glass->setAlpha(0.005);
    EXPECT_EQ(root->hitTest({10, 10}, nullptr), bottom);
    // Inclusive at the minimum edge, exclusive at the maximum.
    EXPECT_EQ(root->hitTest({0, 0}, nullptr), bottom);
    // x = 100 is the maximum edge of the root itself, so not even the root is returned.
    EXPECT_EQ(root->hitTest({100, 50}, nullptr), nullptr);
}

TEST(View, ADimmedViewGreysTheTintOfEveryAutomaticViewInside) {
    auto root = os::make<View>(Rect(0, 0, 100, 100));
    auto child = os::make<View>(Rect(0, 0, 50, 50));
    auto own = os::make<View>(Rect(0, 0, 20, 20));
    root->addSubview(child);
    child->addSubview(own);
    root->setTintColor(os::Color::withRGBA(1, 0.4, 0.2));
    own->setTintAdjustmentMode(os::TintAdjustmentMode::Normal);
    // With no mode set above it, an automatic view resolves to Normal.
    EXPECT_EQ(child->effectiveTintAdjustmentMode(), os::TintAdjustmentMode::Normal);
    root->setTintAdjustmentMode(os::TintAdjustmentMode::Dimmed);
    // Dimming an ancestor changes only the resolved mode; the child's stored mode stays Automatic.
    EXPECT_EQ(child->tintAdjustmentMode(), os::TintAdjustmentMode::Automatic);
    EXPECT_EQ(child->effectiveTintAdjustmentMode(), os::TintAdjustmentMode::Dimmed);
    // Equal channels are what make the colour grey. How light it is stays open here.
    auto grey = child->tintColor().rgba();
    EXPECT_DOUBLE_EQ(grey.r, grey.g);
    EXPECT_DOUBLE_EQ(grey.g, grey.b);
    // A view with a mode of its own keeps its colour.
    EXPECT_TRUE(own->tintColor().isClose(os::Color::withRGBA(1, 0.4, 0.2)));
    // Dimming does not overwrite the inherited tint, so leaving the mode brings the colour back.
    root->setTintAdjustmentMode(os::TintAdjustmentMode::Normal);
    EXPECT_TRUE(child->tintColor().isClose(os::Color::withRGBA(1, 0.4, 0.2)));
}

TEST(View, OverriddenPointInsideExtendsTheHitArea) {
    // Accepts points inside any direct subview's frame, even outside its own bounds.
    class Extruding : public View {
    public:
        using View::View;
        // The point and the subview frames are both in this view's coordinates, so no conversion
        // is needed.
        bool pointInside(Point p, const os::Event* e) const override {
            for (const auto& s : subviews())
                if (s->frame().contains(p)) return true;
            return View::pointInside(p, e);
        }
    };
    auto root = os::make<View>(Rect(0, 0, 200, 200));
    auto ext = os::make<Extruding>(Rect(0, 0, 50, 50));
    auto sticking = os::make<View>(Rect(40, 40, 60, 60));
    root->addSubview(ext);
    ext->addSubview(sticking);
    // The point lies outside the 50 by 50 bounds of ext but inside the frame of sticking, which
    // spans 40 to 100. Without the override the search would stop at ext.
    EXPECT_EQ(root->hitTest({90, 90}, nullptr), sticking);
}

TEST(View, ConversionThroughScrollOffsetsAndTransforms) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto scroll = os::make<os::ScrollView>(Rect(0, 100, 320, 200));
    scroll->setContentSize({320, 2000});
    window->addSubview(scroll);
    auto item = os::make<View>(Rect(10, 500, 50, 50));
    scroll->addSubview(item);
    scroll->setContentOffset({0, 450});
    // A null view stands for the window. The item is 500 - 450 = 50 below the scroll view's top,
    // which is itself at 100, so y is 150.
    EXPECT_EQ(item->convertPointToView({0, 0}, nullptr), (Point{10, 150}));
    EXPECT_EQ(window->convertPointToView({10, 150}, item), (Point{0, 0}));
    // The scroll view's own coordinates are content coordinates, so the offset does not appear in
    // the result.
    EXPECT_EQ(item->convertRectToView(item->bounds(), scroll), Rect(10, 500, 50, 50));
    EXPECT_EQ(scroll->convertRectFromView(Rect(0, 0, 10, 10), item), Rect(10, 500, 10, 10));

    auto scaled = os::make<View>(Rect(100, 100, 100, 100));
    window->addSubview(scaled);
    scaled->setTransform(os::AffineTransform::makeScale(2, 2));  // about the centre (150, 150)
    // The corner is 50 from the centre and 100 after scaling, so it lands at 150 - 100 = 50.
    EXPECT_EQ(scaled->convertPointToView({0, 0}, nullptr), (Point{50, 50}));
    // The way back halves the distance: 100 from the centre becomes 50, added to the centre of the
    // bounds at 50.
    EXPECT_EQ(scaled->convertPointFromView({250, 250}, nullptr), (Point{100, 100}));
}

TEST(View, ResponderChainGoesThroughTheOwningController) {
    auto parent = os::make<View>();
    auto child = os::make<View>();
    parent->addSubview(child);
    EXPECT_EQ(child->nextResponder(), parent);
    auto controller = os::make<os::Responder>();
    // An owning controller comes before the superview in the chain.
    child->setOwningController(controller);
    EXPECT_EQ(child->nextResponder(), controller);
}

TEST(View, ConstraintsAreDataAndFixTheFittingSize) {
    auto v = os::make<View>(Rect(0, 0, 10, 10));
    // With no second item the constant alone decides: the height is 40.
    auto h = os::LayoutConstraint::constraintWithItem(v, os::LayoutAttribute::Height, os::LayoutRelation::Equal, nullptr,
                                                      os::LayoutAttribute::NotAnAttribute, 1, 40);
    // The width is 1.6 times the height of the same view, so it follows from the other constraint:
    // 1.6 * 40 = 64.
    auto ratio = os::LayoutConstraint::constraintWithItem(v, os::LayoutAttribute::Width, os::LayoutRelation::Equal, v,
                                                          os::LayoutAttribute::Height, 1.6, 0);
    v->addConstraints({h, ratio});
    EXPECT_EQ(v->constraints().size(), 2u);
    EXPECT_EQ(v->systemLayoutSizeFittingSize({0, 0}), (os::Size{64, 40}));
    // The constraint is shared with the view, so the new constant shows in the next query: 1.6 *
    // 50 = 80.
    h->setConstant(50);
    EXPECT_EQ(v->systemLayoutSizeFittingSize({0, 0}), (os::Size{80, 50}));
    v->removeConstraint(ratio);
    // With no constraint on the width, the 10 the view was made with is used.
    EXPECT_EQ(v->systemLayoutSizeFittingSize({0, 0}), (os::Size{10, 50}));
}

}  // namespace

namespace {

TEST(View, NonFiniteGeometryIsIgnored) {
    const double nan = std::nan(""), inf = HUGE_VAL;
    auto v = os::make<View>(Rect(nan, 0, 10, 10));
    // One bad component discards the whole rectangle, not just that component.
    EXPECT_EQ(v->frame(), Rect(0, 0, 0, 0));
    v->setFrame(Rect(1, 2, 30, 40));
    v->setFrame(Rect(0, 0, inf, 10));
    v->setCenter({nan, 1});
    v->setBounds(Rect(0, nan, 3, 3));
    v->setTransform(os::AffineTransform::makeScale(nan, 1));
    // All four calls were dropped whole. The infinite width, for one, did not let its finite
    // origin (0, 0) through.
    EXPECT_EQ(v->frame(), Rect(1, 2, 30, 40));
    EXPECT_TRUE(v->transform().isIdentity());
    // A negative size is standardized.
    v->setFrame(Rect(10, 10, -4, -6));
    // The origin moves back by the negative size, 10 - 4 = 6 and 10 - 6 = 4, and the size turns
    // positive.
    EXPECT_EQ(v->frame(), Rect(6, 4, 4, 6));
}

}  // namespace
