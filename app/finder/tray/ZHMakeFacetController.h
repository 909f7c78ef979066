#pragma once
// The Make drawer: every make in a horizontally scrolling carousel of clusters, one per initial
// letter, with an A-Z strip that jumps to a letter. A make breadcrumb's tap scrolls to its letter.
#include <string>
#include <vector>

#include "app/finder/tray/ZHAvailableFacetsController.h"
#include "app/finder/tray/ZHMakeClusterTile.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"
#include "app/widgets/pickers/ZCAlphaIndexSelectorView.h"
#include "app/widgets/pickers/ZCAlphaIndexSelectorViewDelegate.h"

namespace os {
struct Notification;
}

class ZHMakeFacetController : public ZHAvailableFacetsController,
                              public ZCCarouselViewDataSource,
                              public ZCCarouselViewDelegate,
                              public ZCAlphaIndexSelectorViewDelegate,
                              public ZHMakeClusterTileDelegate {
public:
    static constexpr const char* kBreadcrumbFacetSelectedNotification = "kBreadcrumbFacetSelectedNotification";
    static void registerScene(const std::string& storyboard);

    ~ZHMakeFacetController() override;

    os::Ref<ZCCarouselView> carousel;
    os::Ref<ZCAlphaIndexSelectorView> alphaSelector;
    const std::vector<ZHFacetList>& makeClusters() const { return makeClusters_; }
    const std::vector<std::string>& letters() const { return letters_; }

    void viewDidLoad() override;
    // Groups the makes by initial letter; a change of clusters reloads the carousel and strip.
    void setItems(ZHFacetList items) override;
    void reload() override;
    void setupAlphaSelector();
    void onIndexSelectedShouldAnimate(int index, bool animate) override;
    void onBreadcrumbsFacetSelected(const os::Notification& notification);
    unsigned numberOfTilesInCarousel(ZCCarouselView& carousel) override;
    os::Size carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned index) override;
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned index) override;
    void carouselDidSelectIndex(ZCCarouselView&, unsigned) override {}
    void makeClusterTileTappedFacet(ZHMakeClusterTile& tile, const os::Ref<ZHFacet>& facet) override;
    void didRotateFromInterfaceOrientation(os::InterfaceOrientation from) override;

    std::string className() const override { return "ZHMakeFacetController"; }

private:
    std::vector<ZHFacetList> makeClusters_;
    std::vector<std::string> letters_;
};
