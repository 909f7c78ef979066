#pragma once
// A carousel with a title label, a page indicator along the top right and left and right arrows
// that show while there is more of the strip to scroll to. It is the carousel's delegate and
// forwards the carousel's events to its own `carouselDelegate`.
#include <memory>

#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "os/ui/View.h"

namespace os {
class Label;
class PageControl;
}
class ZCArrowView;

class ZCTitledCarouselView : public os::View, public ZCCarouselViewDelegate {
public:
    static constexpr double kArrowWidth = 20;
    static constexpr double kTitleHeight = 21;

    // A titled carousel with its parts made in code (a nib would wire them and call awakeFromNib).
    static os::Ref<ZCTitledCarouselView> create(const os::Rect& frame);
    ZCTitledCarouselView() = default;
    explicit ZCTitledCarouselView(const os::Rect& frame) : os::View(frame) {}

    void awakeFromNib() override;

    const os::Ref<ZCCarouselView>& carousel() const { return carousel_; }
    void setCarousel(os::Ref<ZCCarouselView> v) { carousel_ = std::move(v); }
    const os::Ref<os::Label>& titleLabel() const { return titleLabel_; }
    void setTitleLabel(os::Ref<os::Label> v) { titleLabel_ = std::move(v); }
    const os::Ref<os::PageControl>& pageControl() const { return pageControl_; }
    void setPageControl(os::Ref<os::PageControl> v) { pageControl_ = std::move(v); }
    void setArrows(os::Ref<ZCArrowView> left, os::Ref<ZCArrowView> right) {
        leftArrow_ = std::move(left);
        rightArrow_ = std::move(right);
    }
    const os::Ref<ZCArrowView>& leftArrow() const { return leftArrow_; }
    const os::Ref<ZCArrowView>& rightArrow() const { return rightArrow_; }
    int arrowBehavior() const { return arrowBehavior_; }
    void setArrowBehavior(int behavior);
    std::shared_ptr<ZCCarouselViewDelegate> carouselDelegate() const { return carouselDelegate_.lock(); }
    void setCarouselDelegate(const std::shared_ptr<ZCCarouselViewDelegate>& d) { carouselDelegate_ = d; }
    bool displaysFirstAndLastArrowsOnly() const { return displaysFirstAndLastArrowsOnly_; }
    void setDisplaysFirstAndLastArrowsOnly(bool v) { displaysFirstAndLastArrowsOnly_ = v; }

    void reload();
    void scrollToIndex(unsigned index);
    void updateArrows();
    void displayArrows();
    void displayFirstOrLastArrow();

    void carouselDidChangePage(ZCCarouselView& carousel, unsigned page) override;
    void carouselIsScrolling(ZCCarouselView& carousel) override;
    void carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) override;
    void carouselDidScroll(ZCCarouselView& carousel) override;
    void carouselDidEndScrolling(ZCCarouselView& carousel) override;

    std::string className() const override { return "ZCTitledCarouselView"; }

private:
    void setUp();

    os::Ref<ZCCarouselView> carousel_;
    os::Ref<os::Label> titleLabel_;
    os::Ref<os::PageControl> pageControl_;
    os::Ref<ZCArrowView> leftArrow_, rightArrow_;
    int arrowBehavior_ = 0;
    std::weak_ptr<ZCCarouselViewDelegate> carouselDelegate_;
    bool displaysFirstAndLastArrowsOnly_ = false;
};
