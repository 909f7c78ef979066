/*
 * Paints the colors as a linear gradient clipped to the layer's bounds, scaling the unit start and
 * end points to its size.
 */
#include "os/ui/GradientLayer.h"

#include "os/gfx/Context.h"
#include "os/gfx/Gradient.h"

namespace os {

void GradientLayer::drawInContext(Context& ctx) const {
    if (colors_.empty()) return;
    Rect b = bounds();
    // Without exactly one location per color, the gradient gets an empty list.
    std::vector<double> locations = locations_.size() == colors_.size() ? locations_ : std::vector<double>{};
    Gradient g(colors_, locations);
    ctx.saveGState();
    ctx.clipToRect(b);
    ctx.drawLinearGradient(g, {b.minX() + start_.x * b.size.width, b.minY() + start_.y * b.size.height},
                           {b.minX() + end_.x * b.size.width, b.minY() + end_.y * b.size.height}, 3);
    ctx.restoreGState();
}

}  // namespace os
