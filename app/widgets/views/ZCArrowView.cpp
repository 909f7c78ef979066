/*
 * Builds one closed outline from the stroke width and the shape settings, then fills and strokes
 * it in drawRect. Outer points sit half a stroke width in from the edges, because a stroke is
 * centred on its path and would otherwise be cut off.
 */
#include "app/widgets/views/ZCArrowView.h"

#include <cmath>

#include "os/gfx/Context.h"

ZCArrowView::ZCArrowView(const os::Rect& frame) : os::View(frame), arrowWidth_(static_cast<float>(frame.size.height * 0.5)) {
    setOpaque(false);
}

ZCArrowView::ZCArrowView(const os::Rect& frame, int type) : ZCArrowView(frame) {
    type_ = type;
    // The delegated constructor has already set half the height; a chevron takes a quarter of the
    // width instead. A 60 by 20 frame gives 15 for type 1 and 10 for the others.
    arrowWidth_ = static_cast<float>(type == 1 ? frame.size.width * 0.25 : frame.size.height * 0.5);
}

// Sizes are used directly as coordinates, so the rectangle is expected to start at (0, 0).
os::Path ZCArrowView::arrowPath(const os::Rect& r) const {
    const double h = r.size.height, s = strokeWidth_ * 0.5, a = arrowWidth_;
    // The head meets the shaft at hx. For 100 by 40 with arrow width 20 and no offset, that is x
    // 50, and the shaft runs from y 10 to 30.
    const double hx = r.size.width * 0.5 + arrowOffset_;
    os::Path p;
    p.addLines({{hx, s}, {r.maxX() - s, h / 2}, {hx, r.maxY() - s}, {hx, h / 2 + a / 2}, {s, h / 2 + a / 2}, {s, h / 2 - a / 2},
                {hx, h / 2 - a / 2}, {hx, s}});
    p.closePath();
    return p;
}

os::Path ZCArrowView::chevronPath(const os::Rect& r) const {
    const double h = r.size.height, s = strokeWidth_ * 0.5, a = arrowWidth_, f = a + s;
    os::Path p;
    // The inner tip lies a times the square root of 2 left of the outer tip, about 14.14 for a 10.
    p.addLines({{f, s}, {r.maxX() - s, h / 2}, {f, r.maxY() - s}, {f - a, r.maxY() - s - a},
                {r.maxX() - s - std::sqrt(2 * a * a), h / 2}, {f - a, s + a}});
    p.closePath();
    return p;
}

os::Path ZCArrowView::trianglePath() const {
    const auto b = bounds();
    const double s = strokeWidth_ * 0.5;
    os::Path p;
    p.addLines({{s, s}, {b.maxX() - s, b.maxY() * 0.5}, {s, b.maxY() - s}});
    p.closePath();
    return p;
}

void ZCArrowView::drawRect(os::Context& context, const os::Rect& rect) {
    const os::Path path = type_ == 0 ? arrowPath(rect) : type_ == 1 ? chevronPath(rect) : trianglePath();
    context.setFillColor(fillColor_);
    context.setStrokeColor(strokeColor_);
    context.setLineWidth(strokeWidth_);
    context.addPath(path);
    context.drawPath(os::PathDrawingMode::FillStroke);
}
