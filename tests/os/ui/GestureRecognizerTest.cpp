/*
 * Sends made-up touches to a window and checks which states its gesture recognizers report and
 * when. The fixture lays one view over the whole window; a test attaches recognizers to it, each
 * with a callback that appends its state to a vector, and compares the vector once the touches are
 * sent. Where a result depends on elapsed time, the test steps the clock with os::testing::advance
 * between touches. Later tests set recognizers against each other and against a button: fail
 * requirements, nested pans and delegates that refuse or allow.
 */
#include "os/ui/GestureRecognizer.h"

#include <gtest/gtest.h>

#include "os/testing/Testing.h"
#include "os/ui/Button.h"
#include "os/ui/Window.h"
#include "PrintHelpers.h"

namespace {

using os::GestureRecognizerState;
using os::Point;
using os::Rect;

// Window and view share the same origin and size, so a point sent to the window is the same point
// in the view: a tap at {30, 40} is expected at {30, 40} by locationInView.
struct GestureFixture : ::testing::Test {
    os::Ref<os::Window> window = os::make<os::Window>(Rect(0, 0, 320, 480));
    os::Ref<os::View> view = os::make<os::View>(Rect(0, 0, 320, 480));
    void SetUp() override { window->addSubview(view); }

    // The callback keeps a reference to the caller's vector, while the recognizer stays on the
    // fixture's view. The vector therefore has to outlive the last touch sent while the recognizer
    // is attached.
    template <class T> os::Ref<T> attach(std::vector<GestureRecognizerState>& states) {
        auto g = os::make<T>([&states](const os::Ref<os::GestureRecognizer>& s) { states.push_back(s->state()); });
        view->addGestureRecognizer(g);
        return g;
    }
};

class Refusing : public os::GestureRecognizerDelegate {
public:
    // False from the start, so a Refusing delegate turns down each gesture it is asked about until
    // a test sets this.
    bool answer = false;
    bool gestureRecognizerShouldBegin(os::GestureRecognizer&) override { return answer; }
};

TEST_F(GestureFixture, TapFiresWithItsLocationAndShouldBeginCanRefuse) {
    std::vector<GestureRecognizerState> states;
    auto tap = attach<os::TapGestureRecognizer>(states);
    window->tap({30, 40});
    // A tap is reported once, as Ended, with no Began before it.
    ASSERT_EQ(states, (std::vector<GestureRecognizerState>{GestureRecognizerState::Ended}));
    EXPECT_EQ(tap->locationInView(view), (Point{30, 40}));

    // The local shared pointer keeps the delegate alive through the next tap, whatever kind of
    // reference the recognizer holds. The size stays at the 1 left by the first tap.
    auto refusing = std::make_shared<Refusing>();
    tap->setDelegate(refusing);
    window->tap({30, 40});
    EXPECT_EQ(states.size(), 1u);

    // A touch that wanders is no tap; views without interaction get none.
    tap->setDelegate(nullptr);
    // The finger travels 50 points, from x 30 to x 80, before it lifts, too far for a tap.
    window->touchBegan({30, 40});
    window->touchMoved({80, 40});
    window->touchEnded({80, 40});
    EXPECT_EQ(states.size(), 1u);
    // Interaction is switched off last because nothing in this test switches it on again.
    view->setUserInteractionEnabled(false);
    window->tap({30, 40});
    EXPECT_EQ(states.size(), 1u);
}

// The second argument of tap is the tap count, so a double tap is sent as two calls, with counts 1
// and 2. The single-tap recognizer fires for the first call only and the double-tap one for the
// second, which leaves one entry in each vector.
TEST_F(GestureFixture, SingleAndDoubleTapBothFireWithoutAFailRequirement) {
    std::vector<GestureRecognizerState> single, twice;
    attach<os::TapGestureRecognizer>(single);
    auto doubleTap = attach<os::TapGestureRecognizer>(twice);
    doubleTap->setNumberOfTapsRequired(2);
    window->tap({10, 10}, 1);
    window->tap({10, 10}, 2);
    EXPECT_EQ(single.size(), 1u);
    EXPECT_EQ(twice.size(), 1u);
}

TEST_F(GestureFixture, RequireToFailMakesTheSingleTapWait) {
    std::vector<GestureRecognizerState> single, twice;
    auto singleTap = attach<os::TapGestureRecognizer>(single);
    auto doubleTap = attach<os::TapGestureRecognizer>(twice);
    doubleTap->setNumberOfTapsRequired(2);
    // The requirement runs one way: singleTap waits for doubleTap, while doubleTap waits for
    // nothing.
    singleTap->requireGestureRecognizerToFail(doubleTap);

    window->tap({10, 10}, 1);
    EXPECT_TRUE(single.empty());  // waiting for the double tap to fail
    os::testing::advance(0.5);
    EXPECT_EQ(single.size(), 1u);

    // This time the second tap arrives before the clock moves, so the double tap succeeds and the
    // single tap must give up. Its count stays at the 1 from the first round; the advance
    // afterwards gives a late single tap the chance to show up.
    window->tap({10, 10}, 1);
    window->tap({10, 10}, 2);
    os::testing::advance(0.5);
    EXPECT_EQ(single.size(), 1u);
    EXPECT_EQ(twice.size(), 1u);
}

TEST_F(GestureFixture, PanReportsBeganChangedEndedWithTranslationAndVelocity) {
    std::vector<GestureRecognizerState> states;
    std::vector<Point> translations;
    auto pan = os::make<os::PanGestureRecognizer>();
    pan->addTarget(nullptr, [&](const os::Ref<os::GestureRecognizer>& g) {
        states.push_back(g->state());
        // The unchecked cast holds because this callback is added to a pan recognizer and to no
        // other.
        translations.push_back(static_cast<os::PanGestureRecognizer&>(*g).translationInView(view));
    });
    view->addGestureRecognizer(pan);
    window->touchBegan({100, 100});
    // Four points of movement give no callback, so the first recorded state belongs to the move to
    // x 120.
    window->touchMoved({104, 100});  // under the slop
    os::testing::advance(0.1);
    window->touchMoved({120, 100});
    os::testing::advance(0.1);
    window->touchMoved({140, 110});
    window->touchEnded({140, 110});
    EXPECT_EQ(states, (std::vector<GestureRecognizerState>{GestureRecognizerState::Began, GestureRecognizerState::Changed,
                                                          GestureRecognizerState::Ended}));
    // Translation counts from where the finger went down, not from where the pan was recognised:
    // 120 - 100 gives 20 at Began, and {140 - 100, 110 - 100} gives {40, 10} at Ended.
    EXPECT_EQ(translations.front(), (Point{20, 0}));
    EXPECT_EQ(translations.back(), (Point{40, 10}));
    // The last move covers 20 points in x in 0.1 s, hence 200 points a second. The value can still
    // be read after the gesture has ended.
    EXPECT_NEAR(pan->velocityInView(view).x, 200, 0.01);
    EXPECT_EQ(pan->state(), GestureRecognizerState::Possible);  // reset for the next gesture
}

TEST_F(GestureFixture, PinchFromTwoTouchesAndRepeatedSimulatedPinches) {
    std::vector<GestureRecognizerState> states;
    auto pinch = attach<os::PinchGestureRecognizer>(states);
    // The ids 1 and 2 keep the fingers apart. They start 100 points apart and finish 200 apart (x
    // 50 and x 250), which makes the scale 2.
    window->touchBegan({100, 100}, 1);
    window->touchBegan({200, 100}, 2);
    window->touchMoved({50, 100}, 1);
    window->touchMoved({250, 100}, 2);
    EXPECT_DOUBLE_EQ(pinch->scale(), 2);
    window->touchEnded({250, 100}, 2);
    window->touchEnded({50, 100}, 1);
    EXPECT_EQ(states.front(), GestureRecognizerState::Began);
    EXPECT_EQ(states.back(), GestureRecognizerState::Ended);

    // The driver's form: several changes in one gesture.
    states.clear();
    // Each simulateState call gives one callback and setScale gives none, so the four calls leave
    // four states.
    pinch->simulateState(GestureRecognizerState::Began, {10, 10});
    pinch->setScale(1.5);
    pinch->simulateState(GestureRecognizerState::Changed);
    pinch->setScale(2.5);
    pinch->simulateState(GestureRecognizerState::Changed);
    pinch->simulateState(GestureRecognizerState::Ended);
    EXPECT_EQ(states.size(), 4u);
}

TEST_F(GestureFixture, SwipeAndLongPress) {
    std::vector<GestureRecognizerState> swipes, presses;
    auto swipe = attach<os::SwipeGestureRecognizer>(swipes);
    swipe->setDirection(os::SwipeDirectionRight);
    // The first stroke runs 190 points to the right with 10 of drift, the second the same distance
    // to the left. Only the first matches the direction set above.
    window->touchBegan({10, 100});
    window->touchEnded({200, 110});
    window->touchBegan({200, 100});
    window->touchEnded({10, 100});  // the wrong way
    EXPECT_EQ(swipes.size(), 1u);
    // Taken off first, so that the long-press touches below reach one recognizer only.
    view->removeGestureRecognizer(swipe);

    attach<os::LongPressGestureRecognizer>(presses);
    window->touchBegan({50, 50});
    os::testing::advance(0.4);
    EXPECT_TRUE(presses.empty());
    // The press has now lasted 0.6 s in all, and Began comes somewhere between 0.4 and 0.6 s. The
    // two-point move that follows is reported as Changed and does not end the press.
    os::testing::advance(0.2);
    window->touchMoved({52, 52});
    window->touchEnded({52, 52});
    EXPECT_EQ(presses, (std::vector<GestureRecognizerState>{GestureRecognizerState::Began, GestureRecognizerState::Changed,
                                                           GestureRecognizerState::Ended}));
}

TEST_F(GestureFixture, ATapRecognizerAboveAButtonLeavesTheButtonItsTap) {
    std::vector<GestureRecognizerState> states;
    attach<os::TapGestureRecognizer>(states);
    auto button = os::make<os::Button>(Rect(10, 10, 100, 44));
    view->addSubview(button);
    int taps = 0;
    button->addTarget(nullptr, [&](const os::Ref<os::Control>&, const os::Event*) { ++taps; }, os::ControlEventTouchUpInside);
    // The point lies inside the button, which spans x 10 to 110 and y 10 to 54, and the recognizer
    // sits on the button's superview. The later tap at {200, 200} misses the button and reaches
    // the recognizer.
    window->tap({20, 20});
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(states.empty());
    window->tap({200, 200});
    EXPECT_EQ(states.size(), 1u);
}

}  // namespace

namespace {

// Says yes for whichever pair of recognizers it is asked about.
class Together : public os::GestureRecognizerDelegate {
public:
    bool gestureRecognizerShouldRecognizeSimultaneouslyWith(os::GestureRecognizer&, os::GestureRecognizer&) override {
        return true;
    }
};

TEST_F(GestureFixture, ABeginningPanExcludesOthersUnlessSimultaneousIsAllowed) {
    for (bool simultaneous : {false, true}) {
        std::vector<GestureRecognizerState> inner, outer;
        // The child covers the top half of the view, so a touch that starts at {100, 100} lies
        // within both the inner and the outer pan's view.
        auto child = os::make<os::View>(Rect(0, 0, 320, 240));
        view->addSubview(child);
        auto innerPan = os::make<os::PanGestureRecognizer>([&](const os::Ref<os::GestureRecognizer>& g) {
            inner.push_back(g->state());
        });
        child->addGestureRecognizer(innerPan);
        auto outerPan = attach<os::PanGestureRecognizer>(outer);
        auto together = std::make_shared<Together>();
        if (simultaneous) outerPan->setDelegate(together);
        window->touchBegan({100, 100});
        // Moving 50 points down is enough to begin a pan, so one that takes part reports Began,
        // Changed and Ended, three states in all.
        window->touchMoved({100, 150});
        window->touchMoved({100, 170});
        window->touchEnded({100, 170});
        EXPECT_EQ(inner.size(), 3u);
        EXPECT_EQ(outer.size(), simultaneous ? 3u : 0u) << "simultaneous " << simultaneous;
        // Both passes share the fixture's view, and the callbacks refer to vectors local to this
        // pass. Recognizer and child have to go before the next pass sends touches.
        view->removeGestureRecognizer(outerPan);
        child->removeFromSuperview();
    }
}

}  // namespace

namespace {

TEST_F(GestureFixture, ARequirementThatSeesNoTouchesDoesNotHoldTheTapBack) {
    std::vector<GestureRecognizerState> taps, pans;
    auto tap = attach<os::TapGestureRecognizer>(taps);
    auto other = os::make<os::View>(Rect(0, 0, 10, 10));  // not under the touch
    auto elsewhere = os::make<os::TapGestureRecognizer>();
    elsewhere->setNumberOfTapsRequired(2);
    other->addGestureRecognizer(elsewhere);
    tap->requireGestureRecognizerToFail(elsewhere);
    // No time is advanced after the tap: it has to fire at once, although the double tap it names
    // has neither recognised nor failed on any touch.
    window->tap({200, 200});
    EXPECT_EQ(taps.size(), 1u);

    // A pan that never begins fails at touch end, releasing a tap that waits for it.
    view->removeGestureRecognizer(tap);
    // It appends to the same vector as the recognizer just removed, so the count goes from 1 to 2.
    auto tap2 = attach<os::TapGestureRecognizer>(taps);
    auto pan = attach<os::PanGestureRecognizer>(pans);
    tap2->requireGestureRecognizerToFail(pan);
    window->tap({100, 100});
    EXPECT_EQ(taps.size(), 2u);
    EXPECT_TRUE(pans.empty());
}

}  // namespace
