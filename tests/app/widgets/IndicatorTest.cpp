/*
 * Follows the spinner and the gear through starting, stopping and the retry state, using simulated
 * time. Stopping during a turn lets the turn finish before the completion runs, so the tests call
 * advance() in steps placed before and after the expected end and check the state in between.
 * RetryCounter is the delegate of both widgets and counts taps on retry. State 2 is the retry
 * state in both.
 */
#include <gtest/gtest.h>

#include "app/widgets/activity/ZCActivityGear.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Animation.h"
#include "os/ui/Window.h"

namespace {

using os::testing::advance;

struct RetryCounter : ZCActivitySpinnerDelegate, ZCActivityGearDelegate {
    int spinnerTaps = 0, gearTaps = 0;
    void activitySpinnerRetryTapped(ZCActivitySpinner&) override { ++spinnerTaps; }
    void activityGearRetryTapped(ZCActivityGear&) override { ++gearTaps; }
};

class IndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(os::Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
    }
    os::Ref<os::Window> window;
};

TEST_F(IndicatorTest, SpinnerFinishesItsRevolutionBeforeShowingRetry) {
    auto spinner = os::make<ZCActivitySpinner>(os::Rect(100, 100, 40, 40));
    window->addSubview(spinner);
    ASSERT_EQ(spinner->retryViews().size(), 2u);
    ASSERT_TRUE(spinner->ringImageView()->image());
    spinner->startAnimating();
    EXPECT_TRUE(spinner->animating());
    advance(0.3);
    int runs = 0;
    // Stopped at 0.3 s of a 1.0 s revolution. The state changes to 2 at once, but the retry views
    // and the completion wait for the end of the turn: the checks fall at 0.9 s, still spinning,
    // and at 1.05 s, done.
    spinner->stopAnimatingWithRetryCompletion(true, [&] { ++runs; });
    EXPECT_EQ(spinner->state(), 2);
    EXPECT_TRUE(spinner->retryViews()[0]->isHidden());  // the turn is still running
    advance(0.6);
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(spinner->isSpinning());
    advance(0.15);  // the revolution ends at 1.0 s
    EXPECT_FALSE(spinner->isSpinning());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(spinner->retryViews()[0]->isHidden());
    EXPECT_EQ(spinner->retryViews()[1]->alpha(), 1.0);
    // More time passes to show that the completion does not run a second time and that no
    // animation is left behind.
    advance(2);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(os::Animation::runningAnimations().empty());
}

TEST_F(IndicatorTest, SpinnerStopWithNothingToWaitForRunsItsCompletionAtOnce) {
    auto spinner = os::make<ZCActivitySpinner>(os::Rect(0, 0, 40, 40));
    int runs = 0;
    // Nothing is turning, so the completion runs inside the call and no time has to be advanced.
    spinner->stopAnimatingWithRetryCompletion(false, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(spinner->isHidden());  // a fresh spinner shows until its first start and stop
}

TEST_F(IndicatorTest, SpinnerFadeChecksOnlyTheFirstViewAndAnInterruptedHideLeavesViewsShown) {
    auto spinner = os::make<ZCActivitySpinner>(os::Rect(0, 0, 40, 40));
    auto a = os::make<os::View>(os::Rect(0, 0, 10, 10));
    auto b = os::make<os::View>(os::Rect(0, 0, 10, 10));
    a->setHidden(true);
    // The first view, a, is already hidden, so the whole call is taken as done and b stays
    // visible.
    spinner->setHiddenViews(true, {a, b});
    advance(0.5);
    EXPECT_FALSE(b->isHidden());

    spinner->setHiddenViews(true, {b});
    // Interrupts the hide of b partway. When that hide ends it must not mark b hidden, since the
    // show has taken over by then.
    advance(0.1);
    spinner->setHiddenViews(false, {a, b});  // a is hidden: the show runs
    advance(0.5);
    EXPECT_FALSE(a->isHidden());
    EXPECT_FALSE(b->isHidden());
    EXPECT_EQ(b->alpha(), 1.0);
}

TEST_F(IndicatorTest, RetryTapsReachTheDelegateOnlyInTheRetryState) {
    auto counter = std::make_shared<RetryCounter>();
    auto spinner = os::make<ZCActivitySpinner>(os::Rect(20, 20, 40, 40));
    auto gear = os::make<ZCActivityGear>(os::Rect(120, 20, 40, 40));
    window->addSubview(spinner);
    window->addSubview(gear);
    spinner->setDelegate(counter);
    gear->setDelegate(counter);
    os::testing::UIDriver driver(window);
    spinner->startAnimating();
    gear->startAnimating();
    // Taps while the widgets are animating must not be counted as retries.
    driver.tap(spinner);
    driver.tap(gear);
    EXPECT_EQ(counter->spinnerTaps + counter->gearTaps, 0);
    spinner->stopAnimatingWithRetry(true);
    gear->stopAnimatingWithRetry(true);
    // Long enough for both widgets to finish their turns and reach the retry state.
    advance(1.5);
    driver.tap(spinner);
    // A second tap counts too: tapping does not by itself leave the retry state.
    driver.tap(spinner);
    driver.tap(gear);
    EXPECT_EQ(counter->spinnerTaps, 2);
    EXPECT_EQ(counter->gearTaps, 1);
}

TEST_F(IndicatorTest, GearGeometryFollowsItsWidth) {
    // With 0 passed as the second argument the gear still gets 8 spokes.
    auto gear = os::make<ZCActivityGear>(os::Rect(0, 0, 40, 40), 0);
    EXPECT_EQ(gear->numberOfSpokes(), 8);
    auto box = gear->gearPathCollapsed(false).boundingBox();
    EXPECT_NEAR(box.size.width, 32, 0.5);  // outer radius 16
    auto collapsed = gear->gearPathCollapsed(true).boundingBox();
    EXPECT_NEAR(collapsed.size.width, 24, 0.5);  // inner radius 12
    // The inset is taken off both sides: 40 - 2 * 14 = 12.
    EXPECT_EQ(gear->wheelLayer()->bounds().size.width, 12);  // inset 14
    EXPECT_EQ(gear->gearLayer()->position(), (os::Point{20, 20}));
    // The first tooth starts on the x axis: inner point, then the outer one.
    auto path = gear->gearPathCollapsed(false);
    auto& e = path.elements();
    // The centre is at x 20, so the inner point lies at 20 + 12 = 32 and the outer one at 20 + 16
    // = 36.
    EXPECT_NEAR(e[0].points[0].x, 32, 1e-9);
    EXPECT_NEAR(e[1].points[0].x, 36, 1e-9);
}

TEST_F(IndicatorTest, GearStopWaitsForTheTurnThenFadesWithItsShades) {
    auto gear = os::make<ZCActivityGear>(os::Rect(0, 0, 40, 40));
    auto shade = os::make<os::View>(os::Rect(0, 0, 100, 100));
    gear->setShadeView(shade);
    window->addSubview(shade);
    window->addSubview(gear);
    gear->startAnimating();
    advance(0.1);
    int runs = 0;
    gear->stopAnimatingWithRetryCompletion(false, [&] { ++runs; });
    EXPECT_TRUE(gear->isTurning());
    EXPECT_FALSE(gear->isHidden());
    // Now at 0.55 s: the turn has ended and the completion has run. Hiding is checked only after
    // another 0.3 s, which leaves time for the fade.
    advance(0.45);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(gear->isTurning());
    advance(0.3);
    EXPECT_TRUE(gear->isHidden());
    EXPECT_TRUE(shade->isHidden());
}

TEST_F(IndicatorTest, GearLeavingRetryUnfoldsAndTurnsAtOnce) {
    auto gear = os::make<ZCActivityGear>(os::Rect(0, 0, 40, 40));
    auto retry = os::make<os::View>(os::Rect(0, 0, 10, 10));
    retry->setHidden(true);
    gear->setRetryViews({retry});
    window->addSubview(gear);
    // Enters retry directly, without a turn to wait for: the gear folds up and the retry view
    // appears.
    gear->setState(2);
    advance(0.3);
    EXPECT_FALSE(retry->isHidden());
    EXPECT_EQ(*gear->gearLayer()->path(), gear->gearPathCollapsed(true));
    gear->startAnimating();
    EXPECT_TRUE(gear->isTurning());
    EXPECT_TRUE(gear->gearLayer()->animationForKey("path"));
    // The layer already holds the unfolded path while the animation under "path" is still running,
    // so the shape stays correct when that animation is removed.
    EXPECT_EQ(*gear->gearLayer()->path(), gear->gearPathCollapsed(false));
    advance(0.3);
    EXPECT_TRUE(retry->isHidden());
    advance(2);
    EXPECT_TRUE(gear->isTurning());  // keeps turning
}

}  // namespace
