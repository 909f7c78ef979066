/*
 * Builds a photo thumbnail with a hidden play marker over it, and registers a nib whose block
 * makes such tiles in code. The block runs setUp before handing the tile over, so the picture and
 * marker exist by the time a page fills it.
 */
#include "app/research/pages/ZHPhotoPageTile.h"

#include "app/widgets/carousel/ZCCarouselView.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Nib.h"

ZHPhotoPageTile::ZHPhotoPageTile(const os::Rect& frame) : ZCCarouselViewTile(frame) {}

void ZHPhotoPageTile::setUp() {
    if (madeSubviews_) return;
    madeSubviews_ = true;
    os::Rect frame = this->frame();
    imageView_ = os::make<os::ImageView>(os::Rect(4, 4, frame.size.width - 8, frame.size.height - 8));
    // Aspect fill lets a picture of another shape overflow the view, so clipping is needed to keep
    // it inside the 4-point margin.
    imageView_->setContentMode(os::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    addSubview(imageView_);
    videoMarker_ = makeVideoMarker(frame);
    addSubview(videoMarker_);
}

os::Ref<os::View> ZHPhotoPageTile::makeVideoMarker(const os::Rect& frame) {
    auto marker = os::make<os::ImageView>(os::ImageRegistry::imageNamed("MediaPlay@2x.png"));
    // Half of 44 is taken off the tile's centre: on a 220 x 147 tile the marker sits at 88, 51.5.
    // The four flexible margins then keep it centred.
    marker->setFrame(os::Rect(frame.size.width / 2 - 22, frame.size.height / 2 - 22, 44, 44));
    marker->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin |
                                os::AutoresizingFlexibleTopMargin | os::AutoresizingFlexibleBottomMargin);
    marker->setAccessibilityLabel("Video");
    marker->setHidden(true);
    return marker;
}

void ZHPhotoPageTile::registerNib() {
    os::Nib::registerNib(kNibName, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto tile = os::make<ZHPhotoPageTile>(os::Rect(0, 0, 220, 147));
        tile->setUp();
        // When the nib's owner is a carousel, it receives the new tile through setNibTile as well
        // as in the returned list.
        if (auto carousel = os::cast<ZCCarouselView>(owner)) carousel->setNibTile(tile);
        return {tile};
    });
}
