/*
 * Steps a test clock through view animations and checks when the changed values appear, when
 * completions run, and whether these report finished or cut. Changes made in an animation block
 * show at once, or when its delay is over; the completion follows after the duration. A later
 * animation of the same property, removing the layer's animations, or interruptAll ends one early
 * with false, while completeAll ends it with true. Time moves only when a test advances it, so
 * checks can sit just before and just after a deadline.
 */
#include "os/ui/ViewAnimation.h"

#include <gtest/gtest.h>

#include "os/testing/Testing.h"
#include "os/ui/Layer.h"
#include "os/ui/View.h"
#include "PrintHelpers.h"

namespace {

using os::Rect;
using os::ViewAnimation;

TEST(ViewAnimation, ModelJumpsAfterTheDelayAndCompletionRunsAfterDelayPlusDuration) {
    auto v = os::make<os::View>(Rect(0, 0, 10, 10));
    std::vector<std::string> log;
    // The duration comes first and the delay second, so A changes the alpha at 0.2 and ends at
    // 0.5, while B ends at 0.1. The advances stop at 0.19, 0.21, 0.49 and 0.51, either side of A's
    // two deadlines.
    ViewAnimation::animateWithDuration(0.3, 0.2, os::ViewAnimationOptionCurveEaseIn, [&] { v->setAlpha(0); },
                                       [&](bool finished) { log.push_back(finished ? "A finished" : "A cut"); });
    ViewAnimation::animateWithDuration(0.1, [&] { v->setCenter({50, 50}); },
                                       [&](bool finished) { log.push_back(finished ? "B finished" : "B cut"); });
    EXPECT_EQ(v->alpha(), 1);  // held through the delay
    EXPECT_EQ(v->center(), (os::Point{50, 50}));  // at once
    os::testing::advance(0.19);
    EXPECT_EQ(v->alpha(), 1);
    os::testing::advance(0.02);
    EXPECT_EQ(v->alpha(), 0);
    os::testing::advance(0.28);
    EXPECT_EQ(log, (std::vector<std::string>{"B finished"}));
    os::testing::advance(0.02);
    EXPECT_EQ(log, (std::vector<std::string>{"B finished", "A finished"}));  // in end-time order
    auto recent = ViewAnimation::recentAnimations();
    ASSERT_EQ(recent.size(), 2u);
    // Recent animations are listed in the order they were started: A is at index 0 although it
    // finished last. The size check above needs a list that holds just these two.
    EXPECT_EQ(recent[0].options, static_cast<unsigned>(os::ViewAnimationOptionCurveEaseIn));
    EXPECT_DOUBLE_EQ(recent[0].delay, 0.2);
}

TEST(ViewAnimation, ALaterAnimationOfTheSamePropertyInterruptsTheEarlierOne) {
    auto v = os::make<os::View>(Rect(0, 0, 10, 10));
    std::vector<std::string> log;
    // A bounce: each leg chains the next from its completion, finished or not.
    ViewAnimation::animateWithDuration(0.2, [&] { v->setTransform(os::AffineTransform::makeScale(1.1, 1.1)); },
                                       [&](bool finished) { log.push_back(finished ? "grow done" : "grow cut"); });
    os::testing::advance(0.1);
    // At 0.1 the first animation is only halfway through its 0.2, and both set the transform, so
    // the first is cut.
    ViewAnimation::animateWithDuration(0.15, [&] { v->setTransform(os::AffineTransform::identity()); },
                                       [&](bool finished) { log.push_back(finished ? "settle done" : "settle cut"); });
    // Draining the loop lets the cut be reported without moving the clock by the new animation's
    // 0.15, so "settle done" must not be in the log yet.
    os::testing::runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"grow cut"}));
    os::testing::advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"grow cut", "settle done"}));

    // A different property does not interrupt; dropping the layer's animations does.
    ViewAnimation::animateWithDuration(1, [&] { v->setAlpha(0.5); }, [&](bool f) { log.push_back(f ? "fade done" : "fade cut"); });
    ViewAnimation::animateWithDuration(1, [&] { v->setCenter({1, 1}); }, [&](bool f) { log.push_back(f ? "move done" : "move cut"); });
    os::testing::runUntilIdle();
    // Still the two old entries: alpha and centre run side by side and neither has ended the
    // other.
    EXPECT_EQ(log.size(), 2u);
    v->layer()->removeAllAnimations();
    os::testing::runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"grow cut", "settle done", "fade cut", "move cut"}));
}

TEST(ViewAnimation, TestSeamsCompleteOrInterruptEverything) {
    auto v = os::make<os::View>();
    std::vector<bool> results;
    ViewAnimation::animateWithDuration(5, [&] { v->setAlpha(0); }, [&](bool f) { results.push_back(f); });
    ViewAnimation::completeAll();
    ViewAnimation::animateWithDuration(5, [&] { v->setAlpha(1); }, [&](bool f) { results.push_back(f); });
    ViewAnimation::interruptAll();
    // Both calls deliver the completion before they return, since the clock has not moved at all
    // by this point.
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_TRUE(ViewAnimation::runningAnimations().empty());
    os::testing::advance(10);
    EXPECT_EQ(results.size(), 2u);  // nothing runs twice
}

TEST(ViewAnimation, ADelayedAnimationEndedEarlyStillLeavesItsEndValues) {
    auto v = os::make<os::View>();
    std::vector<bool> results;
    ViewAnimation::animateWithDuration(0.2, 1.5, 0, [&] { v->setAlpha(0); }, [&](bool f) { results.push_back(f); });
    // The delay is 1.5, so at 0.5 the block has not run yet and the alpha is still 1.
    os::testing::advance(0.5);
    EXPECT_EQ(v->alpha(), 1);
    ViewAnimation::interruptAll();
    // Interrupting runs the waiting block first and then reports false, so the view ends at its
    // target value even though nothing was animated.
    EXPECT_EQ(v->alpha(), 0);
    EXPECT_EQ(results, (std::vector<bool>{false}));
    os::testing::advance(2);
    EXPECT_EQ(results.size(), 1u);  // the block and the completion ran once
}

TEST(ViewAnimation, BeginCommitReportsItsNameToTheDidStopCallback) {
    auto v = os::make<os::View>();
    std::vector<std::string> stops;
    ViewAnimation::beginAnimations("flip");
    ViewAnimation::setAnimationDuration(0.5);
    ViewAnimation::setAnimationDidStop([&](const std::string& name, bool finished) {
        stops.push_back(name + (finished ? " finished" : " cut"));
    });
    // Only changes between begin and commit belong to the named animation, so this has to come
    // before commitAnimations. The two advances stop at 0.4 and 0.6, either side of its 0.5
    // duration.
    v->setAlpha(0.2);
    ViewAnimation::commitAnimations();
    os::testing::advance(0.4);
    EXPECT_TRUE(stops.empty());
    os::testing::advance(0.2);
    EXPECT_EQ(stops, (std::vector<std::string>{"flip finished"}));
}

TEST(ViewAnimation, TransitionFromViewToViewSwapsOrShowsAndHides) {
    auto parent = os::make<os::View>();
    auto from = os::make<os::View>(), to = os::make<os::View>();
    parent->addSubview(from);
    ViewAnimation::transitionFromViewToView(from, to, 0.3, os::ViewAnimationOptionTransitionCrossDissolve);
    // The swap is visible without moving the clock: the view hierarchy changes during the call,
    // not when the transition ends.
    EXPECT_EQ(parent->subviews(), (std::vector<os::Ref<os::View>>{to}));

    // The roles are reversed here: "to" is the view that leaves. With this option the call flips
    // the hidden flags and keeps the hierarchy, so "from" stays outside the parent even though it
    // is now shown.
    ViewAnimation::transitionFromViewToView(to, from, 0.3, os::ViewAnimationOptionShowHideTransitionViews);
    EXPECT_EQ(parent->subviews(), (std::vector<os::Ref<os::View>>{to}));  // nothing added or removed
    EXPECT_TRUE(to->isHidden());
    EXPECT_FALSE(from->isHidden());
}

}  // namespace
