#pragma once
// A carousel tile that hosts one research page, 20 points inside the tile on each side.
#include "app/widgets/carousel/ZCCarouselViewTile.h"

class ZHStylePageController;

class ZHPageTile : public ZCCarouselViewTile {
public:
    using ZCCarouselViewTile::ZCCarouselViewTile;
    const os::Ref<ZHStylePageController>& controller() const { return controller_; }
    // With nullptr the page leaves the tile and its parent.
    void setController(os::Ref<ZHStylePageController> controller);
    void prepareForReuse() override;
    std::string className() const override { return "ZHPageTile"; }

private:
    os::Ref<ZHStylePageController> controller_;
};
