/*
 * Styles the tile's frame view when the nib wakes, if one is connected.
 */
#include "app/research/grid/ZHResultTile.h"

#include "os/ui/Layer.h"

void ZHResultTile::awakeFromNib() {
    ZCCarouselViewTile::awakeFromNib();
    if (!tileView) return;
    tileView->layer()->setBorderWidth(1);
    tileView->layer()->setBorderColor(os::Color::fromRGB255(153, 153, 153));
}
