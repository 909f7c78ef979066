/*
 * Implements a fixed-size toggle drawn as a rounded track with a round thumb. A touch that ends
 * inside an enabled switch flips the state, redraws and then sends value-changed, so a handler
 * reads the new state. Appearance records go through the ordinary tint setters.
 */
#include "os/ui/Switch.h"

#include "os/gfx/Context.h"
#include "os/ui/Appearance.h"

namespace os {

Switch::Switch() : Switch(Rect::zero()) {}

Switch::Switch(const Rect& frame) : Control(Rect(frame.origin, Size{51, 31})) { setOpaque(false); }

void Switch::setFrame(const Rect& frame) { Control::setFrame(Rect(frame.origin, Size{51, 31})); }

void Switch::setOn(bool on, bool animated) {
    (void)animated;
    on_ = on;
    setNeedsDisplay();
}

void Switch::touchesEnded(const TouchSet& touches, const Event& event) {
    // Holds the enabled state, taken before the base call so that whatever the call runs can't
    // alter the decision.
    bool wasTracking = isEnabled();
    Control::touchesEnded(touches, event);
    if (!wasTracking || touches.empty() || !isTouchInside()) return;
    on_ = !on_;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged, &event);
}

void Switch::drawRect(Context& ctx, const Rect& rect) {
    (void)rect;
    Rect b = bounds();
    Color track = on_ ? onTint_.value_or(Color::withRGBA(0.3, 0.85, 0.39)) : Color::withWhite(0.9, 1);
    ctx.setFillColor(track);
    ctx.addRoundedRect(b, b.size.height / 2);
    ctx.fillPath();
    double d = b.size.height - 4;
    // At height 31 the thumb is 27 across with a 2 point margin: x is 2 when off and 51 - 27 - 2 =
    // 22 when on.
    Rect thumb(on_ ? b.maxX() - d - 2 : b.minX() + 2, b.minY() + 2, d, d);
    ctx.setFillColor(thumbTint_.value_or(Color::white()));
    ctx.fillEllipseInRect(thumb);
}

void Switch::applyAppearance() {
    Control::applyAppearance();
    for (const auto& r : Appearance::recordsFor(*this)) {
        if (r.property == "onTintColor") {
            if (auto c = std::get_if<Color>(&r.value)) setOnTintColor(*c);
        } else if (r.property == "thumbTintColor") {
            if (auto c = std::get_if<Color>(&r.value)) setThumbTintColor(*c);
        }
    }
}

}  // namespace os
