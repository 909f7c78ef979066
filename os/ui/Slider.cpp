/*
 * Maps a float range onto a horizontal track with a draggable thumb, and back. thumbRectForBounds
 * turns a value into a thumb position and valueAtX inverts it, so the two formulas must change
 * together. A drag passes through begin, which records where the thumb was grabbed, then continue,
 * which moves the value, then end. Range changes go back through setValue, so value_ is clamped
 * again. Drawing and hit testing both recompute their geometry from the current bounds, value and
 * thumb image.
 */
#include "os/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/ui/Appearance.h"

namespace os {

Slider::Slider() : Slider(Rect::zero()) {}
// Not opaque, because drawRect paints just the thin track and the thumb and leaves the rest of the
// bounds untouched.
Slider::Slider(const Rect& frame) : Control(frame) { setOpaque(false); }

void Slider::setValue(float value, bool animated) {
    (void)animated;
    // NaN would pass straight through std::clamp, since its comparisons are false, and then spoil
    // the thumb position.
    if (std::isnan(value)) return;
    value_ = std::clamp(value, min_, std::max(min_, max_));
    setNeedsDisplay();
}

void Slider::setMinimumValue(float v) {
    min_ = v;
    // Pushes the other bound along to keep min_ <= max_. With the defaults 0..1, a minimum of 5
    // gives the range 5..5, and the value becomes 5.
    if (max_ < min_) max_ = min_;
    setValue(value_);
}

void Slider::setMaximumValue(float v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    setValue(value_);
}

// Matches the whole state value, then falls back to the Normal entry. A null image stored for a
// state is found and returned as null, without trying Normal.
Ref<Image> Slider::lookup(const std::map<unsigned, Ref<Image>>& m, unsigned state) {
    auto it = m.find(state);
    if (it == m.end()) it = m.find(ControlStateNormal);
    return it == m.end() ? nullptr : it->second;
}

void Slider::setThumbImageForState(Ref<Image> image, unsigned state) { thumbImages_[state] = std::move(image); setNeedsDisplay(); }
Ref<Image> Slider::thumbImageForState(unsigned state) const { return lookup(thumbImages_, state); }
void Slider::setMinimumTrackImageForState(Ref<Image> image, unsigned state) { minTrackImages_[state] = std::move(image); }
Ref<Image> Slider::minimumTrackImageForState(unsigned state) const { return lookup(minTrackImages_, state); }
void Slider::setMaximumTrackImageForState(Ref<Image> image, unsigned state) { maxTrackImages_[state] = std::move(image); }
Ref<Image> Slider::maximumTrackImageForState(unsigned state) const { return lookup(maxTrackImages_, state); }

// Depends on the control's state through the current image, so a new image also changes the hit
// area and the value mapping.
Size Slider::thumbSize() const {
    if (auto image = currentThumbImage()) return image->size();
    return {31, 31};
}

Rect Slider::trackRectForBounds(const Rect& bounds) const {
    return Rect(bounds.minX() + 2, bounds.midY() - 1, std::max(0.0, bounds.size.width - 4), 2);
}

Rect Slider::thumbRectForBounds(const Rect& bounds, const Rect& track, float value) const {
    (void)bounds;
    Size t = thumbSize();
    double range = static_cast<double>(max_) - min_;
    // An empty range puts the thumb at the left end instead of dividing by zero.
    double fraction = range > 0 ? (static_cast<double>(value) - min_) / range : 0;
    // The thumb travels the full bounds width, undoing the track's 2 point margins. For bounds 200
    // wide from 0 and a 31 point thumb, the travel is 196 + 4 - 31 = 169, so fraction 0.5 gives x
    // = 84.5 and a centre at 100.
    double x = track.minX() - 2 + fraction * (track.size.width + 4 - t.width);
    return Rect(x, track.midY() - t.height / 2, t.width, t.height);
}

float Slider::valueAtX(double x) const {
    Rect track = trackRectForBounds(bounds());
    double usable = track.size.width + 4 - thumbSize().width;
    // Here x is the thumb's centre, hence the half width taken off: (100 - 0 - 15.5) / 169 = 0.5.
    // A view no wider than the thumb has no travel and yields the minimum.
    double fraction = usable > 0 ? (x - (track.minX() - 2) - thumbSize().width / 2) / usable : 0;
    fraction = std::clamp(fraction, 0.0, 1.0);
    return static_cast<float>(min_ + fraction * (static_cast<double>(max_) - min_));
}

bool Slider::beginTrackingWithTouch(const Touch& touch, const Event*) {
    Point p = touch.locationInView(self<View>());
    Rect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value_);
    // The negative inset widens the grab area by 10 points on each side; a touch elsewhere on the
    // track is refused.
    if (!thumb.insetBy(-10, -10).contains(p)) return false;
    // Keeps the distance from the thumb's centre, so the thumb doesn't jump under the finger.
    // Grabbed at 110 with its centre at 100, it is later placed at x - 10.
    grabOffset_ = p.x - thumb.midX();
    return true;
}

bool Slider::continueTrackingWithTouch(const Touch& touch, const Event* event) {
    Point p = touch.locationInView(self<View>());
    float v = valueAtX(p.x - grabOffset_);
    // Dragging on past an end leaves the clamped value unchanged, so no further action is sent.
    if (v != value_) {
        value_ = v;
        setNeedsDisplay();
        if (continuous_) sendActionsForControlEvents(ControlEventValueChanged, event);
    }
    return true;
}

void Slider::endTrackingWithTouch(const Touch* touch, const Event* event) {
    (void)touch;
    // Sent without comparing values, so a non-continuous slider reports the end of a drag even if
    // the value is back where it began.
    if (!continuous_) sendActionsForControlEvents(ControlEventValueChanged, event);
}

void Slider::drawRect(Context& ctx, const Rect& rect) {
    (void)rect;
    Rect track = trackRectForBounds(bounds());
    Rect thumb = thumbRectForBounds(bounds(), track, value_);
    // Splits the track under the thumb's centre. A very narrow thumb can have its centre left of
    // the track: 2 points wide at the minimum, it gives 1 - 2 = -1, which the max turns into 0.
    auto [minPart, maxPart] = track.divided(std::max(0.0, thumb.midX() - track.minX()), RectEdge::MinX);
    if (auto img = minimumTrackImageForState(state())) ctx.drawImage(*img, minPart);
    else {
        ctx.setFillColor(minTint_.value_or(tintColor()));
        ctx.fillRect(minPart);
    }
    if (auto img = maximumTrackImageForState(state())) ctx.drawImage(*img, maxPart);
    else {
        ctx.setFillColor(maxTint_.value_or(Color::withWhite(0.72, 1)));
        ctx.fillRect(maxPart);
    }
    if (auto img = currentThumbImage()) {
        ctx.drawImage(*img, thumb);
    } else {
        ctx.setFillColor(thumbTint_.value_or(Color::white()));
        // The 1 point inset leaves room for the outline stroked on the same ellipse.
        ctx.fillEllipseInRect(thumb.insetBy(1, 1));
        ctx.setStrokeColor(Color::withWhite(0.8, 1));
        ctx.setLineWidth(0.5);
        ctx.strokeEllipseInRect(thumb.insetBy(1, 1));
    }
}

Size Slider::sizeThatFits(Size size) const { return {size.width, std::max(31.0, thumbSize().height)}; }

void Slider::applyAppearance() {
    Control::applyAppearance();
    for (const auto& r : Appearance::recordsFor(*this)) {
        // A record whose value holds another type is skipped, as std::get_if then returns null.
        // Tint records ignore r.state, so the last one wins.
        if (r.property == "thumbImage") {
            if (auto i = std::get_if<Ref<Image>>(&r.value)) setThumbImageForState(*i, r.state);
        } else if (r.property == "minimumTrackTintColor") {
            if (auto c = std::get_if<Color>(&r.value)) setMinimumTrackTintColor(*c);
        } else if (r.property == "maximumTrackTintColor") {
            if (auto c = std::get_if<Color>(&r.value)) setMaximumTrackTintColor(*c);
        } else if (r.property == "minimumTrackImage") {
            if (auto i = std::get_if<Ref<Image>>(&r.value)) setMinimumTrackImageForState(*i, r.state);
        } else if (r.property == "maximumTrackImage") {
            if (auto i = std::get_if<Ref<Image>>(&r.value)) setMaximumTrackImageForState(*i, r.state);
        }
    }
}

}  // namespace os
