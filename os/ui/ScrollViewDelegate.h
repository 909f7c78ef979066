/*
 * Defines the calls a ScrollView makes while it is dragged, decelerates, animates or zooms, with
 * defaults that allow scrolling to the top and supply no view to zoom.
 */
#pragma once
// The scroll view's delegate; every method is optional.
#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

namespace os {

// Declared only, because ScrollView.h includes this header.
class ScrollView;
class View;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView&) {}
    virtual void scrollViewWillBeginDragging(ScrollView&) {}
    // `targetContentOffset` may be changed to move where the deceleration stops.
    virtual void scrollViewWillEndDraggingWithVelocity(ScrollView&, Point velocity, Point* targetContentOffset) {
        (void)velocity;
        (void)targetContentOffset;
    }
    // When `willDecelerate` is false the content already rests, and no deceleration calls follow
    // for this drag.
    virtual void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) { (void)willDecelerate; }
    virtual void scrollViewWillBeginDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndDecelerating(ScrollView&) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView&) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView&) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView&) {}
    // Asked again for each pinch event and scale change. With null, pinches are ignored and
    // setZoomScale changes only the stored scale.
    virtual Ref<View> viewForZoomingInScrollView(ScrollView&) { return nullptr; }
    virtual void scrollViewWillBeginZooming(ScrollView&, const Ref<View>& view) { (void)view; }
    virtual void scrollViewDidZoom(ScrollView&) {}
    virtual void scrollViewDidEndZooming(ScrollView&, const Ref<View>& view, double scale) {
        (void)view;
        (void)scale;
    }
};

}  // namespace os
