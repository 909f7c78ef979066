/*
 * Supplies a grid's tiles and their sizes; a reload fetches all the tiles before it asks for the
 * first size.
 */
#pragma once
#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

namespace os {
class View;
}
class ZCGridView;

class ZCGridViewDataSource {
public:
    virtual ~ZCGridViewDataSource() = default;
    virtual unsigned numberOfTilesInGridView(ZCGridView& grid) = 0;
    virtual os::Size gridViewSizeForTileAtIndex(ZCGridView& grid, unsigned index) = 0;
    virtual os::Ref<os::View> gridViewTileForIndex(ZCGridView& grid, unsigned index) = 0;
};
