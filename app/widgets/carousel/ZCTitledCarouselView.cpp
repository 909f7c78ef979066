/*
 * Lays out and wires the parts, then keeps the arrows and the page indicator in step with the
 * carousel. Both ways of construction end in setUp, which makes this view the carousel's delegate.
 * From then on scrolling refreshes the arrows and page changes move the indicator, while reload
 * has to be called to size the indicator from the page count.
 */
#include "app/widgets/carousel/ZCTitledCarouselView.h"

#include <cmath>

#include "app/widgets/views/ZCArrowView.h"
#include "os/ui/Label.h"
#include "os/ui/PageControl.h"

os::Ref<ZCTitledCarouselView> ZCTitledCarouselView::create(const os::Rect& frame) {
    auto view = os::make<ZCTitledCarouselView>(frame);
    double w = frame.size.width, h = frame.size.height;
    auto title = os::make<os::Label>(os::Rect(0, 0, w, kTitleHeight));
    auto page = os::make<os::PageControl>(os::Rect(0, 0, 0, kTitleHeight));
    auto carousel = os::make<ZCCarouselView>(os::Rect(kArrowWidth, kTitleHeight, w - 2 * kArrowWidth, h - kTitleHeight));
    // Centres the arrows on the carousel's height: a 320 by 121 frame gives a carousel at (20, 21,
    // 280, 100) and arrows at y 21 + 50 - 10 = 61.
    double arrowTop = kTitleHeight + (h - kTitleHeight) / 2 - kArrowWidth / 2;
    auto left = os::make<ZCArrowView>(os::Rect(0, arrowTop, kArrowWidth, kArrowWidth));
    auto right = os::make<ZCArrowView>(os::Rect(w - kArrowWidth, arrowTop, kArrowWidth, kArrowWidth));
    for (const os::Ref<os::View>& part : {os::Ref<os::View>(title), os::Ref<os::View>(page), os::Ref<os::View>(carousel),
                                          os::Ref<os::View>(left), os::Ref<os::View>(right)})
        view->addSubview(part);
    view->setTitleLabel(title);
    view->setPageControl(page);
    view->setCarousel(carousel);
    view->setArrows(left, right);
    // Comes after the setters because it configures the arrows and the carousel they stored.
    view->setUp();
    return view;
}

void ZCTitledCarouselView::awakeFromNib() {
    os::View::awakeFromNib();
    setUp();
}

void ZCTitledCarouselView::setUp() {
    for (const auto& arrow : {leftArrow_, rightArrow_}) {
        if (!arrow) continue;
        arrow->setType(2);
        arrow->setFillColor(os::Color::withWhite(1, 1));
        arrow->setStrokeWidth(0);
        arrow->setNeedsDisplay();
    }
    // Both arrows have the same shape; half a turn makes the left one face the other way.
    if (leftArrow_) leftArrow_->setTransform(os::AffineTransform::makeRotation(M_PI));
    // shared_from_this needs a view already owned by a shared pointer, so setUp can't run in a
    // constructor.
    if (carousel_) carousel_->setCarouselDelegate(std::static_pointer_cast<ZCTitledCarouselView>(shared_from_this()));
    arrowBehavior_ = 0;
    setBackgroundColor(os::Color::clear());
}

void ZCTitledCarouselView::reload() {
    if (!carousel_) return;
    // The carousel reloads first, since the page count and content width are read from it below.
    carousel_->reload();
    if (pageControl_) {
        pageControl_->setNumberOfPages(carousel_->pageCount());
        os::Size s = pageControl_->sizeForNumberOfPages(carousel_->pageCount());
        double height = titleLabel_ ? titleLabel_->frame().size.height : 0;
        // Right-aligned with 20 points to spare: an indicator 60 wide in a view 320 wide gets x
        // 240 and width 80.
        pageControl_->setFrame(os::Rect(bounds().size.width - (s.width + 20), 0, s.width + 20, height));
    }
    updateArrows();
}

void ZCTitledCarouselView::scrollToIndex(unsigned index) {
    if (!carousel_) return;
    carousel_->setIndexAnimated(index, false);
    carousel_->highlightTileAtIndex(index);
}

void ZCTitledCarouselView::setArrowBehavior(int behavior) {
    if (behavior == arrowBehavior_) return;
    arrowBehavior_ = behavior;
    updateArrows();
}

void ZCTitledCarouselView::updateArrows() {
    if (!carousel_) return;
    double content = carousel_->contentSize().width, frame = carousel_->frame().size.width;
    // Up to 10 points of overflow count as fitting: a carousel 280 wide shows no arrows for
    // content of 290.
    if (content <= frame + 10) {
        if (leftArrow_) leftArrow_->setHidden(true);
        if (rightArrow_) rightArrow_->setHidden(true);
        return;
    }
    if (displaysFirstAndLastArrowsOnly_) displayFirstOrLastArrow();
    else displayArrows();
}

void ZCTitledCarouselView::displayArrows() {
    double content = carousel_->contentSize().width, frame = carousel_->frame().size.width;
    double x = carousel_->contentOffset().x;
    // The 10 points absorb small offsets at either end. With content 1000 and width 280, the left
    // arrow shows from x 10 and the right one up to x 710. The carousel must be set; updateArrows
    // checks that first.
    if (leftArrow_) leftArrow_->setHidden(x < 10);
    if (rightArrow_) rightArrow_->setHidden(content - (frame + x) < 10);
}

void ZCTitledCarouselView::displayFirstOrLastArrow() {
    double content = carousel_->contentSize().width, frame = carousel_->frame().size.width;
    double x = carousel_->contentOffset().x;
    // Works the other way round from displayArrows: with content 1000 and width 280, the left
    // arrow shows from x 710, the right one up to x 10, and neither in between.
    if (leftArrow_) leftArrow_->setHidden(content - (x + frame) > 10);
    if (rightArrow_) rightArrow_->setHidden(x > 10);
}

void ZCTitledCarouselView::carouselDidChangePage(ZCCarouselView& carousel, unsigned page) {
    if (pageControl_) pageControl_->setCurrentPage(page);
    // The delegate is held weakly, so once it is gone the event is dropped.
    if (auto d = carouselDelegate()) d->carouselDidChangePage(carousel, page);
}

// Handled here and not passed on to the outer delegate.
void ZCTitledCarouselView::carouselIsScrolling(ZCCarouselView&) { updateArrows(); }

void ZCTitledCarouselView::carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) {
    if (auto d = carouselDelegate()) d->carouselDidSelectIndex(carousel, index);
}

void ZCTitledCarouselView::carouselDidScroll(ZCCarouselView& carousel) {
    if (auto d = carouselDelegate()) d->carouselDidScroll(carousel);
}

void ZCTitledCarouselView::carouselDidEndScrolling(ZCCarouselView& carousel) {
    if (auto d = carouselDelegate()) d->carouselDidEndScrolling(carousel);
}
