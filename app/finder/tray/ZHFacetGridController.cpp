/*
 * Fills a grid with one tile per facet in items_ and reports taps to the delegate. registerScenes
 * sets up two drawers that differ only in tile nib and column counts. reload lays the grid out and
 * then gives the drawer's view the grid's height, which the tray reads to size itself. subSet_ and
 * the result's selection decide how a tile is drawn and whether a tap adds, removes or does
 * nothing.
 */
#include "app/finder/tray/ZHFacetGridController.h"

#include "os/device/Device.h"
#include "os/ui/Nib.h"
#include "os/ui/Storyboard.h"

void ZHFacetGridController::registerScenes(const std::string& storyboard) {
    struct Drawer {
        const char* identifier;
        const char* nib;
        int portrait, landscape;
    };
    for (auto drawer : {Drawer{"TypeDrawer", "ZHFacetTypeTile", 4, 5}, Drawer{"FeaturesDrawer", "ZHFacetTile", 2, 3}}) {
        // The closures run after the loop has ended, so the controller closure takes its own copy
        // of the entry.
        os::Storyboard::registerScene(storyboard, drawer.identifier,
                                      {.controller = [drawer]() -> os::Ref<os::ViewController> {
                                           auto c = os::make<ZHFacetGridController>();
                                           c->nibTileName = drawer.nib;
                                           c->columnsPortrait = drawer.portrait;
                                           c->columnsLandscape = drawer.landscape;
                                           return c;
                                       },
                                       .view = [](os::ViewController& vc) {
                                           auto& c = static_cast<ZHFacetGridController&>(vc);
                                           double width = os::Device::currentDevice()->screenBounds().size.width;
                                           auto root = c.makeRootView(os::Rect(0, 0, width, 240));
                                           root->setBackgroundColor(os::Color::fromHex(0xF2F3F5));
                                           c.grid = os::make<ZCGridView>(root->bounds());
                                           c.grid->setAutoresizingMask(os::AutoresizingFlexibleWidth);
                                           root->addSubview(c.grid);
                                           c.setView(root);
                                       }});
    }
}

// The first two sizes match the frames of the nibs for those types; no type, as with an empty
// list, gives an empty size.
os::Size ZHFacetGridController::tileSizeForType(std::optional<std::int32_t> type) {
    if (!type) return {0, 0};
    if (*type == ZHFacetTypeType) return {156, 103};
    if (*type == ZHFacetTypeFeatures) return {224, 47};
    return {156, 47};
}

void ZHFacetGridController::viewDidLoad() {
    ZHAvailableFacetsController::viewDidLoad();
    if (!grid) return;
    grid->setStyle(gridStyle);
    auto me = shared_from_this();
    grid->setDataSource(std::dynamic_pointer_cast<ZCGridViewDataSource>(me));
    grid->setDelegate(std::dynamic_pointer_cast<ZCGridViewDelegate>(me));
}

void ZHFacetGridController::reload() {
    if (!grid || !isViewLoaded()) return;
    auto orientation = interfaceOrientation();
    bool portrait = orientation == os::InterfaceOrientation::Portrait ||
                    orientation == os::InterfaceOrientation::PortraitUpsideDown;
    // Set before the reload, because the layout needs the column count of the current orientation.
    grid->setColumns(portrait ? columnsPortrait : columnsLandscape);
    grid->reloadAnimated(false);
    auto v = view();
    auto f = v->frame();
    // The view's bottom edge is put 40 above its superview's. A superview 400 high and a grid 240
    // high give y 120. Without a superview the formula comes down to a y equal to the view's old
    // height.
    double superHeight = v->superview() ? v->superview()->bounds().size.height : f.size.height + grid->frame().size.height + 40;
    auto g = grid->frame();
    v->setFrame(os::Rect(f.origin.x, superHeight - g.size.height - 40, std::max(g.size.width, f.size.width), g.size.height));
}

unsigned ZHFacetGridController::numberOfTilesInGridView(ZCGridView&) { return static_cast<unsigned>(items_.size()); }

os::Size ZHFacetGridController::gridViewSizeForTileAtIndex(ZCGridView&, unsigned) {
    // The first item speaks for the whole list, so a list must hold facets of one type.
    return tileSizeForType(items_.empty() || !items_.front() ? std::nullopt : std::optional(items_.front()->facetType()));
}

os::Ref<os::View> ZHFacetGridController::gridViewTileForIndex(ZCGridView&, unsigned index) {
    auto nib = os::Nib::nibWithName(nibTileName);
    if (!nib || index >= items_.size() || !items_[index]) return nullptr;
    auto tile = nib->instantiateFirst<ZHBaseFacetTile>(shared_from_this());
    if (!tile) return nullptr;
    // Stands for the selection when there is no result yet, so no tile is drawn as selected.
    static const ZHFacetList kNone;
    tile->configureWithFacetAvailableFacetsSelectedFacets(*items_[index], subSet_,
                                                          finderResult_ ? finderResult_->selectedFacets() : kNone);
    return tile;
}

void ZHFacetGridController::gridViewDidSelectTileAtIndex(ZCGridView& g, int position) {
    if (position < 0 || static_cast<std::size_t>(position) >= items_.size() || !items_[position]) return;
    // Holds the facet through the delegate call, which can replace the lists.
    auto facet = items_[position];
    auto tile = static_cast<std::size_t>(position) < g.tiles().size()
                    ? std::dynamic_pointer_cast<ZHBaseFacetTile>(g.tiles()[position])
                    : nullptr;
    auto d = delegate();
    // Selected comes first, so a facet that is selected but no longer available can still be taken
    // off. A facet that is neither is ignored. The highlight changes at once, ahead of the
    // delegate's work on the change.
    if (isSelected(*facet)) {
        if (tile) tile->setSubviewsHighlighted(false);
        if (d) d->availableFacetsControllerFacetAddedRemoved(*this, nullptr, facet);
    } else if (ZHFacetListContains(subSet_, *facet)) {
        if (tile) tile->setSubviewsHighlighted(true);
        if (d) d->availableFacetsControllerFacetAddedRemoved(*this, facet, nullptr);
    }
}
