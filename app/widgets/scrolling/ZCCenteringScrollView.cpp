#include "app/widgets/scrolling/ZCCenteringScrollView.h"

#include <cmath>

void ZCCenteringScrollView::layoutSubviews() {
    os::ScrollView::layoutSubviews();
    if (!centeringView_) return;
    auto v = centeringView_->frame();
    const auto f = frame();
    v.origin.x = v.size.width < f.size.width ? std::floor((f.size.width - v.size.width) * 0.5) : 0;
    v.origin.y = v.size.height < f.size.height ? std::floor((f.size.height - v.size.height) * 0.5) : 0;
    centeringView_->setFrame(v);
}
