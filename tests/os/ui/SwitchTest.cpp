/*
 * Taps a switch, a page control and a stepper in a window and counts the value-changed events they
 * send. A tap that changes the value sends one event, while a change from code or a tap at the end
 * of the range sends none.
 */
#include "os/ui/Switch.h"

#include <gtest/gtest.h>

#include "os/ui/PageControl.h"
#include "os/ui/Stepper.h"
#include "os/ui/Window.h"

namespace {

using os::Rect;

struct Counter {
    int changes = 0;
    void watch(os::Control& c) {
        // The callback holds the address of this counter, so the counter must stay in place for as
        // long as the control can send.
        c.addTarget(this, [this](const os::Ref<os::Control>&, const os::Event*) { ++changes; }, os::ControlEventValueChanged);
    }
};

TEST(Switch, TapTogglesAndSendsCodeDoesNot) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto s = os::make<os::Switch>(Rect(10, 10, 100, 100));
    // The size asked for is ignored: a switch keeps its own 51 by 31.
    EXPECT_EQ(s->bounds().size, (os::Size{51, 31}));
    window->addSubview(s);
    Counter counter;
    counter.watch(*s);
    s->setOn(true, true);
    EXPECT_EQ(counter.changes, 0);
    window->tap({20, 20});
    EXPECT_FALSE(s->isOn());
    EXPECT_EQ(counter.changes, 1);
}

TEST(PageControl, HalvesStepThePageWithinRange) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto pages = os::make<os::PageControl>(Rect(0, 0, 320, 37));
    window->addSubview(pages);
    Counter counter;
    counter.watch(*pages);
    pages->setNumberOfPages(3);
    // In a width of 320 the right half starts at 160, so x 300 steps forward and x 10 steps back.
    window->tap({300, 10});
    window->tap({300, 10});
    window->tap({300, 10});  // already on the last page
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(counter.changes, 2);
    window->tap({10, 10});
    EXPECT_EQ(pages->currentPage(), 1);
    // Page 1 no longer exists with a single page, so the current page is pulled back to 0.
    pages->setNumberOfPages(1);
    EXPECT_EQ(pages->currentPage(), 0);
    pages->setHidesForSinglePage(true);
    EXPECT_TRUE(pages->isHidden());
    EXPECT_EQ(pages->sizeForNumberOfPages(5).width, 80);
}

TEST(Stepper, StepsClampOrWrap) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    // The empty rect still gives a stepper that can be tapped, so it brings its own size. x 80 is
    // on the increasing side and x 10 on the decreasing one.
    auto stepper = os::make<os::Stepper>(Rect(0, 0, 0, 0));
    window->addSubview(stepper);
    Counter counter;
    counter.watch(*stepper);
    stepper->setMaximumValue(2);
    window->tap({80, 10});
    window->tap({80, 10});
    window->tap({80, 10});
    EXPECT_EQ(stepper->value(), 2);
    EXPECT_EQ(counter.changes, 2);
    stepper->setWraps(true);
    window->tap({80, 10});
    // With wrapping, a step up from the maximum 2 lands on the minimum 0, and the step down after
    // it returns to 2.
    EXPECT_EQ(stepper->value(), 0);
    window->tap({10, 10});
    EXPECT_EQ(stepper->value(), 2);
}

}  // namespace
