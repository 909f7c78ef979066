/*
 * Groups facets by initial and feeds the groups to a carousel, with a letter strip for jumping
 * between them. setItems() builds letters_ and makeClusters_ as parallel lists, so a strip index,
 * a carousel index and a group index all mean the same thing. The carousel then pulls sizes and
 * tiles through the data source methods. A tap travels from the cluster tile to this controller,
 * which reports an addition or a removal to its own delegate and updates the tile.
 */
#include "app/finder/tray/ZHMakeFacetController.h"

#include <algorithm>
#include <cctype>

#include "app/finder/tray/ZHBaseFacetTile.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/ui/Storyboard.h"

namespace {
// Gives "A" for "acura" and an empty string for an empty name. The cast to unsigned char is needed
// because toupper() is undefined for other negative values.
std::string upperInitial(const std::string& name) {
    if (name.empty()) return {};
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(name[0]))));
}
}  // namespace

void ZHMakeFacetController::registerScene(const std::string& storyboard) {
    os::Storyboard::registerScene(storyboard, "MakeDrawer",
                                  {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHMakeFacetController>(); },
                                   .view = [](os::ViewController& vc) {
                                       // This cast relies on the controller factory above, which
                                       // makes this very type.
                                       auto& c = static_cast<ZHMakeFacetController&>(vc);
                                       double width = os::Device::currentDevice()->screenBounds().size.width;
                                       auto root = c.makeRootView(os::Rect(0, 0, width, 300));
                                       root->setBackgroundColor(os::Color::fromHex(0xF2F3F5));
                                       c.carousel = os::make<ZCCarouselView>(os::Rect(0, 4, width, ZHMakeClusterTile::kHeight));
                                       c.carousel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
                                       c.carousel->setAccessibilityLabel("Makes");
                                       root->addSubview(c.carousel);
                                       // The letters (15 points down the strip, 20 high) end above the tray's handle.
                                       c.alphaSelector = os::make<ZCAlphaIndexSelectorView>(os::Rect(10, 262, width - 20, 36));
                                       c.alphaSelector->setAutoresizingMask(os::AutoresizingFlexibleWidth);
                                       // Added after the carousel, which ends at 4 + 265 = 269, so
                                       // the strip, starting at 262, lies on top in the 7 points
                                       // they share.
                                       root->addSubview(c.alphaSelector);
                                       c.setView(root);
                                   }});
}

ZHMakeFacetController::~ZHMakeFacetController() { os::NotificationCenter::defaultCenter()->removeObserver(this); }

void ZHMakeFacetController::viewDidLoad() {
    ZHAvailableFacetsController::viewDidLoad();
    auto me = shared_from_this();
    if (carousel) {
        carousel->setCarouselDataSource(std::dynamic_pointer_cast<ZCCarouselViewDataSource>(me));
        carousel->setCarouselDelegate(std::dynamic_pointer_cast<ZCCarouselViewDelegate>(me));
    }
    // Held weakly so that the notification centre does not keep the controller alive; otherwise
    // the destructor, which removes the observer, would not run.
    os::Weak<ZHMakeFacetController> weak = self<ZHMakeFacetController>();
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [weak](const os::Notification& n) { if (auto d = weak.lock()) d->onBreadcrumbsFacetSelected(n); },
        kBreadcrumbFacetSelectedNotification);
}

// Sorts a copy and cuts it wherever the initial changes: Acura, Audi and BMW become letters A and
// B with groups of two and one.
void ZHMakeFacetController::setItems(ZHFacetList items) {
    ZHFacetList sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const os::Ref<ZHFacet>& a, const os::Ref<ZHFacet>& b) {
        // Puts null entries last and treats two nulls as equal, which keeps the ordering valid for
        // the sort.
        return a && b ? a->compare(*b) < 0 : static_cast<bool>(a);
    });
    std::vector<ZHFacetList> clusters;
    std::vector<std::string> letters;
    for (const auto& facet : sorted) {
        if (!facet) continue;
        std::string letter = upperInitial(facet->name());
        // Only the last letter is compared, so the sort must bring equal initials together;
        // otherwise a letter would appear twice.
        if (letters.empty() || letters.back() != letter) {
            letters.push_back(letter);
            clusters.emplace_back();
        }
        clusters.back().push_back(facet);
    }
    // The base class gets the list in its given order, nulls included; the sorted copy serves the
    // groups alone.
    ZHAvailableFacetsController::setItems(std::move(items));
    // Compares the letters, then group sizes, then the facets by isEqual(). The size checks come
    // first so that the old groups are not indexed past their end.
    bool changed = letters != letters_ || clusters.size() != makeClusters_.size();
    for (std::size_t i = 0; !changed && i < clusters.size(); ++i) {
        changed = clusters[i].size() != makeClusters_[i].size();
        for (std::size_t j = 0; !changed && j < clusters[i].size(); ++j) changed = !clusters[i][j]->isEqual(*makeClusters_[i][j]);
    }
    // Stored before the reload, because the data source methods read these members, and also when
    // nothing changed, so that tiles made later use the new facet objects.
    letters_ = std::move(letters);
    makeClusters_ = std::move(clusters);
    // Every change of the clusters reloads the carousel and the strip.
    if (!changed) return;
    if (carousel) {
        carousel->setShowsHorizontalScrollIndicator(true);
        carousel->reload();
    }
    setupAlphaSelector();
}

void ZHMakeFacetController::setupAlphaSelector() {
    if (!alphaSelector) return;
    alphaSelector->setAlphaValues(letters_);
    alphaSelector->setDelegate(std::dynamic_pointer_cast<ZCAlphaIndexSelectorViewDelegate>(shared_from_this()));
    alphaSelector->reload();
}

// Refreshes the tiles on screen without rebuilding the groups. Tiles that come into view later get
// the same two lists in carouselTileForIndex().
void ZHMakeFacetController::reload() {
    if (!carousel) return;
    ZHFacetList selected = finderResult_ ? finderResult_->selectedFacets() : ZHFacetList{};
    for (const auto& view : carousel->visibleTiles())
        if (auto tile = std::dynamic_pointer_cast<ZHMakeClusterTile>(view)) {
            tile->setAvailable(subSet_);
            tile->setSelected(selected);
        }
}

void ZHMakeFacetController::onIndexSelectedShouldAnimate(int index, bool animate) {
    if (carousel && index >= 0 && index < static_cast<int>(makeClusters_.size()))
        carousel->scrollCarouselToTileAtIndexAnimated(index, animate);
}

// Jumps without animation to the group of the facet's initial. Nothing moves if the notification
// carries no facet or no group has that letter.
void ZHMakeFacetController::onBreadcrumbsFacetSelected(const os::Notification& notification) {
    auto facet = std::dynamic_pointer_cast<ZHFacet>(notification.object);
    if (!facet) return;
    std::string letter = upperInitial(facet->name());
    for (std::size_t i = 0; i < letters_.size(); ++i)
        if (letters_[i] == letter) {
            if (carousel) carousel->scrollCarouselToTileAtIndexAnimated(static_cast<int>(i), false);
            return;
        }
}

unsigned ZHMakeFacetController::numberOfTilesInCarousel(ZCCarouselView&) { return static_cast<unsigned>(makeClusters_.size()); }

os::Size ZHMakeFacetController::carouselSizeForTileAtIndex(ZCCarouselView&, unsigned index) {
    // An index past the end counts as an empty group, which still gets the width of one column.
    int count = index < makeClusters_.size() ? static_cast<int>(makeClusters_[index].size()) : 0;
    return {ZHMakeClusterTile::widthForCount(count), ZHMakeClusterTile::kHeight};
}

os::Ref<os::View> ZHMakeFacetController::carouselTileForIndex(ZCCarouselView& c, unsigned index) {
    auto tile = std::dynamic_pointer_cast<ZHMakeClusterTile>(
        c.dequeueReuseableTileWithIdentifier(std::string(ZHMakeClusterTile::kReuseIdentifier)));
    // The delegate, background and identifier are set once and stay with a recycled tile. The
    // values below are set on each use, since a recycled tile still holds those of another letter.
    if (!tile) {
        tile = os::make<ZHMakeClusterTile>(os::Rect::zero());
        tile->setDelegate(std::dynamic_pointer_cast<ZHMakeClusterTileDelegate>(shared_from_this()));
        tile->setBackgroundColor(os::Color::clear());
        tile->setIdentifier(std::string(ZHMakeClusterTile::kReuseIdentifier));
    }
    if (index >= makeClusters_.size()) return tile;
    tile->setHidesSeparator(index == 0);
    tile->setAvailable(subSet_);
    tile->setSelected(finderResult_ ? finderResult_->selectedFacets() : ZHFacetList{});
    // Set last, as each setter redraws: a new tile has no facets until now, so the earlier redraws
    // build no child tiles.
    tile->setFacets(makeClusters_[index]);
    return tile;
}

// Toggles one make. With Audi selected, a tap on an available BMW reports BMW as added and leaves
// both selected; a tap on Audi reports it as removed.
void ZHMakeFacetController::makeClusterTileTappedFacet(ZHMakeClusterTile& tile, const os::Ref<ZHFacet>& facet) {
    if (!facet) return;
    os::log(os::LogLevel::Debug, "tapped facet " + facet->description());
    bool selected = ZHFacetListContains(tile.selected(), *facet);
    // A selected make can be taken off even when it is no longer available; an unselected one must
    // be available to be added.
    if (!selected && !ZHFacetListContains(tile.available(), *facet)) return;
    // Built before the delegate is told, because a reload in response would replace the tile's
    // selected list.
    ZHFacetList toggled;
    for (const auto& f : tile.selected())
        if (!f->isEqual(*facet)) toggled.push_back(f);
    if (!selected) toggled.push_back(facet);
    if (auto d = delegate()) {
        if (selected)
            d->availableFacetsControllerFacetAddedRemoved(*this, nullptr, facet);
        else
            d->availableFacetsControllerFacetAddedRemoved(*this, facet, nullptr);
    }
    // Shows the new choice at once. A later reload() replaces it with the selection held by
    // finderResult_.
    tile.setSelected(std::move(toggled));
}

void ZHMakeFacetController::didRotateFromInterfaceOrientation(os::InterfaceOrientation from) {
    ZHAvailableFacetsController::didRotateFromInterfaceOrientation(from);
    setupAlphaSelector();
}
