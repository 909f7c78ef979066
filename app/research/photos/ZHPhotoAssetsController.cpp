/*
 * Feeds a carousel with full-size tiles from a list of assets and loads each picture by its path.
 * The carousel, the assets and the nib name have to be set before reload, which makes the carousel
 * ask for tiles. setAssets alone does not refresh what is shown.
 */
#include "app/research/photos/ZHPhotoAssetsController.h"

#include "app/vehicles/images/ZCImageRepository.h"
#include "app/widgets/carousel/ZCCarouselViewTile.h"
#include "os/ui/ImageView.h"

void ZHPhotoAssetsController::setCarousel(os::Ref<ZCCarouselView> carousel) {
    carousel_ = std::move(carousel);
    if (!carousel_) return;
    auto me = self<ZHPhotoAssetsController>();
    // Both pointers share this controller's ownership and point at the matching base, which the
    // carousel needs under multiple inheritance.
    carousel_->setCarouselDataSource(std::shared_ptr<ZCCarouselViewDataSource>(me, static_cast<ZCCarouselViewDataSource*>(this)));
    carousel_->setCarouselDelegate(std::shared_ptr<ZCCarouselViewDelegate>(me, static_cast<ZCCarouselViewDelegate*>(this)));
}

void ZHPhotoAssetsController::reload() {
    if (!carousel_) return;
    // The nib is registered before the reload because the reload may already dequeue tiles. The
    // identifier must be the one carouselTileForIndex dequeues with.
    carousel_->registerNibForIdentifier(tileNibName_, std::string());
    carousel_->reload();
}

unsigned ZHPhotoAssetsController::numberOfTilesInCarousel(ZCCarouselView&) { return static_cast<unsigned>(assets_.size()); }

os::Size ZHPhotoAssetsController::carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned) { return carousel.frame().size; }

os::Ref<os::View> ZHPhotoAssetsController::carouselTileForIndex(ZCCarouselView& carousel, unsigned index) {
    auto tile = os::cast<ZCCarouselViewTile>(carousel.dequeueReuseableTileWithIdentifier(std::string()));
    if (!tile || index >= assets_.size()) return tile;
    auto asset = assets_[index];
    // Set before the download starts, since the callback compares it with the asset it was started
    // for. The downloads of all tiles share the controller as key, so this comparison is what
    // keeps a late picture off a reused tile.
    tile->setUserObject(asset);
    auto path = asset->enlargementPath();
    if (!path || !tile->imageView()) return tile;
    os::Weak<ZCCarouselViewTile> weak = tile;
    ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetina(
        *path, self<ZHPhotoAssetsController>(), tile->imageView()->frame().size,
        [weak, asset](os::Ref<os::Image> image, std::optional<os::Error>) {
            auto t = weak.lock();
            if (!t || !image || t->userObject() != asset || !t->imageView()) return;
            t->imageView()->setImage(image);
        },
        false);
    return tile;
}
