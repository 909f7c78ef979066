/*
 * Moves the nib's background colour into fillColor_, so drawRect can paint it in the arrow's shape
 * instead of the whole rectangle. Without a fill colour just the base drawing runs.
 */
#include "app/widgets/bars/ZCFlatBackButton.h"

#include <cmath>

#include "os/gfx/Context.h"

namespace {
double deg(double d) { return d * M_PI / 180.0; }
}  // namespace

void ZCFlatBackButton::awakeFromNib() {
    os::Button::awakeFromNib();
    // Read before the background is cleared, or the colour would be lost.
    fillColor_ = backgroundColor();
    setBackgroundColor(os::Color::clear());
}

os::Path ZCFlatBackButton::backArrowPath(os::Size size) {
    const double w = size.width, h = size.height;
    os::Path p;
    p.moveTo({15, 0});
    p.addArc({w - 5, 5}, 5, deg(270), deg(360), true);
    p.addArc({w - 5, h - 5}, 5, deg(0), deg(90), true);
    // Stopping at 140 degrees, near 11.2, h - 1.8, leaves a rounded shoulder before the straight
    // edge to the tip.
    p.addArc({15, h - 5}, 5, deg(90), deg(140), true);
    p.lineTo({0, h / 2});
    p.addArc({15, 5}, 5, deg(230), deg(270), true);
    p.closePath();
    return p;
}

void ZCFlatBackButton::drawRect(os::Context& context, const os::Rect& rect) {
    os::Button::drawRect(context, rect);
    if (!fillColor_) return;
    context.saveGState();
    context.setStrokeColor(tintColor());
    context.addPath(backArrowPath(bounds().size));
    context.setFillColor(*fillColor_);
    context.fillPath();
    context.restoreGState();
}
