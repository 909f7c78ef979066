/*
 * Paints a track over the whole bounds and then the done part over its left end, repainting
 * whenever a new progress value is accepted.
 */
#include "os/ui/ProgressView.h"

#include <algorithm>
#include <cmath>

#include "os/gfx/Context.h"

namespace os {

ProgressView::ProgressView() : ProgressView(Rect::zero()) {}
ProgressView::ProgressView(const Rect& frame) : View(frame) { setOpaque(false); }

void ProgressView::setProgress(float p, bool animated) {
    // Clamping would let NaN through and spoil the width, so the old value stays.
    if (std::isnan(p)) return;
    progress_ = std::clamp(p, 0.0f, 1.0f);
    lastAnimated_ = animated;
    setNeedsDisplay();
}

void ProgressView::drawRect(Context& ctx, const Rect& rect) {
    (void)rect;
    Rect b = bounds();
    ctx.setFillColor(trackTint_.value_or(Color::withWhite(0.72, 1)));
    ctx.fillRect(b);
    ctx.setFillColor(progressTint_.value_or(tintColor()));
    // Progress 0.25 in a 200-point bar fills 50 points.
    ctx.fillRect(Rect(b.origin, Size{b.size.width * progress_, b.size.height}));
}

}  // namespace os
