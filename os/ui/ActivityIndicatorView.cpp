/*
 * Draws a ring of twelve spokes that go from faint to solid, and ties the view's hidden flag to
 * whether it is animating. Starting shows the view; stopping hides it again if hidesWhenStopped is
 * on. Changes of style, colour or state ask for a redraw, and drawRect then works from the current
 * bounds and colour.
 */
#include "os/ui/ActivityIndicatorView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "os/gfx/Context.h"

namespace os {

namespace {
Size sizeFor(ActivityIndicatorViewStyle s) {
    return s == ActivityIndicatorViewStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}
}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : View(Rect(Point{0, 0}, sizeFor(style))), style_(style) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    setHidden(true);
}

// The caller's frame sets the size, whatever sizeFor gives for the style.
ActivityIndicatorView::ActivityIndicatorView(const Rect& frame) : View(frame), style_(ActivityIndicatorViewStyle::White) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    setHidden(true);
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle s) {
    style_ = s;
    setNeedsDisplay();
}

void ActivityIndicatorView::startAnimating() {
    animating_ = true;
    setHidden(false);
    setNeedsDisplay();
}

void ActivityIndicatorView::stopAnimating() {
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    // While the spinner runs the flag is just stored, and stopAnimating applies it.
    if (!animating_) setHidden(on);
}

Color ActivityIndicatorView::color() const {
    if (color_) return *color_;
    return style_ == ActivityIndicatorViewStyle::Gray ? Color::gray() : Color::white();
}

void ActivityIndicatorView::drawRect(Context& ctx, const Rect& rect) {
    (void)rect;
    Rect b = bounds();
    // For a 20 by 20 view r is 10, so spokes run from 5 to 9 points out and are 2 wide.
    double r = std::min(b.size.width, b.size.height) / 2;
    Point c = b.center();
    ctx.setLineWidth(std::max(1.5, r / 5));
    ctx.setLineCap(LineCap::Round);
    for (int i = 0; i < 12; ++i) {
        // Spokes sit 30 degrees apart; alpha goes from 0.25 at i = 0 to 1 at i = 11.
        double a = i * std::numbers::pi / 6;
        ctx.setStrokeColor(color().colorWithAlpha(0.25 + 0.75 * i / 11.0));
        ctx.strokeLineSegments({{c.x + std::cos(a) * r * 0.5, c.y + std::sin(a) * r * 0.5},
                                {c.x + std::cos(a) * r * 0.9, c.y + std::sin(a) * r * 0.9}});
    }
}

Size ActivityIndicatorView::sizeThatFits(Size size) const {
    (void)size;
    return sizeFor(style_);
}

}  // namespace os
