#pragma once
// A tile whose image zooms inside a scroll view: pinch, and double tap to twice the scale and back.
#include "app/widgets/carousel/ZCCarouselViewTile.h"
#include "os/ui/ScrollViewDelegate.h"

namespace os {
class ScrollView;
class GestureRecognizer;
}  // namespace os

class ZCCarouselViewZoomTile : public ZCCarouselViewTile, public os::ScrollViewDelegate {
public:
    using ZCCarouselViewTile::ZCCarouselViewTile;

    const os::Ref<os::ScrollView>& zoomView() const { return zoomView_; }
    // The tile becomes the scroll view's delegate.
    void setZoomView(os::Ref<os::ScrollView> view);

    os::Ref<os::View> viewForZoomingInScrollView(os::ScrollView& scrollView) override;
    void scrollViewDidEndZooming(os::ScrollView&, const os::Ref<os::View>&, double) override {}
    // The base behaviour, then zoom scale 1 and offset zero.
    void prepareForReuse() override;
    // Action of a double-tap recogniser on the tile.
    void handleDoubleTap(const os::Ref<os::GestureRecognizer>& recognizer);

private:
    os::Ref<os::ScrollView> zoomView_;
};
