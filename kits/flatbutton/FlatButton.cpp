/*
 * Draws the button as up to two rounded rectangles: the shadow over the full bounds, then the
 * face, which leaves the strip uncovered. faceRect() and currentFaceColor() work from the enabled
 * and highlighted state at the time of the call, and a disabled button does not sink.
 */
#include "kits/flatbutton/FlatButton.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/Context.h"

namespace os::kit {

namespace {
// NaN and infinities become 0, as negative values do.
double nonNegative(double v) { return std::isfinite(v) ? std::max(0.0, v) : 0.0; }
}  // namespace

FlatButton::FlatButton() : Button(ButtonType::Custom) { setTitleColorForState(Color::white(), ControlStateNormal); }

FlatButton::FlatButton(const Rect& frame) : FlatButton() { setFrame(frame); }

void FlatButton::setShadowHeight(double h) {
    shadowHeight_ = nonNegative(h);
    setNeedsDisplay();
}

void FlatButton::setCornerRadius(double r) {
    cornerRadius_ = nonNegative(r);
    setNeedsDisplay();
}

Color FlatButton::currentFaceColor() const {
    if (!isEnabled()) return disabledColor_.value_or(buttonColor_.colorWithAlpha(buttonColor_.a() * 0.5));
    return buttonColor_;
}

Rect FlatButton::faceRect() const {
    const Rect b = bounds();
    // With a height of 44 and a shadow of 3 the face spans 0 to 41, pressed 3 to 44; a shadow
    // taller than the button leaves no face.
    const double shadow = std::min(shadowHeight_, b.size.height);
    // Pressed, the face sinks by the shadow's height and covers the strip.
    if (isHighlighted() && isEnabled()) return Rect(b.origin.x, b.origin.y + shadow, b.size.width, b.size.height - shadow);
    return Rect(b.origin.x, b.origin.y, b.size.width, b.size.height - shadow);
}

void FlatButton::drawRect(Context& context, const Rect& rect) {
    const Rect b = bounds();
    // At most half the shorter side: 100 by 10 with a radius of 20 draws with 5.
    const double radius = std::min(cornerRadius_, std::min(b.size.width, b.size.height) / 2);
    context.saveGState();
    if (shadowHeight_ > 0 && !(isHighlighted() && isEnabled())) {
        context.setFillColor(isEnabled() ? shadowColor_ : shadowColor_.colorWithAlpha(shadowColor_.a() * 0.5));
        context.beginPath();
        context.addRoundedRect(b, radius);
        context.fillPath();
    }
    context.setFillColor(currentFaceColor());
    context.beginPath();
    context.addRoundedRect(faceRect(), radius);
    context.fillPath();
    context.restoreGState();
    Button::drawRect(context, rect);  // background image, if any; the title is a subview
}

}  // namespace os::kit
