#pragma once
// The base of the result tiles: a carousel tile with an optional bordered frame and shadow view,
// showing either a year or a name in its title.
#include "app/widgets/carousel/ZCCarouselViewTile.h"

class ZHResultTile : public ZCCarouselViewTile {
public:
    using ZCCarouselViewTile::ZCCarouselViewTile;

    os::Ref<os::View> tileView, shadow;
    bool showNameInsteadOfYear = false;

    // A connected tileView gets a 1-point grey border.
    void awakeFromNib() override;

    std::string className() const override { return "ZHResultTile"; }
};
