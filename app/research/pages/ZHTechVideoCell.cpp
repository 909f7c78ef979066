/*
 * Fetches the still picture of a video into a table cell. Downloads are keyed by the cell itself,
 * so prepareForReuse can cancel what setVideoAsset started before the cell is given another video.
 */
#include "app/research/pages/ZHTechVideoCell.h"

#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZCVideoAsset.h"
#include "os/ui/ImageView.h"

void ZHTechVideoCell::setVideoAsset(os::Ref<ZCVideoAsset> asset) {
    videoAsset_ = std::move(asset);
    auto path = videoAsset_ ? videoAsset_->enlargementPath() : std::nullopt;
    auto image = imageView();
    // Without an asset, a path or an image view nothing is requested, and a picture already shown
    // stays.
    if (!path || !image) return;
    os::Weak<os::ImageView> weak = image;
    ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetina(
        *path, self<ZHTechVideoCell>(), image->bounds().size,
        [weak](os::Ref<os::Image> picture, std::optional<os::Error>) {
            if (auto view = weak.lock(); view && picture) view->setImage(picture);
        },
        false);
}

void ZHTechVideoCell::prepareForReuse() {
    os::TableViewCell::prepareForReuse();
    ZCImageRepository::sharedInstance()->cancelDownloadsForKey(self<ZHTechVideoCell>());
}
