/*
 * Holds the count, index and tints behind a row of page dots. Changes to any of these ask for a
 * repaint, while hiding for a single page is worked out again whenever the count or that option
 * changes.
 */
#pragma once
// Page dots. A tap on the left or right half moves one page and sends value-changed.
#include <optional>

#include "os/ui/Control.h"

namespace os {

class PageControl : public Control {
public:
    PageControl();
    explicit PageControl(const Rect& frame);

    long numberOfPages() const { return pages_; }
    void setNumberOfPages(long n);
    long currentPage() const { return current_; }
    void setCurrentPage(long page);  // clamped; no action
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    // Applied at once: turning it on with 0 or 1 pages hides the control, and turning it off
    // undoes that hiding.
    void setHidesForSinglePage(bool on) { hidesForSinglePage_ = on; updateHidden(); }
    bool defersCurrentPageDisplay() const { return defers_; }
    // When on, a tap changes the index and sends its action but leaves the old dot lit until
    // updateCurrentPageDisplay() or another repaint.
    void setDefersCurrentPageDisplay(bool on) { defers_ = on; }
    void updateCurrentPageDisplay() { setNeedsDisplay(); }
    std::optional<Color> pageIndicatorTintColor() const { return pageTint_; }
    void setPageIndicatorTintColor(std::optional<Color> c) { pageTint_ = c; setNeedsDisplay(); }
    std::optional<Color> currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> c) { currentTint_ = c; setNeedsDisplay(); }

    // 16 points a dot, 37 points tall.
    Size sizeForNumberOfPages(long pages) const;

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    // Ignores the offered size; 3 pages give 48 by 37.
    Size sizeThatFits(Size size) const override { (void)size; return sizeForNumberOfPages(pages_); }

private:
    void updateHidden();
    long pages_ = 0;
    long current_ = 0;
    bool hidesForSinglePage_ = false;
    bool defers_ = false;
    bool hiddenBySinglePage_ = false;
    // Unset tints fall back to white when drawing, at 0.2 alpha for the other pages.
    std::optional<Color> pageTint_;
    std::optional<Color> currentTint_;
};

}  // namespace os
