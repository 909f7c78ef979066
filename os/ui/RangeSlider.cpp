/*
 * Keeps two values ordered inside a range and turns touches into changes of one of them. Setters
 * clamp and ask for a redraw, but send no event. A drag starts by choosing a thumb, then each move
 * maps the touch through the track geometry to a value, and the end clears the choice. Drawing and
 * hit testing share the same value-to-position mapping, so a thumb is touched where it is seen.
 */
#include "os/ui/RangeSlider.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/Context.h"

namespace os {

namespace {
constexpr double kThumb = 28;
}

RangeSlider::RangeSlider() : RangeSlider(Rect::zero()) {}
RangeSlider::RangeSlider(const Rect& frame) : Control(frame) { setOpaque(false); }

void RangeSlider::setMinimumValue(float v) {
    if (std::isnan(v)) return;
    // The newest limit wins: with a range of 0 to 1, a minimum of 5 raises the maximum to 5, and
    // both values are then clamped to 5.
    min_ = v;
    if (max_ < min_) max_ = min_;
    setLowerValueUpperValue(lower_, upper_, false);
}

void RangeSlider::setMaximumValue(float v) {
    if (std::isnan(v)) return;
    max_ = v;
    if (min_ > max_) min_ = max_;
    setLowerValueUpperValue(lower_, upper_, false);
}

void RangeSlider::setLowerValue(float v) {
    if (std::isnan(v)) return;
    lower_ = std::clamp(v, min_, std::max(min_, upper_));
    setNeedsDisplay();
}

void RangeSlider::setUpperValue(float v) {
    if (std::isnan(v)) return;
    upper_ = std::clamp(v, std::min(lower_, max_), max_);
    setNeedsDisplay();
}

void RangeSlider::setLowerValueUpperValue(float lower, float upper, bool animated) {
    if (std::isnan(lower) || std::isnan(upper)) return;
    // Swapping before clamping keeps the pair ordered, as clamping to the same limits cannot
    // reverse it.
    if (lower > upper) std::swap(lower, upper);
    lower_ = std::clamp(lower, min_, max_);
    upper_ = std::clamp(upper, min_, max_);
    lastAnimated_ = animated;
    setNeedsDisplay();
}

Rect RangeSlider::trackRect() const {
    Rect b = bounds();
    // Half a thumb is left free at each end so that thumbs at the limits stay within the bounds: a
    // width of 200 gives a track from 14 to 186.
    return Rect(b.minX() + kThumb / 2, b.midY() - 1, std::max(0.0, b.size.width - kThumb), 2);
}

double RangeSlider::xForValue(float v) const {
    Rect t = trackRect();
    double range = static_cast<double>(max_) - min_;
    // An empty range would divide by zero, so its thumbs sit at the track's start.
    double f = range > 0 ? (static_cast<double>(v) - min_) / range : 0;
    return t.minX() + f * t.size.width;
}

float RangeSlider::valueForX(double x) const {
    Rect t = trackRect();
    // Clamping the fraction makes touches past either end give the minimum or maximum.
    double f = t.size.width > 0 ? std::clamp((x - t.minX()) / t.size.width, 0.0, 1.0) : 0;
    return static_cast<float>(min_ + f * (static_cast<double>(max_) - min_));
}

Rect RangeSlider::lowerThumbRect() const {
    return Rect(xForValue(lower_) - kThumb / 2, bounds().midY() - kThumb / 2, kThumb, kThumb);
}

Rect RangeSlider::upperThumbRect() const {
    return Rect(xForValue(upper_) - kThumb / 2, bounds().midY() - kThumb / 2, kThumb, kThumb);
}

bool RangeSlider::beginTrackingWithTouch(const Touch& touch, const Event*) {
    Point p = touch.locationInView(self<View>());
    // Each 28-point thumb accepts touches in a 44-point square, 8 points more on every side.
    bool inLower = lowerThumbRect().insetBy(-8, -8).contains(p);
    bool inUpper = upperThumbRect().insetBy(-8, -8).contains(p);
    if (inLower && inUpper) {
        // Overlapping thumbs: the one on the side of the touch, the upper one at the minimum.
        active_ = (p.x > xForValue(lower_) || lower_ <= min_) ? 2 : 1;
        // At the maximum the upper thumb has no room to move up, so the lower one takes the touch
        // on either side.
        if (upper_ >= max_) active_ = 1;
    } else {
        active_ = inLower ? 1 : inUpper ? 2 : 0;
    }
    moved_ = false;
    if (active_ == 0) return false;
    // Remembers how far off centre the thumb was caught, so it does not jump: a touch at 105 on a
    // thumb centred at 100 keeps 5, which each move subtracts.
    grab_ = p.x - xForValue(active_ == 1 ? lower_ : upper_);
    return true;
}

bool RangeSlider::continueTrackingWithTouch(const Touch& touch, const Event* event) {
    float v = valueForX(touch.locationInView(self<View>()).x - grab_);
    float before = active_ == 1 ? lower_ : upper_;
    // The dragged thumb stops at the other one instead of pushing it.
    if (active_ == 1)
        lower_ = std::min(v, upper_);
    else
        upper_ = std::max(v, lower_);
    float after = active_ == 1 ? lower_ : upper_;
    if (after != before) {
        moved_ = true;
        setNeedsDisplay();
        if (continuous_) sendActionsForControlEvents(ControlEventValueChanged, event);
    }
    return true;
}

void RangeSlider::endTrackingWithTouch(const Touch*, const Event* event) {
    // Without continuous sending, one event reports the whole drag, and only if some move changed
    // a value.
    if (moved_ && !continuous_) sendActionsForControlEvents(ControlEventValueChanged, event);
    active_ = 0;
}

void RangeSlider::cancelTrackingWithEvent(const Event*) { active_ = 0; }

void RangeSlider::drawRect(Context& ctx, const Rect& rect) {
    (void)rect;
    Rect t = trackRect();
    // Outside the thumbs the track is light grey; between them it takes the track tint, or the
    // tint colour when none is set.
    ctx.setFillColor(Color::withWhite(0.72, 1));
    ctx.fillRect(t);
    double a = xForValue(lower_), b = xForValue(upper_);
    ctx.setFillColor(trackTint_.value_or(tintColor()));
    ctx.fillRect(Rect(a, t.minY(), b - a, t.size.height));
    // The upper thumb is drawn last, so it lies on top where they overlap.
    for (const Rect& thumb : {lowerThumbRect(), upperThumbRect()}) {
        ctx.setFillColor(Color::white());
        ctx.fillEllipseInRect(thumb.insetBy(1, 1));
        ctx.setStrokeColor(Color::withWhite(0.8, 1));
        ctx.setLineWidth(0.5);
        ctx.strokeEllipseInRect(thumb.insetBy(1, 1));
    }
}

}  // namespace os
