/*
 * Draws the page dots and turns a touch into a step of one page. The page setters clamp and redraw
 * without telling the delegate; touchAtX() alone reports a change, after the new page is stored,
 * so the delegate can read it from the control.
 */
#include "app/widgets/views/ZCPageControl.h"

#include <algorithm>

#include "os/gfx/Context.h"
#include "os/ui/Responder.h"

ZCPageControl::ZCPageControl(const os::Rect& frame) : os::View(frame) {
    setBackgroundColor(os::Color::clear());
    setOpaque(false);
}

void ZCPageControl::setCurrentPage(int page) {
    currentPage_ = std::min(std::max(page, 0), numberOfPages_ - 1);
    setNeedsDisplay();
}

void ZCPageControl::setNumberOfPages(int pages) {
    numberOfPages_ = std::max(pages, 0);
    // Cutting five pages to three moves page 4 to page 2. With no pages the current page becomes
    // -1, and max() lifts it back to 0 once there are pages again.
    currentPage_ = std::min(std::max(currentPage_, 0), numberOfPages_ - 1);
    setNeedsDisplay();
}

os::Rect ZCPageControl::dotRect(int page) const {
    const auto b = bounds();
    const int n = numberOfPages_;
    // There are n dots of 7 with n - 1 gaps of 7: three dots take 35, so the row starts 17.5 left
    // of the middle.
    const double left = b.midX() - (7.0 * n + 7.0 * (n - 1)) / 2;
    return os::Rect(left + 14.0 * page, b.midY() - 3.5, 7, 7);
}

void ZCPageControl::drawRect(os::Context& context, const os::Rect&) {
    if (numberOfPages_ < 1) return;
    context.setShouldAntialias(true);
    for (int i = 0; i < numberOfPages_; ++i) {
        context.setFillColor(i == currentPage_ ? activeColor_ : inactiveColor_);
        context.fillEllipseInRect(dotRect(i));
    }
}

void ZCPageControl::touchAtX(double x) {
    auto d = delegate();
    // Without a delegate a touch leaves the page as it is.
    if (!d) return;
    // The left side of the current dot, equal to dotRect(currentPage_).origin.x, so a touch on the
    // dot itself counts as one to the right.
    const double edge = bounds().midX() - 7.0 * numberOfPages_ + 3.5 + 14.0 * currentPage_;
    if (x < edge && currentPage_ > 0) setCurrentPage(currentPage_ - 1);
    else if (x > edge && currentPage_ < numberOfPages_ - 1) setCurrentPage(currentPage_ + 1);
    else return;
    d->pageChanged(*this);
}

void ZCPageControl::touchesBegan(const os::TouchSet& touches, const os::Event&) {
    if (touches.empty()) return;
    touchAtX((*touches.begin())->locationInView(self<os::View>()).x);
}
