#pragma once
// A scroll view with one content view: every other view added to it goes into the content view.
#include "os/ui/ScrollView.h"

class ZVAutolayoutScrollView : public os::ScrollView {
public:
    explicit ZVAutolayoutScrollView(const os::Rect& frame = os::Rect::zero());

    const os::Ref<os::View>& customContentView();
    void setCustomContentView(os::Ref<os::View> view) { customContentView_ = std::move(view); }
    void addSubview(const os::Ref<os::View>& view) override;
    void didMoveToSuperview() override { customContentView(); }

private:
    os::Ref<os::View> customContentView_;
};
