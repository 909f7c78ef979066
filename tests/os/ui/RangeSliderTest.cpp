/*
 * Checks a slider with two thumbs in two ways. Values are set in code and by touches sent through
 * a window, with a counter on the value-changed event telling the two apart; then the slider is
 * drawn straight into a context and its pixels are read.
 */
#include "os/ui/RangeSlider.h"

#include <gtest/gtest.h>

#include "os/gfx/Context.h"
#include "os/ui/Window.h"

namespace {

using os::Rect;

TEST(RangeSlider, CodeSetsBothQuietlyAndDragsMoveOneThumbWithoutCrossing) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto slider = os::make<os::RangeSlider>(Rect(0, 100, 228, 31));
    window->addSubview(slider);
    int changes = 0;
    slider->addTarget(nullptr, [&](const os::Ref<os::Control>&, const os::Event*) { ++changes; }, os::ControlEventValueChanged);
    slider->setMinimumValue(0);
    slider->setMaximumValue(250000);
    slider->setLowerValueUpperValue(200000, 50000, true);  // given the wrong way round
    EXPECT_EQ(slider->lowerValue(), 50000.0f);
    EXPECT_EQ(slider->upperValue(), 200000.0f);
    // The upper value stops at the lower one, 50000, and does not push it down.
    slider->setUpperValue(10);  // may not pass the lower value
    EXPECT_EQ(slider->upperValue(), 50000.0f);
    slider->setLowerValueUpperValue(0, 250000, false);
    // None of the calls above reports a change, not even the animated one; the event is kept for
    // the user's drags.
    EXPECT_EQ(changes, 0);

    // Drag the upper thumb (at the right end) to the middle, then past the lower one.
    os::Point upper = slider->convertPointToView(slider->upperThumbRect().center(), nullptr);
    window->touchBegan(upper);
    window->touchMoved({upper.x - 100, upper.y});
    // Far beyond the left end, where the upper thumb stops at the lower value of 0. Each of the
    // two moves changes the value and counts once; lifting the finger at the same place adds
    // nothing.
    window->touchMoved({-50, upper.y});
    window->touchEnded({-50, upper.y});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(slider->upperValue(), slider->lowerValue());
    EXPECT_EQ(slider->lowerValue(), 0.0f);

    // A touch off both thumbs moves nothing.
    slider->setLowerValueUpperValue(0, 250000, false);
    changes = 0;
    // The middle of the slider: half of its 228 points across and 15 below its top at 100, while
    // the thumbs stand at the two ends.
    window->touchBegan({114, 115});
    window->touchMoved({150, 115});
    window->touchEnded({150, 115});
    EXPECT_EQ(changes, 0);
}

TEST(RangeSlider, TheTrackTintColoursTheRangeBetweenTheThumbs) {
    auto slider = os::make<os::RangeSlider>(Rect(0, 0, 228, 31));
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    slider->setLowerValueUpperValue(25, 75, false);
    auto orange = os::Color::withRGBA(1.0, 0.4, 0.2, 1.0);
    slider->setTrackTintColor(orange);
    os::Context ctx(slider->bounds().size, 1);
    slider->drawRect(ctx, slider->bounds());
    os::Rect t = slider->trackRect();
    double middle = t.midY();
    // Halfway between the inner edges of the thumbs, so the sample falls on the track and on
    // neither thumb.
    double x = (slider->lowerThumbRect().maxX() + slider->upperThumbRect().minX()) / 2;
    EXPECT_TRUE(ctx.pixelAt({x, middle}).isClose(orange, 0.02)) << ctx.pixelAt({x, middle}).description();
    // Outside the thumbs: grey.
    os::Color outside = ctx.pixelAt({t.minX() + 1, middle});
    EXPECT_FALSE(outside.isClose(orange, 0.1));
    EXPECT_TRUE(outside.isClose(os::Color::withWhite(0.72, 1), 0.05)) << outside.description();
}

}  // namespace
