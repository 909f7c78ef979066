#pragma once
// A hidden view with a large white activity indicator in its middle, shown while busy.
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/View.h"

class ZCActivityView : public os::View {
public:
    explicit ZCActivityView(const os::Rect& frame = os::Rect::zero());

    const os::Ref<os::ActivityIndicatorView>& activityIndicator();
    void showActivity(bool show);
    void didMoveToSuperview() override { activityIndicator(); }

private:
    os::Ref<os::ActivityIndicatorView> activityIndicator_;
};
