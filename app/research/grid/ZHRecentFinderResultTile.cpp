#include "app/research/grid/ZHRecentFinderResultTile.h"

#include "app/finder/model/ZHFinderResult.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"

void ZHRecentFinderResultTile::setUserObject(os::Ref<os::Object> object) {
    ZHResultTile::setUserObject(object);
    auto result = std::dynamic_pointer_cast<ZHFinderResult>(object);
    if (!result) return;
    if (auto label = titleLabel()) label->setText(result->title());
    auto image = imageView();
    if (!image || !result->photoSrc() || result->photoSrc()->empty()) return;
    // A file that is missing or no picture leaves the image view as it was.
    if (auto picture = os::Image::fromFile(*result->photoSrc(), os::Device::currentDevice()->screenScale())) image->setImage(picture);
}
