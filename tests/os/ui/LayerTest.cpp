/*
 * Exercises layers directly: animations stored under keys, transactions that wait for them, and
 * the geometry of frame, position and anchor point. Time moves when a test calls advance, so the
 * ends of animations are exact. Each animation reports its end through onStop, which the tests
 * collect in a log to check both the order and whether it finished or was cut short.
 */
#include "os/ui/Layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "os/testing/Testing.h"
#include "os/ui/Animation.h"
#include "os/ui/GradientLayer.h"
#include "PrintHelpers.h"

namespace {

using os::Rect;

// Makes one full turn in radians that logs how it ended. The log is captured by reference and has
// to outlive the animation; the name is copied.
os::Ref<os::BasicAnimation> spin(double duration, std::vector<std::string>& log, std::string name) {
    auto a = os::BasicAnimation::animationWithKeyPath("transform.rotation.z");
    a->setFromValue(0.0);
    a->setToValue(6.2831855);
    a->setDuration(duration);
    a->setTimingFunction(os::TimingFunction::Linear);
    a->onStop = [&log, name](bool finished) { log.push_back(name + (finished ? " finished" : " stopped")); };
    return a;
}

TEST(Layer, AnimationsStopFinishedOnTheClockAndUnfinishedWhenReplacedOrRemoved) {
    auto layer = os::make<os::Layer>();
    std::vector<std::string> log;
    layer->addAnimation(spin(1, log, "first"), "spin");
    os::testing::advance(0.5);
    layer->addAnimation(spin(1, log, "second"), "spin");  // same key: replaces
    EXPECT_EQ(log, (std::vector<std::string>{"first stopped"}));
    // The second started at 0.5 and lasts 1, so it ends exactly now, at 1.5.
    os::testing::advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first stopped", "second finished"}));
    EXPECT_EQ(layer->animationForKey("spin"), nullptr);  // removed on completion

    layer->addAnimation(spin(1, log, "third"), "spin");
    // The key is just the name it is stored under; the animation still turns the layer.
    layer->addAnimation(spin(1, log, "fade"), "opacity");
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"spin", "opacity"}));
    layer->removeAllAnimations();
    EXPECT_EQ(log.size(), 4u);
    EXPECT_EQ(log[2], "third stopped");
    EXPECT_EQ(log[3], "fade stopped");
}

TEST(Layer, TransactionCompletionWaitsForItsAnimations) {
    auto layer = os::make<os::Layer>();
    std::vector<std::string> log;
    bool done = false;
    os::Transaction::begin();
    os::Transaction::setDisableActions(true);
    EXPECT_TRUE(os::Transaction::disableActions());
    // Set between begin and commit and before the animation is added, so the block belongs to this
    // transaction and waits for that animation.
    os::Transaction::setCompletionBlock([&] { done = true; });
    layer->addAnimation(spin(0.5, log, "a"), "a");
    os::Transaction::commit();
    // The setting belonged to the transaction and goes away with it.
    EXPECT_FALSE(os::Transaction::disableActions());
    os::testing::advance(0.4);
    EXPECT_FALSE(done);
    // 0.4 + 0.2 = 0.6, past the animation's 0.5.
    os::testing::advance(0.2);
    EXPECT_TRUE(done);

    bool empty = false;
    os::Transaction::begin();
    os::Transaction::setCompletionBlock([&] { empty = true; });
    os::Transaction::commit();
    // Without animations there is nothing to wait for, but the block may need a turn of the run
    // loop.
    os::testing::runUntilIdle();
    EXPECT_TRUE(empty);
}

TEST(Layer, SublayerOrderFrameAndPerspective) {
    auto layer = os::make<os::Layer>();
    auto gradient = os::make<os::GradientLayer>();
    auto other = os::make<os::Layer>();
    layer->addSublayer(other);
    layer->insertSublayerAtIndex(gradient, 0);
    EXPECT_TRUE(os::isKindOf<os::GradientLayer>(layer->sublayers()[0]));
    EXPECT_EQ(gradient->superlayer(), layer);
    gradient->removeFromSuperlayer();
    EXPECT_EQ(layer->sublayers().size(), 1u);

    layer->setFrame(Rect(10, 20, 100, 50));
    // The default anchor is the middle: 10 + 100/2 = 60 and 20 + 50/2 = 45.
    EXPECT_EQ(layer->position(), (os::Point{60, 45}));
    // Moving the anchor keeps the position, so the frame shifts: its corner now sits at 60, 45.
    layer->setAnchorPoint({0, 0});
    EXPECT_EQ(layer->frame(), Rect(60, 45, 100, 50));

    os::Transform3D t;
    t.m34 = -1.0 / (2 * 320);
    layer->setSublayerTransform(t);
    EXPECT_DOUBLE_EQ(layer->sublayerTransform().m34, -1.0 / 640);
    auto r = os::Transform3D::makeRotation(std::numbers::pi / 2, 0, 0, 1);
    // y grows downwards, so a quarter turn takes a point on the right to the bottom.
    EXPECT_NEAR(r.affine().apply(os::Point{1, 0}).y, 1, 1e-12);  // clockwise on screen
}

}  // namespace

namespace {

TEST(Layer, TestSeamsEndEvenEndlessAnimations) {
    auto layer = os::make<os::Layer>();
    std::vector<std::string> log;
    auto forever = spin(1, log, "forever");
    forever->setRepeatCount(HUGE_VAL);
    layer->addAnimation(forever, "spin");
    // A hundred rounds of one second, and still no end reported.
    os::testing::advance(100);
    EXPECT_TRUE(log.empty());
    // The list covers all layers, so the tests before this one must leave nothing running.
    EXPECT_EQ(os::Animation::runningAnimations().size(), 1u);
    os::Animation::finishAllRunning();
    EXPECT_EQ(log, (std::vector<std::string>{"forever finished"}));
    EXPECT_TRUE(layer->animationKeys().empty());
}

}  // namespace
