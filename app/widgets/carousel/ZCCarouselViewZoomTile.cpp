/*
 * The scroll view asks this tile, as its delegate, which view to zoom, and gets the base tile's
 * image view.
 */
#include "app/widgets/carousel/ZCCarouselViewZoomTile.h"

#include <cmath>

#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/ScrollView.h"

void ZCCarouselViewZoomTile::setZoomView(os::Ref<os::ScrollView> view) {
    zoomView_ = std::move(view);
    // The pointer shares ownership with the tile but points at its delegate base. shared_from_this
    // needs a tile already held by a shared pointer, so this can't be called from a constructor.
    if (zoomView_)
        zoomView_->setDelegate(std::shared_ptr<os::ScrollViewDelegate>(
            std::static_pointer_cast<ZCCarouselViewZoomTile>(shared_from_this()),
            static_cast<os::ScrollViewDelegate*>(this)));
}

os::Ref<os::View> ZCCarouselViewZoomTile::viewForZoomingInScrollView(os::ScrollView&) { return imageView(); }

void ZCCarouselViewZoomTile::prepareForReuse() {
    ZCCarouselViewTile::prepareForReuse();
    if (!zoomView_) return;
    zoomView_->setZoomScale(1);
    zoomView_->setContentOffset({0, 0});
}

void ZCCarouselViewZoomTile::handleDoubleTap(const os::Ref<os::GestureRecognizer>& recognizer) {
    if (!zoomView_ || !recognizer) return;
    double s = zoomView_->zoomScale();
    if (s != zoomView_->maximumZoomScale() && s > 0) {
        os::Point p = recognizer->locationInView(imageView());
        os::Rect f = frame();
        // With a 300 by 200 frame at scale 1, a tap at (120, 80) gives the rectangle (45, 30, 150,
        // 100), half the frame each way.
        double w = std::ceil(f.size.width) / (2 * s);
        double h = std::ceil(f.size.height / (2 * s));
        zoomView_->zoomToRect(os::Rect(p.x - std::ceil(w * 0.5), p.y - std::ceil(h * 0.5), w, h), true);
    } else {
        zoomView_->zoomToRect(frame(), true);
    }
}
