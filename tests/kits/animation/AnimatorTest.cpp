/*
 * Drives spring, basic and decay animations over a plain object and checks the values they write
 * and how they complete. An animation gets a property, which reads and writes the object, plus its
 * targets, and is then added to the shared Animator under an object and a key. Time moves only
 * when a test calls advance, so values between start and end can be checked exactly where they are
 * expected. Since the animator is shared, several tests end by checking that it holds no
 * animations.
 */
#include "kits/animation/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "kits/animation/BasicAnimation.h"
#include "kits/animation/DecayAnimation.h"
#include "kits/animation/SpringAnimation.h"
#include "os/base/Exception.h"
#include "os/testing/Testing.h"

namespace {

using namespace os::kit;
using os::Ref;

// The object being animated. It has no behaviour of its own, so what a test reads from it is what
// a property setter wrote.
struct Box : os::Object {
    AnimatableValue frame{0, 0, 0, 0};
    double alpha = 0;
};

Ref<AnimatableProperty> frameProperty() {
    return AnimatableProperty::make<Box>(
        "box.frame", [](Box& b) { return b.frame; }, [](Box& b, const AnimatableValue& v) { b.frame = v; });
}
// A single number travels as a one-component value, so the getter wraps alpha and the setter takes
// v[0]. Targets and velocities for this property need exactly one component.
Ref<AnimatableProperty> alphaProperty() {
    return AnimatableProperty::make<Box>(
        "box.alpha", [](Box& b) { return AnimatableValue{b.alpha}; },
        [](Box& b, const AnimatableValue& v) { b.alpha = v[0]; }, 0.001);
}

// Counts completions as well as keeping the last flag, so a block that runs twice is noticed.
struct Outcome {
    int calls = 0;
    bool finished = false;
};
void watch(PropertyAnimation& a, std::shared_ptr<Outcome> outcome) {
    // The block shares ownership of the outcome, so it can still write to it if it runs after the
    // caller's scope has ended. It does not capture the animation, which would make a reference
    // cycle.
    a.completionBlock = [outcome](PropertyAnimation&, bool finished) {
        ++outcome->calls;
        outcome->finished = finished;
    };
}

TEST(Animator, SpringGrowsFromZeroSizeOvershootsAndSettlesOnTheTarget) {
    auto box = os::make<Box>();
    box->frame = {5, 0, 0, 0};
    auto spring = SpringAnimation::animation();
    spring->setProperty(frameProperty());
    spring->setFromValue(AnimatableValue{5, 0, 0, 0});
    spring->setToValue(AnimatableValue{5, 0, 233, 60});
    spring->setSpringSpeed(10);
    spring->setSpringBounciness(8);
    double widest = 0;
    // Records the peak width on the way, because the overshoot is gone by the time the spring has
    // settled.
    spring->onFrame = [&](PropertyAnimation&) { widest = std::max(widest, box->frame[2]); };
    auto outcome = std::make_shared<Outcome>();
    watch(*spring, outcome);
    auto animator = Animator::sharedInstance();
    animator->addAnimation(box, spring, "ToolTipAnimation");
    EXPECT_EQ(animator->animationForKey(box, "ToolTipAnimation"), spring);

    // Early enough that the width is still between its start and the target, which shows that the
    // spring moves gradually and does not jump.
    os::testing::advance(0.1);
    EXPECT_GT(box->frame[2], 0);
    EXPECT_LT(box->frame[2], 233);
    os::testing::advance(3);
    EXPECT_GT(widest, 233);  // bounciness 8 overshoots
    // An exact comparison: a finished spring leaves the target itself in the box, not a value
    // close to it.
    EXPECT_EQ(box->frame, (AnimatableValue{5, 0, 233, 60}));
    EXPECT_EQ(outcome->calls, 1);
    EXPECT_TRUE(outcome->finished);
    EXPECT_TRUE(animator->animationKeys(box).empty());
    EXPECT_FALSE(animator->hasAnimations());
}

TEST(Animator, ASpringWithoutBouncinessNeverOvershoots) {
    auto box = os::make<Box>();
    box->frame = {0, -300, 320, 300};
    auto spring = SpringAnimation::animation();
    spring->setProperty(frameProperty());
    spring->setToValue(AnimatableValue{0, 0, 320, 300});
    spring->setSpringBounciness(0);
    spring->setSpringSpeed(20);
    // The y value climbs from -300 to 0, so an overshoot would show up as a peak above 0.
    double highest = -300;
    spring->onFrame = [&](PropertyAnimation&) { highest = std::max(highest, box->frame[1]); };
    Animator::sharedInstance()->addAnimation(box, spring, "DrawerSpringAnimation");
    os::testing::advance(2);
    EXPECT_LE(highest, 0);
    EXPECT_EQ(box->frame[1], 0);
    EXPECT_TRUE(spring->isFinished());
}

TEST(Animator, BasicAnimationWaitsForItsBeginTimeAndFollowsItsCurve) {
    auto box = os::make<Box>();
    auto fade = BasicAnimation::animation(AnimationTiming::EaseInEaseOut);
    fade->setProperty(alphaProperty());
    fade->setFromValue(AnimatableValue{0});
    fade->setToValue(AnimatableValue{1});
    fade->setDuration(1);
    fade->setBeginTime(0.25);
    bool started = false;
    fade->onStart = [&](PropertyAnimation&) { started = true; };
    // Differs from the from value of 0, so writing that value too early would be noticed.
    box->alpha = 0.7;
    Animator::sharedInstance()->addAnimation(box, fade, "LogoFadeAnimation");
    os::testing::advance(0.2);
    EXPECT_FALSE(started);
    EXPECT_EQ(box->alpha, 0.7);  // untouched before its begin time
    // The first 0.05 completes the 0.25 delay (0.2 + 0.05), and the other 0.5 is half of the
    // one-second duration.
    os::testing::advance(0.05 + 0.5);
    EXPECT_TRUE(started);
    EXPECT_NEAR(box->alpha, 0.5, 0.05);  // the curve is symmetric
    // Brings the total to 1.35, past the end at 0.25 + 1 = 1.25.
    os::testing::advance(0.6);
    EXPECT_EQ(box->alpha, 1);
    EXPECT_TRUE(fade->isFinished());
}

TEST(BasicAnimation, TimingCurves) {
    for (auto timing : {AnimationTiming::Default, AnimationTiming::Linear, AnimationTiming::EaseIn,
                        AnimationTiming::EaseOut, AnimationTiming::EaseInEaseOut}) {
        EXPECT_NEAR(BasicAnimation::ease(timing, 0), 0, 1e-6);
        EXPECT_NEAR(BasicAnimation::ease(timing, 1), 1, 1e-6);
        double previous = 0;
        // Checks that the curve never falls between steps, with a little slack for rounding.
        // Adding 0.05 repeatedly may not land exactly on 1, so the end point has its own check
        // above.
        for (double t = 0.05; t <= 1; t += 0.05) {
            double e = BasicAnimation::ease(timing, t);
            EXPECT_GE(e, previous - 1e-9);
            previous = e;
        }
    }
    EXPECT_LT(BasicAnimation::ease(AnimationTiming::EaseIn, 0.5), 0.5);
    EXPECT_GT(BasicAnimation::ease(AnimationTiming::EaseOut, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(BasicAnimation::ease(AnimationTiming::Linear, 0.3), 0.3);
    // Progress beyond 1 is clamped, so a late frame cannot push a value past its target.
    EXPECT_EQ(BasicAnimation::ease(AnimationTiming::Linear, 7), 1);
}

TEST(Animator, DecayComesToRestWhereItsVelocitySays) {
    auto box = os::make<Box>();
    auto decay = DecayAnimation::animation();
    decay->setProperty(alphaProperty());
    decay->setVelocity({1000});
    Animator::sharedInstance()->addAnimation(box, decay, "fling");
    // The resting point is known as soon as the animation is added: start 0 plus velocity 1000
    // divided by 2.
    EXPECT_NEAR(decay->endValue()[0], 500, 1e-9);  // 1000 / 2
    os::testing::advance(0.5);
    // A decay is fastest at the start, so after half a second it is already past the halfway value
    // of 500 / 2 = 250.
    EXPECT_GT(box->alpha, 250);
    os::testing::advance(10);
    EXPECT_EQ(box->alpha, 500);
    EXPECT_TRUE(decay->isFinished());
}

TEST(Animator, ReplacedRemovedAndOrphanedAnimationsCompleteUnfinished) {
    auto animator = Animator::sharedInstance();
    auto box = os::make<Box>();
    // Builds a new animation for each call, reporting to the outcome passed in, so that each case
    // below can be told apart.
    auto make = [](std::shared_ptr<Outcome> outcome) {
        auto a = BasicAnimation::animation();
        a->setProperty(alphaProperty());
        a->setToValue(AnimatableValue{1});
        watch(*a, outcome);
        return a;
    };
    auto first = std::make_shared<Outcome>(), second = std::make_shared<Outcome>();
    animator->addAnimation(box, make(first), "fade");
    // The same object and key replace the running animation. The first one completes as unfinished
    // before this call returns, since no time passes before the check.
    animator->addAnimation(box, make(second), "fade");
    EXPECT_EQ(first->calls, 1);
    EXPECT_FALSE(first->finished);
    animator->removeAnimation(box, "fade");
    EXPECT_EQ(second->calls, 1);
    EXPECT_FALSE(second->finished);

    auto orphan = std::make_shared<Outcome>();
    {
        // The animator does not keep its target alive. Once this block ends the box is gone, and
        // the animation has completed as unfinished after the next advance.
        auto gone = os::make<Box>();
        animator->addAnimation(gone, make(orphan), "fade");
    }
    os::testing::advance(0.1);
    EXPECT_EQ(orphan->calls, 1);
    EXPECT_FALSE(orphan->finished);
    EXPECT_FALSE(animator->hasAnimations());

    // A completion block may start the next animation.
    auto chained = std::make_shared<Outcome>();
    auto opening = make(std::make_shared<Outcome>());
    // Replaces the block that make installed. It adds to the animator from inside a completion, so
    // the animator must tolerate changes at that point. The single advance below is long enough
    // for both animations in turn.
    opening->completionBlock = [&](PropertyAnimation&, bool) { animator->addAnimation(box, make(chained), "next"); };
    animator->addAnimation(box, opening, "open");
    os::testing::advance(1);
    EXPECT_EQ(chained->calls, 1);
    EXPECT_TRUE(chained->finished);
}

TEST(Animator, FinishAllJumpsToTheEnd) {
    auto animator = Animator::sharedInstance();
    auto box = os::make<Box>();
    auto spring = SpringAnimation::animation();
    spring->setProperty(frameProperty());
    spring->setToValue(AnimatableValue{1, 2, 3, 4});
    auto outcome = std::make_shared<Outcome>();
    watch(*spring, outcome);
    animator->addAnimation(box, spring, "TextCenterAnimation");
    // No time is advanced: the call itself writes the target, runs the completion block as
    // finished and empties the animator.
    animator->finishAllAnimations();
    EXPECT_EQ(box->frame, (AnimatableValue{1, 2, 3, 4}));
    EXPECT_TRUE(outcome->finished);
    EXPECT_FALSE(animator->hasAnimations());
}

TEST(Animator, ValuesThatDoNotFitThePropertyAreRefused) {
    auto animator = Animator::sharedInstance();
    auto box = os::make<Box>();
    // Four ways to be refused: a spring with no target, two components for a four-component frame,
    // a missing property, and a two-component velocity for a single number.
    auto noTarget = SpringAnimation::animation();
    noTarget->setProperty(frameProperty());
    auto wrongSize = SpringAnimation::animation();
    wrongSize->setProperty(frameProperty());
    wrongSize->setToValue(AnimatableValue{1, 2});
    auto noProperty = BasicAnimation::animation();
    noProperty->setToValue(AnimatableValue{1});
    auto badVelocity = DecayAnimation::animation();
    badVelocity->setProperty(alphaProperty());
    badVelocity->setVelocity({1, 2});
    for (const auto& a : std::vector<Ref<PropertyAnimation>>{noTarget, wrongSize, noProperty, badVelocity})
        EXPECT_THROW(animator->addAnimation(box, a, "bad"), os::Exception);
    // The refusal comes before anything is registered, so a failed add leaves nothing running.
    EXPECT_FALSE(animator->hasAnimations());
}

TEST(AnimatableProperty, RegistryByName) {
    EXPECT_EQ(AnimatableProperty::named("registry.unknown"), nullptr);
    auto first = AnimatableProperty::make<Box>(
        "registry.alpha", [](Box& b) { return AnimatableValue{b.alpha}; }, [](Box&, const AnimatableValue&) {});
    auto second = AnimatableProperty::make<Box>(
        "registry.alpha", [](Box& b) { return AnimatableValue{b.alpha}; }, [](Box&, const AnimatableValue&) {});
    AnimatableProperty::add(first);
    // Registering a name again replaces the earlier property, so the lookup gives the second one.
    AnimatableProperty::add(second);
    EXPECT_EQ(AnimatableProperty::named("registry.alpha"), second);
}

}  // namespace
