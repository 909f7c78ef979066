/*
 * Draws and drives a two-thumb range control on a vertical track, with the maximum at the top.
 * Layout in resize() fixes the track's start and length; the thumbs, ticks, labels and in-range
 * bar are then placed from those. Values become positions in updateThumbsPositionAnimated(), and
 * updateRangeValue() turns thumb centres back into values, so the two formulas must stay exact
 * inverses. A drag moves one thumb, clips it, refreshes the bar and then recomputes the range,
 * while a tap picks a value first and lets the thumbs follow.
 */
#include "app/widgets/sliders/ZVRangeSlider_iPhone.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "os/base/Log.h"
#include "os/gfx/Image.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/ViewAnimation.h"

namespace {

// The format string must hold exactly one floating-point conversion, since one double is all that
// is passed. Text beyond 95 characters is cut off, not written past the buffer.
std::string format(const char* f, double v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, f, v);
    return buffer;
}

void verbose(const std::string& line) { os::log(os::LogLevel::Debug, line); }

// Ticks and labels walk down from the maximum in steps of 1,000; a scale far beyond the price
// range stops after this many.
constexpr int kMaxMarkerSteps = 10000;

}  // namespace

ZVRangeSlider_iPhone::ZVRangeSlider_iPhone() : ZVRangeSlider(Vertical{}) { buildLabels(); }

ZVRangeSlider_iPhone::ZVRangeSlider_iPhone(const os::Rect& frame) : ZVRangeSlider(Vertical{}) {
    setFrame(frame);
    buildLabels();
}

// Called from the constructors, before a shared pointer owns the slider, so the views go through
// addOwnSubview(), which queues them until they can be attached. They get no frames here; resize()
// places them. Interaction is off so that they take no touches lying over the thumbs.
void ZVRangeSlider_iPhone::buildLabels() {
    auto make = [this](const char* accessibility, const char* text) {
        auto label = os::make<os::Label>();
        label->setAccessibilityLabel(accessibility);
        label->setText(text);
        label->setBackgroundColor(os::Color::clear());
        label->setFont(os::Font::fontWithName("Helvetica", 24));
        label->setTextAlignment(os::TextAlignment::Left);
        label->setTextColor(os::Color::fromHex(0x444444));
        label->setUserInteractionEnabled(false);
        addOwnSubview(label);
        return label;
    };
    minimumTrackingPriceLabel_ = make("minimumTrackingPriceLabel", "Min Price");
    maximumTrackingPriceLabel_ = make("maximumTrackingPriceLabel", "Max Price");
    inRangeTrackIndicatorView_ = os::make<os::ImageView>();
    inRangeTrackIndicatorView_->setAccessibilityLabel("inRangeOnSliderIndicator");
    inRangeTrackIndicatorView_->setUserInteractionEnabled(false);
    addOwnSubview(inRangeTrackIndicatorView_);
}

// Height of one of 80 equal steps down the track: a track of 400 points gives 5. It reads the
// track's frame, so it is meaningful once resize() has set it.
float ZVRangeSlider_iPhone::calcStepSizeFloat() const {
    return static_cast<float>(outRangeTrackView_->frame().size.height / 80);
}

// Order matters here. The start, the length and the track's frame must be set before the thumbs
// are positioned, because the conversion reads all three; the price labels, ticks and marker
// labels then depend on the thumbs or the track.
void ZVRangeSlider_iPhone::resize() {
    attachOwnSubviews();
    os::Size t = thumbImage_ ? thumbImage_->size() : os::Size{};
    os::Size l = calcMarkerLabelSize(markerText(maximumValue()));
    os::Size m = markerImage_ ? markerImage_->size() : os::Size{};
    // With bounds 500 high, a thumb 40 high and a label no taller, s is 20 + 10 = 30 and L is 500
    // - 80 - 20 = 400. A thumb whose top is at 10 then has its centre on the track's top edge,
    // which stands for the maximum.
    double s = std::rint(std::max(l.height, t.height) / 2) + 10;
    double L = std::max(0.0, bounds().size.height - 2 * t.height - 20);
    sliderStartingLocation_ = static_cast<float>(s);
    trackSliderLength_ = static_cast<float>(L);
    trackSliderDepth_ = static_cast<float>(m.width - 6);
    os::log(os::LogLevel::Info, "NumberOfSteps: " + std::to_string(numberOfStep_));
    os::log(os::LogLevel::Info, format("Track Slider Length: %f", L));
    outRangeTrackView_->setFrame(os::Rect(54, s, 166, L));
    outRangeTrackView_->setImage(outRangeTrackImage_);
    // The y of 0 is provisional: positioning the thumbs below moves their centres and keeps x and
    // size.
    minimumThumbView_->setFrame(os::Rect(26, 0, 215, t.height));
    maximumThumbView_->setFrame(os::Rect(26, 0, 215, t.height));
    maximumThumbView_->setImage(maxThumbImage_);
    minimumThumbView_->setImage(thumbImage_);
    updateThumbsPositionAnimated(false);
    minimumTrackingPriceLabel_->setFrame(os::Rect(71.5, minimumThumbView_->frame().origin.y + 7, 100, 28));
    maximumTrackingPriceLabel_->setFrame(os::Rect(71.5, maximumThumbView_->frame().origin.y + 7, 100, 28));
    markerView_->setFrame(os::Rect(l.width, s - std::rint(m.height / 2), m.width, L + m.height));
    // Positioning the thumbs has already run the after-move variant through
    // updateInRangeTrackView(). This pass replaces it and also gives the indicator its x and
    // width, which later moves reuse.
    placeGap(true);
    inRangeTrackView_->setImage(inRangeTrackImage_);
    inRangeTrackIndicatorView_->setImage(inRangeIndicatorImage_);
    drawMarkerOnSlider();
    drawMarkerLabels();
    lastSize_ = bounds().size;
}

// The in-range track and the indicator between the thumbs, 15 points clear at each end. After a
// layout the track is 2 points shorter at each end; after a move the indicator is.
void ZVRangeSlider_iPhone::placeGap(bool afterLayout) {
    os::Rect track = outRangeTrackView_->frame();
    double u = maximumThumbView_->center().y + 15;
    double g = minimumThumbView_->center().y - 15;
    double w = inRangeIndicatorImage_ ? inRangeIndicatorImage_->size().width : 0;
    os::Rect indicator = inRangeTrackIndicatorView_->frame();
    if (afterLayout) {
        inRangeTrackView_->setFrame(os::Rect(track.origin.x, u + 2, track.size.width, std::max(0.0, g - u - 4)));
        inRangeTrackIndicatorView_->setFrame(os::Rect(track.midX() - w / 2, u, w, std::max(0.0, g - u)));
    } else {
        inRangeTrackView_->setFrame(os::Rect(track.origin.x, u, track.size.width, std::max(0.0, g - u)));
        inRangeTrackIndicatorView_->setFrame(
            os::Rect(indicator.origin.x, u + 2, indicator.size.width, std::max(0.0, g - u - 4)));
    }
}

void ZVRangeSlider_iPhone::updateInRangeTrackView() { placeGap(false); }

// Computes both thumb centres in track coordinates, converts them to the slider's own, then moves
// thumbs, price labels and bar together, so that they stay aligned during an animation.
void ZVRangeSlider_iPhone::updateThumbsPositionAnimated(bool animated) {
    verbose("updatethumbspositionanimated");
    double m = minimumValue(), M = maximumValue(), R = M - m;
    _ZVRangeSliderValue v = rangeValue();
    double s = sliderStartingLocation_, L = trackSliderLength_;
    // Guards the division by R. The negated test also catches NaN, and a flat scale puts the
    // thumbs at the two ends of the track.
    bool flat = !(R > 0) || isDegenerate();
    // The lower thumb carries an extra offset of s. With a scale of 0 to 80,000, L = 400 and s =
    // 30, a range of 20,000 to 60,000 gives upperY = 400 - 300 = 100 and lowerY = 430 - 100 = 330.
    double upperY = flat ? 0 : L - (v.end - m) * L / R;
    double lowerY = flat ? s + L : s + L - (v.start - m) * L / R;
    auto me = self();
    os::Point upper = outRangeTrackView_->convertPointToView({0, upperY}, me);
    os::Point lower = outRangeTrackView_->convertPointToView({0, lowerY}, me);
    auto move = [this, upper, lower] {
        maximumThumbView_->setCenter({maximumThumbView_->center().x, upper.y});
        maximumTrackingPriceLabel_->setCenter({maximumTrackingPriceLabel_->center().x, upper.y});
        minimumThumbView_->setCenter({minimumThumbView_->center().x, lower.y});
        minimumTrackingPriceLabel_->setCenter({minimumTrackingPriceLabel_->center().x, lower.y});
        updateInRangeTrackView();
    };
    // The completion can run after the slider is gone, so it holds a weak reference and does
    // nothing if that has expired.
    std::weak_ptr<os::Object> weak = weak_from_this();
    // Snaps the frames to whole points once the movement is over, as the computed centres are
    // usually fractional.
    auto settle = [weak](bool) {
        auto self = std::static_pointer_cast<ZVRangeSlider_iPhone>(weak.lock());
        if (!self) return;
        for (const os::Ref<os::View>& v :
             {std::static_pointer_cast<os::View>(self->minimumThumbView_), std::static_pointer_cast<os::View>(self->maximumThumbView_),
              std::static_pointer_cast<os::View>(self->minimumTrackingPriceLabel_),
              std::static_pointer_cast<os::View>(self->maximumTrackingPriceLabel_)})
            v->setFrame(v->frame().integral());
    };
    if (animated) {
        os::ViewAnimation::animateWithDuration(0.3, move, settle);
    } else {
        move();
        settle(true);
    }
}

// Derives the range from where the thumbs stand, so they must already be clipped.
void ZVRangeSlider_iPhone::updateRangeValue() {
    double m = minimumValue_, M = maximumValue_, R = M - m;
    double s = sliderStartingLocation_, L = trackSliderLength_;
    // Without a usable length or span the division below has no meaning, so the full stored range
    // is reported.
    if (!(L > 0) || !(R > 0)) {
        updateRangeValueAnimated(minimumValue_, maximumValue_, false);
        return;
    }
    auto me = self();
    double lowerY = outRangeTrackView_->convertPointFromView(minimumThumbView_->center(), me).y;
    double upperY = outRangeTrackView_->convertPointFromView(maximumThumbView_->center(), me).y;
    // Takes s off the lower thumb before scaling, undoing the offset added when it was placed: 330
    // gives 80,000 - 80,000 * 300 / 400 = 20,000. The upper thumb has no offset, so 100 gives
    // 60,000.
    float start = static_cast<float>(M - R * (lowerY - s) / L);
    float end = static_cast<float>(M - R * upperY / L);
    verbose(format("Minimum Value: %f", m));
    verbose(format("Maximum Value: %f", M));
    verbose(format("Track Slider Length: %F", L));
    verbose(format("Min: %f", start));
    verbose(format("Max: %f", end));
    updateRangeValueAnimated(start, end, false);
}

// Moves the thumb straight to the finger, then corrects it. Clipping has to come before the last
// two calls, because both read the thumb's centre.
bool ZVRangeSlider_iPhone::continueTrackingWithTouch(const os::Touch& touch, const os::Event*) {
    if (!thumbBeingDragged_) return false;
    os::Point p = touch.locationInView(self());
    // A touch without a usable position is skipped, but the drag goes on.
    if (!std::isfinite(p.y)) return true;
    thumbBeingDragged_->setCenter({thumbBeingDragged_->center().x, p.y});
    if (labelBeingDragged_) labelBeingDragged_->setCenter({labelBeingDragged_->center().x, p.y});
    clipThumbToBounds();
    updateInRangeTrackView();
    updateRangeValue();
    return true;
}

// Keeps the dragged thumb on the track and stops it at the other one; the resting thumb is not
// moved. The label's top is held 7 points below the thumb's, the same offset resize() uses.
void ZVRangeSlider_iPhone::clipThumbToBounds() {
    if (!thumbBeingDragged_) return;
    os::Rect f = thumbBeingDragged_->frame();
    os::Rect label = labelBeingDragged_ ? labelBeingDragged_->frame() : os::Rect::zero();
    double L = trackSliderLength_;
    if (thumbBeingDragged_ == maximumThumbView_) {
        os::Rect lower = minimumThumbView_->frame();
        if (f.origin.y < 10) {
            f.origin.y = 10;
            label.origin.y = 17;
        } else if (f.maxY() >= lower.origin.y - 1) {
            // Leaves the upper thumb's bottom 1 point above the lower thumb's top, given that
            // resize() makes both equally high.
            f.origin.y = lower.origin.y - 1 - lower.size.height;
            label.origin.y = f.origin.y + 7;
        }
    } else {
        os::Rect upper = maximumThumbView_->frame();
        if (f.origin.y - 1 <= upper.maxY()) {
            f.origin.y = upper.maxY() - 1;
            label.origin.y = f.origin.y + 7;
        } else if (f.origin.y - 1 - f.size.height > L) {
            // With L = 400 and a thumb 40 high, the top stops at 440 and the centre at 460. For a
            // track starting at 30 that is 430 in track coordinates, or s + L, which stands for
            // the minimum.
            f.origin.y = L + f.size.height;
            label.origin.y = f.origin.y + 7;
        }
    }
    thumbBeingDragged_->setFrame(f);
    if (labelBeingDragged_) labelBeingDragged_->setFrame(label);
}

// Trades the two view pointers without moving any frame, and does nothing when no thumb is being
// dragged.
void ZVRangeSlider_iPhone::swtichThumbsPositionIfNecessary() {
    if (!thumbBeingDragged_) return;
    os::Rect lower = minimumThumbView_->frame(), upper = maximumThumbView_->frame();
    // Either thumb being dragged, the rule is the same: the lower thumb's top reaching the upper's bottom.
    if (lower.origin.y <= upper.maxY()) std::swap(minimumThumbView_, maximumThumbView_);
}

// Rebuilds the ticks from scratch, so the old views must leave the slider first or they would pile
// up with each layout. Each loop step stands for 1,000 in value and an 80th of the track's height,
// which matches the thumbs' scale when the span is 80,000.
void ZVRangeSlider_iPhone::drawMarkerOnSlider() {
    for (const auto& tick : tickViews_) tick->removeFromSuperview();
    tickViews_.clear();
    // Two ticks per label interval, long and short in turn. A marker increment of 10 puts ticks at
    // steps 0, 5, 10 and so on, with the long ones at the labelled steps. The integer division
    // turns 0 and 1 into 0, which would break the modulo below, hence the early return.
    unsigned every = markerIncrement_ / 2;
    if (every == 0 || !std::isfinite(maximumValue_)) return;
    double f = outRangeTrackView_->frame().size.height / 80;
    double v = maximumValue_;
    double y = 0;
    bool longTick = true;
    for (int k = 0; v >= 0 && k <= kMaxMarkerSteps; ++k) {
        verbose("Marker Increment: " + std::to_string(markerIncrement_));
        if (static_cast<unsigned>(k) % every == 0) {
            auto tick = os::make<os::ImageView>(os::Rect(0, y + 47, longTick ? 10 : 5, 1));
            tick->setImage(markerImage_);
            tick->setContentMode(os::ContentMode::ScaleToFill);
            tick->setUserInteractionEnabled(false);
            if (showsMarkerLabels_) addSubview(tick);
            // Kept even when not shown, so the list covers what this pass made and the next pass
            // can clear it.
            tickViews_.push_back(tick);
            longTick = !longTick;
        }
        v -= 1000;
        y += f;
    }
}

void ZVRangeSlider_iPhone::drawMarkerLabels() {
    clearMarkerLabels();
    if (markerIncrement_ == 0) return;
    os::Rect track = outRangeTrackView_->frame();
    double f = track.size.height / 80;
    os::Size size = calcMarkerLabelSize(markerText(minimumValue()));
    // The column's x and first y come from the size of the minimum's text, so all labels share one
    // left edge.
    double x = doWriteMarkerOnTrack_ ? track.origin.x + std::rint((track.size.width - size.width) / 2) + 14 : 14;
    double y0 = doWriteMarkerOnTrack_ ? track.origin.y + std::rint((f - size.height) / 2) : track.origin.y - std::rint(size.height / 2);
    float v = maximumValue();
    if (!std::isfinite(v)) return;
    // The step cap also ends the loop for a float so large that taking off 1,000 leaves it
    // unchanged.
    for (int k = 0; v >= 0 && k <= kMaxMarkerSteps; ++k) {
        if (static_cast<unsigned>(k) % markerIncrement_ == 0) {
            auto label = makeMarkerLabel(markerText(v), os::Rect(x, y0 + 15 + k * f, size.width + 16, size.height));
            if (showsMarkerLabels_) addSubview(label);
            markerLabels_.push_back(label);
        }
        v -= 1000;
        size = calcMarkerLabelSize(markerText(v));
    }
}

// Turns the tapped height into a value, snaps it to a tick and moves the nearer end of the range
// there; on a tie the upper end moves.
void ZVRangeSlider_iPhone::handleTapOnTrack(const os::Ref<os::GestureRecognizer>& recognizer) {
    double L = trackSliderLength_;
    double m = minimumValue(), M = maximumValue(), R = M - m;
    if (!recognizer || !(L > 0) || !(R > 0) || isDegenerate()) return;
    double y = recognizer->locationInView(outRangeTrackView_).y;
    // Ticks stand every 1,000 × half the marker increment from the top.
    double tick = 1000.0 * std::max(1u, markerIncrement_ / 2);
    // Snapping counts from the maximum, as the ticks do. On a 0 to 80,000 scale with L = 400 and a
    // marker increment of 10, a tap at y = 112 means 57,600; that is 4.48 ticks of 5,000 down,
    // rounded to 4, so 60,000.
    double value = M - std::round((M - std::clamp(M - R * y / L, m, M)) / tick) * tick;
    // Snapping can overshoot when the span is no multiple of the tick: with a minimum of 2,000, a
    // tap at the bottom rounds to 0 and is brought back to 2,000.
    value = std::clamp(value, m, M);
    _ZVRangeSliderValue current = rangeValue();
    float start = current.start, end = current.end;
    if (std::fabs(start - value) < std::fabs(end - value))
        start = static_cast<float>(value);
    else
        end = static_cast<float>(value);
    // A tap that lands on the current value neither animates nor posts the notification.
    if (start == current.start && end == current.end) return;
    setRangeValueAnimated({start, end}, true);
    postRangeUpdated(kZVRangeSliderRangeUpdated);
}
