/*
 * Strokes two grey lines over the rect's height; centred on half points, each covers one whole
 * point, such as 106 to 107.
 */
#include "app/widgets/views/ZVGridView.h"

#include "os/gfx/Context.h"

void ZVGridView::drawRect(os::Context& context, const os::Rect& rect) {
    double h = rect.size.height;
    context.setStrokeColor(os::Color::withRGBA(0.8, 0.8, 0.8, 1));
    context.setLineWidth(1);
    context.strokeLineSegments({{106.5, 0}, {106.5, h}, {213.5, 0}, {213.5, h}});
}
