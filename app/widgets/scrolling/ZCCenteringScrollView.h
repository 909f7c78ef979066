#pragma once
// A scroll view that keeps its content view centred while it is smaller than the scroll view.
#include "os/ui/ScrollView.h"

class ZCCenteringScrollView : public os::ScrollView {
public:
    using os::ScrollView::ScrollView;

    const os::Ref<os::View>& centeringView() const { return centeringView_; }
    void setCenteringView(os::Ref<os::View> v) { centeringView_ = std::move(v); }
    void layoutSubviews() override;

private:
    os::Ref<os::View> centeringView_;
};
