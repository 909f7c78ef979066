/*
 * Declares a page that serves as its own grid's data source and delegate. The view tree owns the
 * grid and the failure message while the page keeps weak references, so both accessors can return
 * null and callers check them. The asset list drives the grid: its size is the tile count, and a
 * tile's index is its position in the list.
 */
#pragma once
// "Photos": a scrolling grid of the style's photos and videos; a tap opens the media gallery there.
#include "app/research/detail/ZHStylePageController.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"

class ZCCarouselView;
class ZCLoadFailedView;
namespace os {
class Image;
}

class ZHPhotosPage : public ZHStylePageController, public ZCCarouselViewDataSource, public ZCCarouselViewDelegate {
public:
    os::Ref<ZCCarouselView> carousel() const { return carousel_.lock(); }
    // Unset before the first load finishes, which differs from a loaded but empty list.
    const std::optional<std::vector<os::Ref<ZCAsset>>>& assets() const { return assets_; }
    // Shown in place of the grid when the photos could not be fetched; "Try Again" asks again.
    static constexpr const char* kLoadFailedText = "Photos could not be loaded.";
    os::Ref<ZCLoadFailedView> loadFailedView() const { return loadFailedView_.lock(); }
    double faderHeight() const override { return 20; }
    // 220 x 147 in portrait, 229 x 153 in landscape.
    static os::Size tileSizeFor(bool portrait);

    unsigned numberOfTilesInCarousel(ZCCarouselView&) override;
    os::Size carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned index) override;
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned index) override;
    os::Ref<os::View> carouselUpdateTileForIndex(ZCCarouselView& carousel, const os::Ref<os::View>& tile,
                                                unsigned index) override;
    void carouselDidScroll(ZCCarouselView& carousel) override;
    // Movement in progress is treated like a finished scroll, so the fade at the edges keeps up
    // with the grid.
    void carouselIsScrolling(ZCCarouselView& carousel) override { carouselDidScroll(carousel); }
    void carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) override;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    std::string pageNameForTracking() const override;
    void buildView();
    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZHPhotosPage"; }

private:
    void fillTile(const os::Ref<os::View>& tile, unsigned index);
    // Can be called again at any time after the view has loaded; each successful callback replaces
    // assets_ and reloads the grid.
    void loadPhotos();
    bool portrait() const;

    os::Weak<ZCCarouselView> carousel_;
    os::Weak<ZCLoadFailedView> loadFailedView_;
    std::optional<std::vector<os::Ref<ZCAsset>>> assets_;
    // Created by the first fillTile call and reused for every later tile.
    os::Ref<os::Image> placeholderImage_;
};
