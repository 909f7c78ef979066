/*
 * Keeps a page count and a current index, paints one dot a page and turns a finished tap into a
 * step of one page. The setters clamp the index into 0..pages-1, or 0 with no pages, and repaint
 * without an action. A tap sends value-changed only when the index really moves.
 */
#include "os/ui/PageControl.h"

#include <algorithm>

#include "os/gfx/Context.h"

namespace os {

PageControl::PageControl() : PageControl(Rect::zero()) {}
PageControl::PageControl(const Rect& frame) : Control(frame) { setOpaque(false); }

void PageControl::setNumberOfPages(long n) {
    pages_ = std::max(0L, n);
    // Shrinking the count pulls the index along: at page 4, a new count of 3 makes it 2.
    current_ = std::clamp(current_, 0L, std::max(0L, pages_ - 1));
    updateHidden();
    setNeedsDisplay();
}

void PageControl::setCurrentPage(long page) {
    current_ = std::clamp(page, 0L, std::max(0L, pages_ - 1));
    setNeedsDisplay();
}

// The flag remembers that the hiding was done here, so a control that other code hid while the
// flag was off is not shown again.
void PageControl::updateHidden() {
    bool hide = hidesForSinglePage_ && pages_ <= 1;
    if (hide) {
        hiddenBySinglePage_ = true;
        setHidden(true);
    } else if (hiddenBySinglePage_) {
        hiddenBySinglePage_ = false;
        setHidden(false);
    }
}

Size PageControl::sizeForNumberOfPages(long pages) const { return {16.0 * static_cast<double>(std::max(0L, pages)), 37}; }

void PageControl::touchesEnded(const TouchSet& touches, const Event& event) {
    // Read before the base class handles the touch, so a change made during that call does not
    // alter this tap.
    bool enabled = isEnabled();
    Control::touchesEnded(touches, event);
    if (!enabled || touches.empty() || !isTouchInside() || pages_ == 0) return;
    Point p = touches.front()->locationInView(self<View>());
    // The exact middle counts as right. On the last of 3 pages a right tap gives clamp(3, 0, 2) =
    // 2, so nothing is sent.
    long next = std::clamp(current_ + (p.x >= bounds().midX() ? 1 : -1), 0L, pages_ - 1);
    if (next == current_) return;
    current_ = next;
    if (!defers_) setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged, &event);
}

void PageControl::drawRect(Context& ctx, const Rect& rect) {
    (void)rect;
    if (pages_ == 0) return;
    Rect b = bounds();
    double width = 16.0 * static_cast<double>(pages_);
    // Each 7-point dot is centred in its 16-point cell, hence (16 - 7) / 2 = 4.5.
    double x = b.midX() - width / 2 + 4.5;
    for (long i = 0; i < pages_; ++i) {
        ctx.setFillColor(i == current_ ? currentTint_.value_or(Color::white())
                                       : pageTint_.value_or(Color::withWhite(1, 0.2)));
        ctx.fillEllipseInRect(Rect(x + 16.0 * static_cast<double>(i), b.midY() - 3.5, 7, 7));
    }
}

}  // namespace os
