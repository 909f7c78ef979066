// The segmented range slider as the finder drawers use it: configuration, rounding, touches on
// the thumbs and taps on the strip, with the value-changed events, notifications and delegate
// calls they give, in en_US.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/widgets/sliders/FCRangeSlider.h"
#include "app/widgets/sliders/FCVerticalRangeSlider.h"
#include "app/widgets/sliders/ZVRangeSliderDelegate.h"
#include "app/widgets/sliders/ZVRangeSlider_iPad.h"
#include "os/base/NotificationCenter.h"
#include "os/gfx/Image.h"
#include "os/testing/Testing.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"

namespace {

using os::Rect;

// Counts the calls that report a return to the full scale, so tests can tell one report from two
// or none.
class Resets : public ZVRangeSliderDelegate {
public:
    int calls = 0;
    void onSlidersResetToMinMaxPositions() override { ++calls; }
};

// Labels the top of the scale specially: 10000 gives "$10k", while exactly 80000 gives "80k+"
// without a dollar sign. The comparison is exact, so a value merely close to the top takes the
// ordinary form.
std::string priceMarker(float v) {
    if (v == 80000) return "80k+";
    char b[32];
    std::snprintf(b, sizeof b, "$%.0fk", v / 1000);
    return b;
}

// Holds the window the touches go through and two records of what the sliders send out: a count of
// value-changed events and the list of notifications by name.
class ZVRangeSliderTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = os::make<os::Window>(Rect(0, 0, 1024, 768));
        window->makeKeyAndVisible();
        auto center = os::NotificationCenter::defaultCenter();
        // One observer listens for both names and stores the name it was registered under. A
        // notification without an object gets a suffix, so comparing with the bare name also
        // proves that an object was sent.
        for (const char* name : {"kZVRangeSliderRangeUpdated", "kFCRangeSliderRangeUpdated"})
            center->addObserver(
                this, [this, name](const os::Notification& n) { posted.push_back(std::string(name) + (n.object ? "" : " no object")); },
                name);
    }
    void TearDown() override {
        // The observer captures this test object, so it has to go before the object does. Running
        // animations are then completed while their views still have a window.
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        os::ViewAnimation::completeAll();
        window.reset();
        os::testing::runUntilIdle();
    }
    // Gives the slider its frame and window before a test configures it, and counts its
    // value-changed events. All sliders added in one test share the same counter.
    template <class T> os::Ref<T> add(os::Ref<T> slider, Rect frame) {
        slider->setFrame(frame);
        window->addSubview(slider);
        slider->addTarget(this, [this](const os::Ref<os::Control>&, const os::Event*) { ++changes; }, os::ControlEventValueChanged);
        return slider;
    }
    // The tablet price drawer's slider.
    os::Ref<ZVRangeSlider> priceSlider() {
        auto s = add(os::make<ZVRangeSlider_iPad>(), Rect(100, 100, 500, 80));
        s->setMarkerFormatterUsingFontWriteMarkerOnTrack(priceMarker, os::Font::fontWithName("Helvetica", 15), false);
        // A scale of 80,000 in steps of 5,000 has 16 steps and 17 ticks. The marker increment of 2
        // labels every second tick, and the thumbs start on the bounds.
        s->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(0, 80000, 5000, 2, 0, 80000);
        s->setAcceptOnlyNonFractionValues(true);
        s->setShowsMarkerLabels(true);
        s->layoutIfNeeded();
        return s;
    }
    // The window point of a value on a horizontal slider's track, at the thumbs' height.
    os::Point pointFor(const ZVRangeSlider& s, float value) {
        // Maps linearly along the track: on a scale from 0 to 80,000, the value 20,000 lies a
        // quarter of the way across. The scale must have a length above zero, since it is the
        // divisor.
        Rect track = s.outRangeTrackView()->frame();
        double x = track.origin.x + (value - s.minimumValue()) * track.size.width / (s.maximumValue() - s.minimumValue());
        double y = s.minimumThumbView()->center().y;
        return s.convertPointToView({x, y}, window);
    }
    // A view's centre is given in the coordinates of its superview, so the conversion starts there
    // and not from the view itself.
    os::Point centreOf(const os::Ref<os::View>& v) { return v->superview()->convertPointToView(v->center(), window); }
    // Sends one touch down, evenly spaced moves and one lift. The last move already lands on the
    // target, because i equals steps there, so the lift adds no further distance.
    void dragFromTo(os::Point from, os::Point to, int steps = 3) {
        window->touchBegan(from);
        for (int i = 1; i <= steps; ++i)
            window->touchMoved({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        window->touchEnded(to);
    }
    void tapStrip(const ZVRangeSlider& s, double xInStrip) {
        // The cast is unchecked, so this relies on the tap recognizer being the first one on the
        // strip. The tap is simulated on the recognizer itself and does not pass through the
        // window's touch handling.
        auto tap = std::static_pointer_cast<os::TapGestureRecognizer>(s.markerView()->gestureRecognizers().front());
        os::Point p = s.markerView()->convertPointToView({xInStrip, s.markerView()->bounds().size.height / 2}, window);
        tap->simulateState(os::GestureRecognizerState::Ended, p);
    }

    os::Ref<os::Window> window;
    // Setting up a slider may count here too, so tests set it to zero just before the action they
    // measure.
    int changes = 0;
    std::vector<std::string> posted;
};

TEST_F(ZVRangeSliderTest, RoundingBySegmentAndByTheIncrement) {
    auto segmented = add(os::make<ZVRangeSlider>(), Rect(0, 0, 400, 60));
    auto s0 = os::make<ZVRangeSliderIteration>();
    s0->minimumValue = 0;
    s0->maximumValue = 20000;
    s0->rangeIncrement = 500;
    s0->markerIncrement = 2;
    // The first segment sets just the lower thumb and the second just the upper one. The slider
    // has to combine them into the starting range 0 to 40,000.
    s0->thumbMinimum = 0;
    auto s1 = os::make<ZVRangeSliderIteration>();
    s1->minimumValue = 20000;
    s1->maximumValue = 50000;
    s1->rangeIncrement = 1000;
    s1->thumbMaximum = 40000;
    segmented->resetSliderWithSliderIncrementRanges({s0, s1});
    EXPECT_EQ(segmented->maximumValue(), 50000);
    EXPECT_EQ(segmented->rangeValue(), (_ZVRangeSliderValue{0, 40000}));
    EXPECT_EQ(segmented->increment(), 500);
    // The marker count applies the first segment's increment to the whole scale: 50,000 / 500 + 1
    // = 101. Counting each segment by its own increment would give 40 + 30 + 1 = 71.
    EXPECT_EQ(segmented->numberOfMarker(), 101u);
    EXPECT_EQ(segmented->activeSliderRangeIteration(), s0);

    auto single = add(os::make<ZVRangeSlider>(), Rect(0, 100, 400, 60));
    single->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(0, 80000, 5000, 2, 0, 80000);
    auto older = add(os::make<FCRangeSlider>(), Rect(0, 200, 400, 60));
    older->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(0, 80000, 5000, 2, 0, 80000);
    struct Case {
        ZVRangeSlider* slider;
        float in;
        float out;
    };
    // The increment comes from the segment that holds the value: 23,456 lies in the second, with
    // steps of 1,000, and gives 23,000, where steps of 500 would give 23,500. Exact halves go to
    // the even multiple: 750 is 1.5 steps and goes up to 1,000, while 12,500 is 2.5 steps of 5,000
    // and goes down to 10,000.
    for (Case k : {Case{segmented.get(), 12345, 12500}, Case{segmented.get(), 23456, 23000},
                   Case{segmented.get(), 250, 0} /* half to even */, Case{segmented.get(), 750, 1000},
                   Case{single.get(), 12345, 10000}, Case{single.get(), 13000, 15000}, Case{single.get(), 12500, 10000},
                   Case{older.get(), 12345, 10000}, Case{older.get(), 13000, 15000}})
        EXPECT_EQ(k.slider->roundValueFloat(k.in), k.out) << k.in;
}

TEST_F(ZVRangeSliderTest, PriceDrawerDragRoundsToTheStepAndPostsAtTheEnd) {
    auto s = priceSlider();
    EXPECT_EQ(s->numberOfStep(), 16u);
    // The track length is a whole multiple of the 16 steps, so each tick falls on a whole point.
    EXPECT_EQ(std::fmod(s->trackSliderLength(), 16.0f), 0);
    // At rest the thumbs stand on the bounds.
    EXPECT_NEAR(s->minimumThumbView()->center().x, s->outRangeTrackView()->frame().minX(), 1);
    EXPECT_NEAR(s->maximumThumbView()->center().x, s->outRangeTrackView()->frame().maxX(), 1);
    // The strip is one pattern image; the labels stand over every second tick ($0k … 80k+).
    EXPECT_NE(s->markerView()->layer()->backgroundPattern(), nullptr);
    // Ticks 0 to 16, every second one labelled, make nine labels.
    ASSERT_EQ(s->markerLabels().size(), 9u);
    EXPECT_EQ(s->markerLabels().front()->text(), "$0k");
    EXPECT_EQ(s->markerLabels().back()->text(), "80k+");
    EXPECT_EQ(s->markerLabels()[1]->text(), "$10k");

    changes = 0;
    auto lower = s->minimumThumbView();
    // 12,345 is about 2.47 steps of 5,000, so the lower thumb settles on 10,000.
    dragFromTo(centreOf(lower), pointFor(*s, 12345));
    EXPECT_EQ(s->rangeValue().start, 10000);
    EXPECT_EQ(s->rangeValue().end, 80000);
    // The range is a location and a length that counts both ends: 80,000 - 10,000 + 1 = 70,001.
    EXPECT_EQ(s->range(), (ZVRangeSliderRange{10000, 70001}));
    EXPECT_FALSE(s->isTracking());
    // The whole drag posts once, however many moves it had, in contrast to the value-changed
    // events.
    EXPECT_EQ(posted, (std::vector<std::string>{"kZVRangeSliderRangeUpdated"}));
    EXPECT_GE(changes, 3 + 2);  // every move, then the settle and the read-back at the end
    // The settling thumb may still be animating, so the animation is completed before its position
    // is read.
    os::ViewAnimation::completeAll();
    // pointFor() answers in window coordinates. Taking off the slider's left edge gives slider
    // coordinates, which the thumb's centre uses.
    EXPECT_NEAR(s->minimumThumbView()->center().x, pointFor(*s, 10000).x - s->frame().minX(), 1);

    // A programmatic change sends value-changed but posts nothing.
    changes = 0;
    s->setRangeValueAnimated({20000, 60000}, false);
    EXPECT_EQ(changes, 1);
    // The single entry is still the one left by the drag.
    EXPECT_EQ(posted.size(), 1u);
}

TEST_F(ZVRangeSliderTest, ResetToTheBoundsCallsTheDelegateOnlyWhenNotTracking) {
    auto s = priceSlider();
    auto resets = std::make_shared<Resets>();
    s->setDelegate(resets);
    // Moves the range off the bounds first, so that the next call is a real return to them.
    s->setRangeValueAnimated({10000, 20000}, false);
    EXPECT_EQ(resets->calls, 0);
    s->setRangeValueAnimated({0, 80000}, false);
    EXPECT_EQ(resets->calls, 1);

    // While a thumb is held, the same range calls nothing.
    window->touchBegan(centreOf(s->maximumThumbView()));
    EXPECT_TRUE(s->isTracking());
    s->setRangeValueAnimated({0, 80000}, false);
    EXPECT_EQ(resets->calls, 1);
    window->touchEnded(centreOf(s->maximumThumbView()));

    // A touch on neither thumb is not tracked; later changes still move the thumbs.
    window->touchBegan(s->convertPointToView({s->bounds().size.width / 2, s->minimumThumbView()->center().y}, window));
    // With the thumbs at the two ends, the middle of the track is clear of both.
    EXPECT_FALSE(s->isTracking());
    window->touchEnded({0, 0});
    s->setRangeValueAnimated({40000, 80000}, false);
    EXPECT_NEAR(s->minimumThumbView()->center().x, pointFor(*s, 40000).x - s->frame().minX(), 1);
}

// The re-run of the current range when rounding is turned on is itself unrounded: on a slider not
// yet configured it is no reset to the bounds.
TEST_F(ZVRangeSliderTest, ResetsReportedForEachSetUpOrder) {
    // The order of the two set-up calls decides how often the delegate hears of a reset, so each
    // row gives an order and the count it must produce.
    struct Case {
        const char* order;
        bool roundingFirst;
        int resets;
    } cases[] = {{"rounding, then configuration (the drawers)", true, 1}, {"configuration, then rounding", false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.order);
        auto s = add(os::make<ZVRangeSlider_iPad>(), Rect(100, 100, 500, 80));
        auto resets = std::make_shared<Resets>();
        s->setDelegate(resets);
        if (c.roundingFirst) s->setAcceptOnlyNonFractionValues(true);
        s->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(0, 80000, 5000, 2, 0, 80000);
        // Here the range already stands on the bounds, so the re-run that comes with turning
        // rounding on reports a second reset after the one from the configuration.
        if (!c.roundingFirst) s->setAcceptOnlyNonFractionValues(true);
        EXPECT_EQ(resets->calls, c.resets);
        EXPECT_TRUE(s->acceptOnlyNonFractionValues());
        EXPECT_EQ(s->rangeValue().start, 0);
        EXPECT_EQ(s->rangeValue().end, 80000);
        // Once configured, values stay inside the bounds and round to the step.
        s->setRangeValueAnimated({-2600, 83000}, false);
        // Rounding alone would leave the scale: -2,600 would go to -5,000 and 83,000 to 85,000.
        // The result must be held to the bounds as well.
        EXPECT_EQ(s->rangeValue().start, 0);
        EXPECT_EQ(s->rangeValue().end, 80000);
        s->setRangeValueAnimated({12400, 47600}, false);
        // 12,400 is 2.48 steps and goes down to 10,000; 47,600 is 9.52 steps and goes up to
        // 50,000.
        EXPECT_EQ(s->rangeValue().start, 10000);
        EXPECT_EQ(s->rangeValue().end, 50000);
        // The next pass puts its slider in the same place, so this one is taken out of the window
        // first.
        s->removeFromSuperview();
    }
}

TEST_F(ZVRangeSliderTest, TapsOnTheStripMoveTheNearerThumb) {
    auto s = priceSlider();
    s->setRangeValueAnimated({20000, 40000}, false);
    // The distance in points between neighbouring ticks, used to turn a tick number into a place
    // on the strip.
    double step = s->calcStepSize();
    posted.clear();
    changes = 0;
    // The strip starts half a marker image before the track: tick k is at k × step + 4.
    auto tickX = [&](double k) { return s->outRangeTrackView()->frame().minX() - s->markerView()->frame().minX() + k * step; };
    tapStrip(*s, tickX(6));  // 30,000: halfway, the upper thumb moves
    EXPECT_EQ(s->rangeValue(), (_ZVRangeSliderValue{20000, 30000}));
    EXPECT_EQ(posted, (std::vector<std::string>{"kZVRangeSliderRangeUpdated"}));
    EXPECT_EQ(changes, 1);
    // The tap is 10,000 away from the lower thumb at 20,000 and 20,000 away from the upper one at
    // 30,000 less itself, so the lower thumb moves.
    tapStrip(*s, tickX(2));  // 10,000: nearer the lower thumb
    EXPECT_EQ(s->rangeValue(), (_ZVRangeSliderValue{10000, 30000}));
    tapStrip(*s, tickX(2));  // no change: nothing posted
    // The two entries come from the two taps that changed the range.
    EXPECT_EQ(posted.size(), 2u);
}

TEST_F(ZVRangeSliderTest, YearScaleWrittenOnTheTrackStoresOneIncrementUp) {
    auto s = add(os::make<ZVRangeSlider_iPad>(), Rect(0, 300, 600, 60));
    // There is no formatter here, and the last argument asks for the markers to be written on the
    // track. That flag goes with a different stored range, which the checks below pin down.
    s->setMarkerFormatterUsingFontWriteMarkerOnTrack(nullptr, os::Font::fontWithName("Helvetica", 15), true);
    s->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(2000, 2016, 1, 1, 2008, 2016);
    s->setAcceptOnlyNonFractionValues(true);
    EXPECT_EQ(s->maximumValue(), 2016);
    EXPECT_EQ(s->rangeValue(), (_ZVRangeSliderValue{2008, 2016}));
    // rangeValue() still gives 2016 as the end, but the stored range runs one increment further:
    // 2017 - 2008 + 1 = 10. Code that reads range() must allow for the extra year.
    EXPECT_EQ(s->range(), (ZVRangeSliderRange{2008, 10}));  // 2008 to 2017
    EXPECT_EQ(s->numberOfMarker(), 17u);
    EXPECT_EQ(s->numberOfStep(), 16u);
    // The end at the maximum is stored one up, so no reset call.
    auto resets = std::make_shared<Resets>();
    s->setDelegate(resets);
    s->setRangeValueAnimated({2000, 2016}, false);
    EXPECT_EQ(resets->calls, 0);
    // A tap halfway between the thumbs moves the lower one.
    s->setRangeValueAnimated({2004, 2007}, false);
    double step = s->calcStepSize();
    // The strip and the track have different left edges, so a tick's distance along the track
    // needs this offset to become a position in the strip.
    double stripToTrack = s->outRangeTrackView()->frame().minX() - s->markerView()->frame().minX();
    posted.clear();
    // 5.5 steps from 2000 is 2005.5, exactly midway between 2004 and 2007. The start becomes 2005,
    // the whole year below the tap.
    tapStrip(*s, stripToTrack + 5.5 * step);
    EXPECT_EQ(s->rangeValue().start, 2005);

    auto older = add(os::make<FCRangeSlider>(), Rect(0, 400, 600, 60));
    older->setMarkerFormatterUsingFontWriteMarkerOnTrack(nullptr, os::Font::fontWithName("Helvetica", 15), true);
    older->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(2000, 2016, 1, 1, 2008, 2016);
    // On the same scale the older slider has one marker and one step more than the newer one,
    // which gives 17 and 16.
    EXPECT_EQ(older->numberOfMarker(), 18u);
    EXPECT_EQ(older->numberOfStep(), 17u);
    for (const auto& label : older->markerLabels()) EXPECT_EQ(label->superview(), older);  // always shown
}

TEST_F(ZVRangeSliderTest, ThumbsMeetingWidenAndCrossingThumbsSwapRoles) {
    auto s = priceSlider();
    s->setRangeValueAnimated({20000, 40000}, false);
    // The upper thumb dragged onto the lower one: one whole value, widened upward on lift.
    auto upper = s->maximumThumbView();
    // With rounding off the drag can end at 20,000.4, next to the other thumb and between two
    // steps.
    s->setAcceptOnlyNonFractionValues(false);
    dragFromTo(centreOf(upper), pointFor(*s, 20000.4f));
    // Both ends fall on the same whole value, a length of 1. The lift adds one increment of 5,000,
    // giving 5,001 and leaving the location at 20,000.
    EXPECT_EQ(s->range().length, 1u + 5000u);
    EXPECT_EQ(s->range().location, 20000u);

    // The lower thumb dragged wholly past the upper one takes the upper role.
    s->setRangeValueAnimated({20000, 30000}, false);
    // Both views are kept before the drag, because the slider's accessors may return the other
    // view afterwards.
    auto lower = s->minimumThumbView();
    auto wasUpper = s->maximumThumbView();
    // Six moves take the thumb from 20,000 to 60,000 in stages of about 6,667, so it passes the
    // upper thumb at 30,000 during the drag and not in one jump.
    dragFromTo(centreOf(lower), pointFor(*s, 60000), 6);
    EXPECT_EQ(s->maximumThumbView(), lower);
    EXPECT_EQ(s->minimumThumbView(), wasUpper);
    EXPECT_NEAR(s->rangeValue().start, 30000, 1);
    // The tolerance is wide because the value is read from a position without rounding: on a
    // 500-point track, one point is worth 160.
    EXPECT_NEAR(s->rangeValue().end, 60000, 200);
}

// Each scale here would lead to a division by zero, a step longer than the scale, reversed ends or
// a value that is not a number. The slider must still hold ordered bounds, a finite range and
// finite thumb positions.
TEST_F(ZVRangeSliderTest, DegenerateScalesAndBadValuesHaveADefinedResult) {
    double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        float min, max, inc;
    };
    for (Case k : {Case{"increment 0", 0, 100, 0}, Case{"equal bounds", 50, 50, 5}, Case{"one step", 0, 4, 5},
                   Case{"bounds reversed", 100, 0, 10}, Case{"not finite", 0, 100, static_cast<float>(nan)}}) {
        SCOPED_TRACE(k.name);
        auto s = add(os::make<ZVRangeSlider>(), Rect(0, 500, 400, 60));
        s->setAcceptOnlyNonFractionValues(true);
        s->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(k.min, k.max, k.inc, 2, k.min, k.max);
        s->layoutIfNeeded();
        // Holds for the reversed pair 100 and 0 too, so the bounds cannot simply be stored as
        // given.
        EXPECT_LE(s->minimumValue(), s->maximumValue());
        _ZVRangeSliderValue v = s->rangeValue();
        EXPECT_TRUE(std::isfinite(v.start) && std::isfinite(v.end));
        for (const auto& view : {s->minimumThumbView(), s->maximumThumbView()}) {
            EXPECT_TRUE(std::isfinite(view->frame().origin.x));
            EXPECT_TRUE(std::isfinite(view->frame().origin.y));
        }
        // Written as a negation so that an increment that is not a number also enters this branch;
        // a plain comparison with zero or less would be false for it.
        if (!(s->increment() > 0) || s->numberOfStep() == 0 || s->minimumValue() == s->maximumValue()) {
            EXPECT_EQ(s->markerView()->layer()->backgroundPattern(), nullptr);
            EXPECT_TRUE(s->markerLabels().empty());
            // Without a usable step the value comes back unchanged, even though rounding is on.
            EXPECT_EQ(s->roundValueFloat(3.7f), 3.7f);
            EXPECT_NEAR(s->minimumThumbView()->center().x, s->outRangeTrackView()->frame().minX(), 1);
            EXPECT_NEAR(s->maximumThumbView()->center().x, s->outRangeTrackView()->frame().maxX(), 1);
        }
        // Ends that are not numbers fall back to the full scale: the start to the minimum, the end
        // to the maximum.
        s->setRangeValueAnimated({static_cast<float>(nan), static_cast<float>(nan)}, false);
        EXPECT_EQ(s->rangeValue().start, s->minimumValue());
        EXPECT_EQ(s->rangeValue().end, s->maximumValue());
        // Nothing is checked after the tap and the drag. They have to run to the end on a scale
        // where a position may have no value to map to.
        tapStrip(*s, 10);
        dragFromTo(centreOf(s->minimumThumbView()), {200, 530});
        s->removeFromSuperview();
    }
}

TEST_F(ZVRangeSliderTest, ThumbImagesByStateAndAccessibilityLabels) {
    auto s = priceSlider();
    auto normal = os::Image::filled({30, 20}, os::Color::green());
    auto held = os::Image::filled({30, 20}, os::Color::yellow());
    s->setThumbImageForState(normal, os::ControlStateNormal);
    s->setThumbImageForState(held, os::ControlStateHighlighted);
    s->setThumbImageForState(nullptr, os::ControlStateSelected);  // ignored
    // Compares the image objects themselves: the normal image is looked up on the lower thumb and
    // the highlighted one on the upper, so one call per state serves both. The null image given
    // for the selected state must not disturb them.
    EXPECT_EQ(s->minimumThumbView()->image(), normal);
    EXPECT_EQ(s->maximumThumbView()->highlightedImage(), held);
    EXPECT_EQ(s->outRangeTrackView()->accessibilityLabel(), "outRangeOnSlider");
    EXPECT_EQ(s->inRangeTrackView()->accessibilityLabel(), "inRangeOnSlider");
    EXPECT_EQ(s->minimumThumbView()->accessibilityLabel(), "minimumThumbOnSlider");
    EXPECT_EQ(s->maximumThumbView()->accessibilityLabel(), "maximumThumbOnSlider");
    // The in-range track runs between the thumb centres.
    Rect in = s->inRangeTrackView()->frame();
    EXPECT_NEAR(in.minX(), s->minimumThumbView()->center().x, 0.5);
    EXPECT_NEAR(in.maxX(), s->maximumThumbView()->center().x, 0.5);
}

TEST_F(ZVRangeSliderTest, OlderSliderPostsItsOwnNameAfterATapAndTheSharedOneAfterADrag) {
    auto s = add(os::make<FCRangeSlider>(), Rect(100, 600, 500, 80));
    s->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(0, 80000, 5000, 2, 0, 80000);
    s->layoutIfNeeded();
    // No font was set on this slider, so 20 is its own default size.
    EXPECT_EQ(s->markerFont().pointSize(), 20);
    EXPECT_EQ(s->maxThumbImage(), nullptr);
    double stripToTrack = s->outRangeTrackView()->frame().minX() - s->markerView()->frame().minX();
    // Tick 4 is 20,000, nearer the lower thumb at 0 than the upper one at 80,000.
    tapStrip(*s, stripToTrack + 4 * s->calcStepSize());
    EXPECT_EQ(posted, (std::vector<std::string>{"kFCRangeSliderRangeUpdated"}));
    posted.clear();
    // The tap may have left a thumb in motion, and the drag below starts from a thumb's centre, so
    // the animation is completed first.
    os::ViewAnimation::completeAll();
    dragFromTo(centreOf(s->maximumThumbView()), pointFor(*s, 50000));
    // The same slider object posts under the other name here, so a listener that wants both taps
    // and drags of this slider has to observe both names.
    EXPECT_EQ(posted, (std::vector<std::string>{"kZVRangeSliderRangeUpdated"}));

    auto vertical = add(os::make<FCVerticalRangeSlider>(), Rect(700, 100, 80, 400));
    vertical->resetMinimumValueMaximumValueIncrementMarkerIncrementThumbMinimumThumbMaximum(0, 100, 10, 2, 20, 80);
    vertical->layoutIfNeeded();
    EXPECT_EQ(vertical->sliderOrientation(), 1);
    Rect track = vertical->outRangeTrackView()->frame();
    EXPECT_GT(track.size.height, track.size.width);
    // Ten steps of 10 cover the scale, and the track's height is a whole multiple of them, as the
    // width is on the horizontal slider.
    EXPECT_EQ(std::fmod(track.size.height, 10.0), 0);
    // Vertical positions grow downward, so this slider has its lower value above its higher one.
    EXPECT_LT(vertical->minimumThumbView()->center().y, vertical->maximumThumbView()->center().y);
    EXPECT_NE(vertical->markerView()->layer()->backgroundPattern(), nullptr);
}

}  // namespace
