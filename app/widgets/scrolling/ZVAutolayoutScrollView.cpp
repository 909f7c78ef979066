#include "app/widgets/scrolling/ZVAutolayoutScrollView.h"

ZVAutolayoutScrollView::ZVAutolayoutScrollView(const os::Rect& frame) : os::ScrollView(frame) {
    customContentView_ = os::make<os::View>(bounds());
}

const os::Ref<os::View>& ZVAutolayoutScrollView::customContentView() {
    if (customContentView_ && customContentView_->superview().get() != this) os::ScrollView::addSubview(customContentView_);
    return customContentView_;
}

void ZVAutolayoutScrollView::addSubview(const os::Ref<os::View>& view) {
    if (!view) return;
    if (view == customContentView_ || !customContentView_) {
        os::ScrollView::addSubview(view);
        return;
    }
    customContentView()->addSubview(view);
}
