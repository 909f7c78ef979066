#pragma once
// A plain screen of media assets in one carousel, one asset filling the carousel per tile; the
// embedding scene sets the carousel, the assets and the tile nib.
#include <string>
#include <vector>

#include "app/vehicles/media/ZCAsset.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "os/ui/ViewController.h"

class ZHPhotoAssetsController : public os::ViewController, public ZCCarouselViewDataSource, public ZCCarouselViewDelegate {
public:
    const os::Ref<ZCCarouselView>& carousel() const { return carousel_; }
    // The screen becomes the carousel's data source and delegate.
    void setCarousel(os::Ref<ZCCarouselView> carousel);
    const std::vector<os::Ref<ZCAsset>>& assets() const { return assets_; }
    void setAssets(std::vector<os::Ref<ZCAsset>> assets) { assets_ = std::move(assets); }
    const std::string& tileNibName() const { return tileNibName_; }
    void setTileNibName(std::string name) { tileNibName_ = std::move(name); }

    // Registers the tile nib for the default identifier and reloads the carousel.
    void reload();

    unsigned numberOfTilesInCarousel(ZCCarouselView& carousel) override;
    os::Size carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned index) override;
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned index) override;
    void carouselDidSelectIndex(ZCCarouselView&, unsigned) override {}

    std::string className() const override { return "ZHPhotoAssetsController"; }

private:
    os::Ref<ZCCarouselView> carousel_;
    std::vector<os::Ref<ZCAsset>> assets_;
    std::string tileNibName_;
};
