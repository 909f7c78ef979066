/*
 * Drives a slider in a window with simulated touches and collects the values its value-changed
 * target receives. Setting the value from code is set against dragging the thumb, first with
 * continuous sending and then without.
 */
#include "os/ui/Slider.h"

#include <gtest/gtest.h>

#include "os/ui/Window.h"

namespace {

using os::Rect;

TEST(Slider, CodeChangesClampAndSendNothingWhileDragsSendContinuously) {
    auto window = os::make<os::Window>(Rect(0, 0, 320, 480));
    auto slider = os::make<os::Slider>(Rect(0, 100, 231, 31));
    window->addSubview(slider);
    slider->setMinimumValue(0);
    slider->setMaximumValue(100);
    std::vector<float> sent;
    slider->addTarget(nullptr, [&](const os::Ref<os::Control>& c, const os::Event*) {
        sent.push_back(static_cast<os::Slider&>(*c).value());
    }, os::ControlEventValueChanged);
    slider->setValue(150);
    EXPECT_EQ(slider->value(), 100.0f);
    slider->setValue(0);
    EXPECT_TRUE(sent.empty());

    // A drag has to begin on the thumb, so take its centre at value 0, where the slider now
    // stands, and convert it to window coordinates for the touch calls.
    Rect thumb = slider->thumbRectForBounds(slider->bounds(), slider->trackRectForBounds(slider->bounds()), 0);
    os::Point start = slider->convertPointToView(thumb.center(), nullptr);
    window->touchBegan(start);
    window->touchMoved({start.x + 100, start.y});
    window->touchMoved({start.x + 400, start.y});  // past the end
    window->touchEnded({start.x + 400, start.y});
    ASSERT_EQ(sent.size(), 2u);
    // 100 points of travel give half the range, so the full travel is 200 points: the 231 of the
    // width less 31.
    EXPECT_NEAR(sent[0], 50, 0.01);
    EXPECT_EQ(sent[1], 100.0f);

    // Not continuous: one value-changed at the end. A touch off the thumb does not track.
    sent.clear();
    slider->setContinuous(false);
    slider->setValue(0);
    window->touchBegan(start);
    window->touchMoved({start.x + 50, start.y});
    window->touchMoved({start.x + 100, start.y});
    window->touchEnded({start.x + 100, start.y});
    EXPECT_EQ(sent.size(), 1u);
    sent.clear();
    // The last drag left the value at 50, so the thumb is near the middle and x 200 misses it.
    window->touchBegan({200, start.y});
    window->touchMoved({100, start.y});
    window->touchEnded({100, start.y});
    EXPECT_TRUE(sent.empty());
}

}  // namespace
