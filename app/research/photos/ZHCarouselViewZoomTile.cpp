/*
 * Loads a tile's picture and drives its spinner and video marker through the states of loading,
 * shown and failed. The asset comes from the tile's user object, so that must be set before
 * downloadImageWithAnimation is called. A tap on retry starts the same path again.
 */
#include "app/research/photos/ZHCarouselViewZoomTile.h"

#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZCAsset.h"
#include "os/ui/ImageView.h"
#include "os/ui/ViewAnimation.h"

void ZHCarouselViewZoomTile::setActivitySpinner(os::Ref<ZCActivitySpinner> spinner) {
    activitySpinner_ = std::move(spinner);
    // The pointer shares ownership with the tile but points at its delegate base, which lies at
    // another address in the object than the view base.
    if (activitySpinner_)
        activitySpinner_->setDelegate(std::shared_ptr<ZCActivitySpinnerDelegate>(
            std::static_pointer_cast<ZHCarouselViewZoomTile>(shared_from_this()), static_cast<ZCActivitySpinnerDelegate*>(this)));
}

void ZHCarouselViewZoomTile::downloadImageWithAnimation(bool animated) {
    auto asset = os::cast<ZCAsset>(userObject());
    if (!asset) return;
    if (imageView()) imageView()->setImage(nullptr);
    if (activitySpinner_) {
        activitySpinner_->setHidden(false);
        activitySpinner_->startAnimating();
    }
    // The marker stays hidden while loading, so it does not float over an empty tile; the callback
    // shows it again for an asset of class 1.
    if (videoArrow()) videoArrow()->setHidden(true);
    auto repository = ZCImageRepository::sharedInstance();
    auto key = shared_from_this();
    // The tile is the key, so this drops its own earlier request and leaves those of other tiles
    // running.
    repository->cancelDownloadsForKey(key);
    os::Size size = imageView() ? imageView()->frame().size : frame().size;
    os::Weak<ZHCarouselViewZoomTile> weak = std::static_pointer_cast<ZHCarouselViewZoomTile>(key);
    repository->downloadAssetImageKeySizeCallback(*asset, key, size,
        [weak, asset, animated](os::Ref<os::Image> image, std::optional<os::Error> error) {
            auto tile = weak.lock();
            if (!tile || tile->userObject() != asset) return;
            auto spinner = tile->activitySpinner();
            if (error || !image) {
                // The spinner stays visible on failure, because it now carries the retry button.
                if (spinner) spinner->stopAnimatingWithRetry(true);
                return;
            }
            if (spinner) {
                spinner->stopAnimatingWithRetry(false);
                spinner->setHidden(true);
            }
            if (tile->videoArrow()) tile->videoArrow()->setHidden(asset->assetClass() != 1);
            auto apply = [tile, image] {
                if (tile->imageView()) tile->imageView()->setImage(image);
            };
            if (animated)
                os::ViewAnimation::transitionWithView(tile, 0.3, os::ViewAnimationOptionTransitionCrossDissolve, apply);
            else
                apply();
        });
}

void ZHCarouselViewZoomTile::activitySpinnerRetryTapped(ZCActivitySpinner&) { downloadImageWithAnimation(true); }
