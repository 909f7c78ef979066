#pragma once
// The zoomable page tile of the photo flipper: it downloads its asset's image itself behind a
// spinner that turns into a retry button when the download fails. A late image for an asset the
// tile no longer shows is dropped.
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/widgets/activity/ZCActivitySpinnerDelegate.h"
#include "app/widgets/carousel/ZCCarouselViewZoomTile.h"

class ZHCarouselViewZoomTile : public ZCCarouselViewZoomTile, public ZCActivitySpinnerDelegate {
public:
    using ZCCarouselViewZoomTile::ZCCarouselViewZoomTile;

    const os::Ref<ZCActivitySpinner>& activitySpinner() const { return activitySpinner_; }
    // The tile becomes the spinner's delegate.
    void setActivitySpinner(os::Ref<ZCActivitySpinner> spinner);

    void downloadImageWithAnimation(bool animated);
    void activitySpinnerRetryTapped(ZCActivitySpinner& spinner) override;

    std::string className() const override { return "ZHCarouselViewZoomTile"; }

private:
    os::Ref<ZCActivitySpinner> activitySpinner_;
};
