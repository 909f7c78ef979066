#include "app/widgets/scrolling/ZCScrollViewDelegate.h"

#include <algorithm>

void ZCScrollViewDelegate::scrollViewDidScroll(os::ScrollView& scrollView) {
    if (!enabled_ || !pinnedToTopView_) return;
    const double stop = stoppingView_ ? stoppingView_->frame().maxY() : 0;
    const double y = scrollView.contentOffset().y + pinnedViewYOffset_;
    auto f = pinnedToTopView_->frame();
    f.origin.y = std::max(stop, y);
    pinnedToTopView_->setFrame(f);
}
