#pragma once
// A drawn row of page dots (7 points wide, 14 apart, centred); a touch left or right of the
// current dot moves one page and tells the delegate.
#include <memory>

#include "app/widgets/views/ZCPageControlDelegate.h"
#include "os/ui/View.h"

class ZCPageControl : public os::View {
public:
    explicit ZCPageControl(const os::Rect& frame = os::Rect::zero());

    std::shared_ptr<ZCPageControlDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCPageControlDelegate>& d) { delegate_ = d; }
    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page);
    int numberOfPages() const { return numberOfPages_; }
    void setNumberOfPages(int pages);
    os::Color activeColor() const { return activeColor_; }
    void setActiveColor(const os::Color& c) { activeColor_ = c; setNeedsDisplay(); }
    os::Color inactiveColor() const { return inactiveColor_; }
    void setInactiveColor(const os::Color& c) { inactiveColor_ = c; setNeedsDisplay(); }

    // The rectangle of a page's dot.
    os::Rect dotRect(int page) const;
    // What a touch at `x` does (the touch handler's rule).
    void touchAtX(double x);

    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }
    void touchesBegan(const os::TouchSet& touches, const os::Event& event) override;

private:
    std::weak_ptr<ZCPageControlDelegate> delegate_;
    int currentPage_ = 0;
    int numberOfPages_ = 0;
    os::Color activeColor_ = os::Color::black();
    os::Color inactiveColor_ = os::Color::lightGray();
};
