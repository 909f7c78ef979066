#pragma once
class ZCCarouselView;

class ZCCarouselViewDelegate {
public:
    virtual ~ZCCarouselViewDelegate() = default;
    virtual void carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) = 0;
    // The user began dragging.
    virtual void carouselDidScroll(ZCCarouselView&) {}
    // Every scroll step.
    virtual void carouselIsScrolling(ZCCarouselView&) {}
    virtual void carouselDidEndScrolling(ZCCarouselView&) {}
    virtual void carouselDidChangePage(ZCCarouselView&, unsigned page) { (void)page; }
    // Before the page changes, with the old page.
    virtual void carouselWillChangePage(ZCCarouselView&, unsigned page) { (void)page; }
};
