/*
 * Creates the indicator on first request, whether from showActivity or from joining a superview,
 * and then shows or hides it together with this view.
 */
#include "app/widgets/activity/ZCActivityView.h"

ZCActivityView::ZCActivityView(const os::Rect& frame) : os::View(frame) { setHidden(true); }

const os::Ref<os::ActivityIndicatorView>& ZCActivityView::activityIndicator() {
    if (!activityIndicator_) {
        activityIndicator_ = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::WhiteLarge);
        // Flexible margins on all four sides keep the indicator in the middle when this view is
        // resized.
        activityIndicator_->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                                                os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin);
        addSubview(activityIndicator_);
        // A frame of 320 by 480 puts the centre at 160, 240.
        activityIndicator_->setCenter({frame().size.width / 2, frame().size.height / 2});
    }
    return activityIndicator_;
}

void ZCActivityView::showActivity(bool show) {
    auto indicator = activityIndicator();
    if (show) {
        indicator->startAnimating();
        indicator->setHidden(false);
        setHidden(false);
    } else {
        indicator->stopAnimating();
        indicator->setHidden(true);
        setHidden(true);
    }
}
