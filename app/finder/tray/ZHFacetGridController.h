#pragma once
// A drawer that lays its facets out as a grid of tiles made from a nib (the Type drawer's body
// pictures, the Features drawer's text tiles). A tap toggles an available or selected facet.
#include "app/finder/tray/ZHAvailableFacetsController.h"
#include "app/finder/tray/ZHBaseFacetTile.h"
#include "app/widgets/menus/ZCGridView.h"
#include "app/widgets/menus/ZCGridViewDataSource.h"
#include "app/widgets/menus/ZCGridViewDelegate.h"

class ZHFacetGridController : public ZHAvailableFacetsController,
                              public ZCGridViewDataSource,
                              public ZCGridViewDelegate {
public:
    // The Type and Features drawers of the tray's storyboard.
    static void registerScenes(const std::string& storyboard);
    static os::Size tileSizeForType(std::optional<std::int32_t> type);

    os::Ref<ZCGridView> grid;
    std::string nibTileName = "ZHFacetTile";
    int gridStyle = 1;
    int columnsPortrait = 4, columnsLandscape = 5;

    void viewDidLoad() override;
    void reload() override;
    unsigned numberOfTilesInGridView(ZCGridView& grid) override;
    os::Size gridViewSizeForTileAtIndex(ZCGridView& grid, unsigned index) override;
    os::Ref<os::View> gridViewTileForIndex(ZCGridView& grid, unsigned index) override;
    void gridViewDidSelectTileAtIndex(ZCGridView& grid, int position) override;

    std::string className() const override { return "ZHFacetGridController"; }
};
