// The phone price drawer's vertical slider: its texts before and after configuration, the
// fixed geometry, the clamped drags and the log lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/widgets/sliders/ZVRangeSliderDelegate.h"
#include "app/widgets/sliders/ZVRangeSlider_iPhone.h"
#include "os/base/NotificationCenter.h"
#include "os/gfx/Image.h"
#include "os/testing/LogCapture.h"
#include "os/testing/Testing.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

namespace {

using os::Rect;

class Quiet : public ZVRangeSliderDelegate {};

std::string phoneMarker(float v) {
    if (v == 80000) return "80k+";
    char b[32];
    std::snprintf(b, sizeof b, "%.0fk", v / 1000);
    return b;
}

class ZVRangeSlider_iPhoneTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(Rect(0, 0, 320, 568));
        window->makeKeyAndVisible();
        slider = os::make<ZVRangeSlider_iPhone>(Rect(0, 20, 280, 500));
        window->addSubview(slider);
    }
    void TearDown() override {
        os::ViewAnimation::completeAll();
        window.reset();
        os::testing::runUntilIdle();
    }
    // Set up as the phone price drawer does.
    void configure() {
        slider->setThumbImage(os::Image::filled({215, 40}, os::Color::fromHex(0x2E7D32)));
        slider->setMaxThumbImage(os::Image::filled({215, 40}, os::Color::fromHex(0x1565C0)));
        slider->setMarkerImage(os::Image::filled({22, 22}, os::Color::fromHex(0x999999)));
        slider->setInRangeIndicatorImage(os::Image::filled({12, 30}, os::Color::fromHex(0xFFC107)));
        slider->setMarkerFormatterUsingFontWriteMarkerOnTrack(phoneMarker, os::Font::fontWithName("Helvetica", 13), false);
        slider->setTextColor(os::Color::fromHex(0x999999));
        slider->setShowsMarkerLabels(true);
        slider->setDelegate(quiet);
        auto segment = os::make<ZVRangeSliderIteration>();
        segment->minimumValue = 0;
        segment->maximumValue = 80000;
        segment->rangeIncrement = 5000;
        segment->markerIncrement = 10;
        segment->thumbMinimum = 0;
        segment->thumbMaximum = 80000;
        slider->resetSliderWithSliderIncrementRanges({segment});
        slider->setAcceptOnlyNonFractionValues(true);
        slider->layoutIfNeeded();
    }
    os::Point windowPoint(os::Point inSlider) { return slider->convertPointToView(inSlider, window); }

    os::Ref<os::Window> window;
    os::Ref<ZVRangeSlider_iPhone> slider;
    std::shared_ptr<Quiet> quiet = std::make_shared<Quiet>();
};

TEST_F(ZVRangeSlider_iPhoneTest, PlaceholderTextsUntilConfiguredThenPrices) {
    EXPECT_EQ(slider->minimumTrackingPriceLabel()->text(), "Min Price");
    EXPECT_EQ(slider->maximumTrackingPriceLabel()->text(), "Max Price");
    EXPECT_EQ(slider->minimumTrackingPriceLabel()->accessibilityLabel(), "minimumTrackingPriceLabel");
    EXPECT_EQ(slider->maximumTrackingPriceLabel()->accessibilityLabel(), "maximumTrackingPriceLabel");
    EXPECT_EQ(slider->inRangeTrackIndicatorView()->accessibilityLabel(), "inRangeOnSliderIndicator");
    EXPECT_EQ(slider->sliderOrientation(), 1);
    EXPECT_EQ(slider->thumbImage()->size(), os::Size(20, 30));

    os::testing::LogCapture log;
    configure();
    EXPECT_EQ(slider->minimumTrackingPriceLabel()->text(), "$0");
    EXPECT_EQ(slider->maximumTrackingPriceLabel()->text(), "$80,000+");
    auto lines = log.linesAt(os::LogLevel::Info);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NumberOfSteps: 16"), lines.end());
    EXPECT_NE(std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("Track Slider Length: ", 0) == 0; }),
              lines.end());
}

TEST_F(ZVRangeSlider_iPhoneTest, GeometryAtRestAndAfterAMove) {
    configure();
    Rect track = slider->outRangeTrackView()->frame();
    double s = slider->sliderStartingLocation();
    EXPECT_EQ(track.origin.x, 54);
    EXPECT_EQ(track.size.width, 166);
    EXPECT_EQ(track.size.height, 500 - 2 * 40 - 20);
    // The upper thumb's centre is at the top of the track, the lower one s below its bottom.
    EXPECT_NEAR(slider->maximumThumbView()->center().y, track.minY(), 0.5);
    EXPECT_NEAR(slider->minimumThumbView()->center().y, track.maxY() + s, 0.5);
    EXPECT_EQ(slider->maximumThumbView()->frame().size.width, 215);
    // After a layout the track is 2 points inside the gap at each end, the indicator spans it.
    slider->resize();
    double u = slider->maximumThumbView()->center().y + 15;
    double g = slider->minimumThumbView()->center().y - 15;
    EXPECT_NEAR(slider->inRangeTrackView()->frame().minY(), u + 2, 0.5);
    EXPECT_NEAR(slider->inRangeTrackIndicatorView()->frame().minY(), u, 0.5);
    EXPECT_NEAR(slider->inRangeTrackIndicatorView()->frame().maxY(), g, 0.5);
    EXPECT_EQ(slider->inRangeTrackIndicatorView()->frame().size.width, 12);
    // Labels from 80k+ down to 0k, one every 10,000.
    ASSERT_EQ(slider->markerLabels().size(), 9u);
    EXPECT_EQ(slider->markerLabels().front()->text(), "80k+");
    EXPECT_EQ(slider->markerLabels().back()->text(), "0k");
    EXPECT_EQ(slider->tickViews().size(), 17u);  // every 5,000 from 80,000 down to 0

    // A drag of the upper thumb: the track spans the whole gap, the indicator is 2 shorter.
    auto upper = slider->maximumThumbView();
    window->touchBegan(windowPoint(upper->center()));
    window->touchMoved(windowPoint({upper->center().x, upper->center().y + 100}));
    u = slider->maximumThumbView()->center().y + 15;
    EXPECT_NEAR(slider->inRangeTrackView()->frame().minY(), u, 0.5);
    EXPECT_NEAR(slider->inRangeTrackIndicatorView()->frame().minY(), u + 2, 0.5);
    EXPECT_LT(slider->rangeValue().end, 80000);
    EXPECT_EQ(std::fmod(slider->rangeValue().end, 5000.0f), 0);
    window->touchEnded(windowPoint({upper->center().x, upper->center().y}));
}

TEST_F(ZVRangeSlider_iPhoneTest, DragsStopAtTheTopAndAtTheOtherThumb) {
    configure();
    auto upper = slider->maximumThumbView();
    auto lower = slider->minimumThumbView();
    int posted = 0;
    os::NotificationCenter::defaultCenter()->addObserver(this, [&](const os::Notification&) { ++posted; }, "kZVRangeSliderRangeUpdated");

    // Above the slider's top: the thumb's top stops at 10, its label's at 17.
    window->touchBegan(windowPoint(upper->center()));
    window->touchMoved(windowPoint({upper->center().x, -50}));
    EXPECT_EQ(upper->frame().minY(), 10);
    EXPECT_EQ(slider->maximumTrackingPriceLabel()->frame().minY(), 17);
    // Down onto the lower thumb (same height): its bottom stops 1 above the lower thumb's top.
    window->touchMoved(windowPoint({upper->center().x, lower->center().y}));
    EXPECT_EQ(upper->frame().maxY(), lower->frame().minY() - 1);
    window->touchEnded(windowPoint(upper->center()));
    EXPECT_EQ(posted, 1);
    os::ViewAnimation::completeAll();

    // The lower thumb dragged up onto the upper one stops with its top 1 above the upper's bottom.
    slider->setRangeValueAnimated({0, 80000}, false);
    window->touchBegan(windowPoint(lower->center()));
    window->touchMoved(windowPoint({lower->center().x, 0}));
    EXPECT_EQ(lower->frame().minY(), upper->frame().maxY() - 1);
    EXPECT_EQ(slider->maximumThumbView(), upper);  // the thumbs never exchange roles here
    window->touchEnded(windowPoint(lower->center()));
    os::NotificationCenter::defaultCenter()->removeObserver(this);
}

}  // namespace
