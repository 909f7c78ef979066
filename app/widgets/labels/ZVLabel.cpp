/*
 * Lets the label draw first and then strokes a line over the result, leaving the context's state
 * as it was.
 */
#include "app/widgets/labels/ZVLabel.h"

#include "os/gfx/Context.h"

void ZVLabel::drawRect(os::Context& context, const os::Rect& rect) {
    os::Label::drawRect(context, rect);
    const os::Rect b = bounds();
    context.saveGState();
    context.setStrokeColor(os::Color::withRGBA(0, 77.0 / 255.0, 153.0 / 255.0, 1));
    context.setLineWidth(1);
    // A stroke is centred on its path: for a height of 20 it lies at 19 and covers 18.5 to 19.5,
    // inside the bounds.
    context.strokeLineSegments({os::Point{0, b.size.height - 1}, os::Point{b.size.width, b.size.height - 1}});
    context.restoreGState();
}
