/*
 * Paints a path in two independent passes, the fill first and the stroke over it, inside a saved
 * graphics state so that colours and line settings do not leak out.
 */
#include "os/ui/ShapeLayer.h"

#include "os/gfx/Context.h"

namespace os {

void ShapeLayer::drawInContext(Context& ctx) const {
    if (!path_ || path_->isEmpty()) return;
    ctx.saveGState();
    if (fill_ && fill_->a() > 0) {
        ctx.setFillColor(*fill_);
        ctx.addPath(*path_);
        ctx.fillPath(fillRule_);
    }
    // An empty range such as 0.5 to 0.5 draws no line.
    if (stroke_ && stroke_->a() > 0 && lineWidth_ > 0 && strokeEnd_ > strokeStart_) {
        ctx.setStrokeColor(*stroke_);
        ctx.setLineWidth(lineWidth_);
        // Unknown names fall back to butt caps, and to miter joins below.
        ctx.setLineCap(lineCap_ == "round" ? LineCap::Round : lineCap_ == "square" ? LineCap::Square : LineCap::Butt);
        ctx.setLineJoin(lineJoin_ == "round" ? LineJoin::Round : lineJoin_ == "bevel" ? LineJoin::Bevel : LineJoin::Miter);
        ctx.setLineDash(0, dash_);
        ctx.addPath(*path_);
        ctx.strokePath();
    }
    ctx.restoreGState();
}

}  // namespace os
