/*
 * Declares a page that is both data source and delegate of the carousel it shows. The carousel
 * addresses it by flat index, and the flat list methods translate that index for the sizing, tile
 * and selection callbacks. Views are held weakly, as the view tree owns them, and the two measured
 * sizes are the only cached layout state.
 */
#pragma once
// "Color Options": the style's colours under their category headings, each a swatch with its
// name; an exterior colour with a photo opens the media gallery.
#include "app/research/detail/ZHStylePageController.h"
#include "app/widgets/carousel/ZCCarouselViewDataSource.h"
#include "app/widgets/carousel/ZCCarouselViewDelegate.h"

class ZCCarouselView;
class ZHColorsPageTile;
class ZHColorsSectionHeader;
class ZVStyleFeature;
class ZVStyleFeatureGroup;
namespace os {
class Image;
}

class ZHColorsPage : public ZHStylePageController, public ZCCarouselViewDataSource, public ZCCarouselViewDelegate {
public:
    // Null before buildView and after the grid is destroyed, so callers check it.
    os::Ref<ZCCarouselView> colorCarousel() const { return colorCarousel_.lock(); }
    os::Ref<os::View> notAvailableView() const { return notAvailableView_.lock(); }
    // Owner outlets, filled while a tile nib loads with the page as owner.
    os::Ref<ZHColorsPageTile> colorsPageTile() const { return colorsPageTile_.lock(); }
    // Called by the nib builder during a load and then with null to clear the outlet, so that a
    // later load does not pick up an old tile.
    void setColorsPageTile(const os::Ref<ZHColorsPageTile>& t) { colorsPageTile_ = t; }
    os::Ref<ZHColorsSectionHeader> sectionHeader() const { return sectionHeader_.lock(); }
    void setSectionHeader(const os::Ref<ZHColorsSectionHeader>& h) { sectionHeader_ = h; }

    double faderHeight() const override { return 20; }
    static double carouselContentPaddingForOrientation(os::InterfaceOrientation o);
    double carouselContentPadding() const;

    // The flat list: per category a heading, then its colours.
    std::size_t flatCount() const;
    // False for a colour and also for an index past the end.
    bool flatIndexIsCategory(std::size_t index) const;
    std::string categoryNameForFlatIndex(std::size_t index) const;
    // Null for a heading or an index past the end.
    os::Ref<ZVStyleFeature> featureForFlatIndex(std::size_t index) const;
    // The caption of a colour tile.
    static std::string captionFor(const ZVStyleFeature& color);

    unsigned numberOfTilesInCarousel(ZCCarouselView&) override;
    os::Size carouselSizeForTileAtIndex(ZCCarouselView& carousel, unsigned index) override;
    os::Ref<os::View> carouselTileForIndex(ZCCarouselView& carousel, unsigned index) override;
    void carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) override;
    void carouselDidScroll(ZCCarouselView& carousel) override;
    // Treated like a finished scroll, so the fade keeps up while the grid is still moving.
    void carouselIsScrolling(ZCCarouselView& carousel) override { carouselDidScroll(carousel); }
    // Does nothing without a tile or a photo path; otherwise the image arrives later through
    // didLoadPhotoForTileAtIndex.
    void loadPhotoForTileAtIndexWithFeature(const os::Ref<ZHColorsPageTile>& tile, unsigned index,
                                            const os::Ref<ZVStyleFeature>& feature);
    // Must run on the main queue, as it changes a visible tile.
    void didLoadPhotoForTileAtIndex(const os::Ref<os::Image>& image, unsigned index);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) override;
    std::string pageNameForTracking() const override;
    ~ZHColorsPage() override;
    void buildView();
    static void registerScene(const std::string& storyboard);
    // Must run before the grid asks for sizes or tiles, because both are loaded by the nib names
    // registered here.
    static void registerNibs();
    std::string className() const override { return "ZHColorsPage"; }

private:
    // Null when the style, its features or the colour group is missing; the flat list is then
    // empty.
    os::Ref<ZVStyleFeatureGroup> colorGroup() const;
    os::Size measure(const std::string& nib, bool heading);

    os::Weak<ZCCarouselView> colorCarousel_;
    os::Weak<os::View> notAvailableView_;
    // Weak outlets that matter only during a nib load; the loading code has to take its own
    // reference before they are cleared.
    os::Weak<ZHColorsPageTile> colorsPageTile_;
    os::Weak<ZHColorsSectionHeader> sectionHeader_;
    // A zero width for colours or a zero height for titles means not measured yet. viewDidLoad
    // resets both.
    os::Size colorSize_, titleSize_;
};
