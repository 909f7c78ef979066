#include "app/research/grid/ZHRecentFinderResultTile.h"

#include "app/finder/model/ZHFinderResult.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

void ZHRecentFinderResultTile::setUserObject(os::Ref<os::Object> object) {
    ZHResultTile::setUserObject(object);
    auto result = std::dynamic_pointer_cast<ZHFinderResult>(object);
    if (!result) return;
    if (auto label = titleLabel()) label->setText(result->title());
    auto image = imageView();
    if (!image || !result->photoSrc() || result->photoSrc()->empty()) return;
    auto repository = ZCImageRepository::sharedInstance();
    repository->cancelDownloadsForKey(shared_from_this());
    os::Weak<ZHRecentFinderResultTile> weak = std::static_pointer_cast<ZHRecentFinderResultTile>(shared_from_this());
    os::Weak<os::Object> shown = object;
    repository->downloadImageByPathKeySizeCallbackRetina(
        *result->photoSrc(), shared_from_this(), image->frame().size,
        [weak, shown](os::Ref<os::Image> picture, std::optional<os::Error>) {
            auto tile = weak.lock();
            if (!tile || !picture || tile->userObject() != shown.lock()) return;
            if (auto view = tile->imageView()) view->setImage(picture);
        },
        false);
}
