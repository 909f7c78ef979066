#pragma once
// A scroll-view delegate that keeps one view of the content at the top of the visible area, never
// higher than the bottom of a stopping view.
#include "os/ui/ScrollView.h"
#include "os/ui/ScrollViewDelegate.h"

class ZCScrollViewDelegate : public os::Object, public os::ScrollViewDelegate {
public:
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    const os::Ref<os::View>& pinnedToTopView() const { return pinnedToTopView_; }
    void setPinnedToTopView(os::Ref<os::View> v) { pinnedToTopView_ = std::move(v); }
    const os::Ref<os::View>& stoppingView() const { return stoppingView_; }
    void setStoppingView(os::Ref<os::View> v) { stoppingView_ = std::move(v); }
    double pinnedViewYOffset() const { return pinnedViewYOffset_; }
    void setPinnedViewYOffset(double y) { pinnedViewYOffset_ = y; }

    void scrollViewDidScroll(os::ScrollView& scrollView) override;

private:
    bool enabled_ = true;
    os::Ref<os::View> pinnedToTopView_;
    os::Ref<os::View> stoppingView_;
    double pinnedViewYOffset_ = 0;
};
