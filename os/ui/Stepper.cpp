/*
 * Draws a fixed-size two-part button and turns a tap into a step of a double value. touchesEnded
 * picks the direction from the half that was hit and hands over to step, which applies the limits
 * or wraps, and sends the action when the value changed. setValue clamps and redraws but sends
 * nothing.
 */
#include "os/ui/Stepper.h"

#include <algorithm>

#include "os/gfx/Context.h"

namespace os {

Stepper::Stepper() : Stepper(Rect::zero()) {}
Stepper::Stepper(const Rect& frame) : Control(Rect(frame.origin, Size{94, 29})) { setOpaque(false); }

void Stepper::setFrame(const Rect& frame) { Control::setFrame(Rect(frame.origin, Size{94, 29})); }

void Stepper::setValue(double v) {
    // The inner max keeps std::clamp's bounds in order, since the range setters don't adjust each
    // other: minimum 10 with maximum 5 gives 10.
    value_ = std::clamp(v, min_, std::max(min_, max_));
    setNeedsDisplay();
}

void Stepper::step(bool up, const Event* event) {
    double next = value_ + (up ? step_ : -step_);
    // Wrapping lands on the opposite limit and drops the excess: 98 + 5 in 0..100 becomes 0, not
    // 3. Without wrapping, a step at the limit leaves the value equal and returns below with no
    // action.
    if (next > max_) next = wraps_ ? min_ : max_;
    if (next < min_) next = wraps_ ? max_ : min_;
    if (next == value_) return;
    value_ = next;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged, event);
}

void Stepper::touchesEnded(const TouchSet& touches, const Event& event) {
    // Read before the base call, so whatever that call runs can't change the answer for this
    // touch.
    bool enabled = isEnabled();
    Control::touchesEnded(touches, event);
    if (!enabled || touches.empty() || !isTouchInside()) return;
    Point p = touches.front()->locationInView(self<View>());
    step(p.x >= bounds().midX(), &event);
}

void Stepper::drawRect(Context& ctx, const Rect& rect) {
    (void)rect;
    Rect b = bounds().insetBy(0.5, 0.5);
    ctx.setStrokeColor(tintColor());
    ctx.setLineWidth(1);
    ctx.addRoundedRect(b, 4);
    ctx.strokePath();
    ctx.strokeLineSegments({{b.midX(), b.minY()}, {b.midX(), b.maxY()}});
    ctx.setFillColor(tintColor());
    ctx.fillRect(Rect(b.minX() + b.size.width / 4 - 6, b.midY() - 0.5, 12, 1));
    ctx.fillRect(Rect(b.minX() + 3 * b.size.width / 4 - 6, b.midY() - 0.5, 12, 1));
    ctx.fillRect(Rect(b.minX() + 3 * b.size.width / 4 - 0.5, b.midY() - 6, 1, 12));
}

}  // namespace os
