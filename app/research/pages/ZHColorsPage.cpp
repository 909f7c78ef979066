/*
 * Lays out a style's colours in a carousel grid, where headings and colours share one flat index.
 * viewDidLoad makes the page the grid's data source and delegate, and the grid then asks for the
 * count, the sizes and the tiles by that index, which locateColorEntry turns into a category and a
 * position. Tiles come from code-built nibs that hand their view over through the page's outlets.
 * Photos arrive later and are matched to a tile by index again, and a tap on a colour with a photo
 * opens the flipper.
 */
#include "app/research/pages/ZHColorsPage.h"

#include <algorithm>

#include "app/finder/model/ZHStyle.h"
#include "app/research/ZHResearchInterface.h"
#include "app/research/pages/ZHColorsPageTile.h"
#include "app/research/pages/ZHColorsSectionHeader.h"
#include "app/research/pages/ZHPageScenes.h"
#include "app/pricing/screens/summary/ZVColorChip.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZCPhotoAsset.h"
#include "app/vehicles/styles/ZVStyleFeature.h"
#include "app/vehicles/styles/ZVStyleFeatureCategory.h"
#include "app/vehicles/styles/ZVStyleFeatureGroup.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/base/Log.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/Window.h"

ZHColorsPage::~ZHColorsPage() {
    // The grid may outlive the page if something else holds it, so it must stop calling back here.
    if (auto grid = colorCarousel_.lock()) grid->setCarouselDelegate(nullptr);
}

void ZHColorsPage::buildView() {
    auto root = makeRootView(os::Rect(0, 0, zhresearch::kPageWidth, zhresearch::kPageHeight));
    root->setBackgroundColor(os::Color::white());
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    auto grid = os::make<ZCCarouselView>(root->bounds());
    grid->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    grid->setAccessibilityLabel("Colors Grid");
    root->addSubview(grid);
    colorCarousel_ = grid;
    auto none = os::make<os::Label>(os::Rect(20, 300, zhresearch::kPageWidth - 40, 40));
    none->setText("Colors are not available for this vehicle.");
    none->setTextAlignment(os::TextAlignment::Center);
    none->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    none->setHidden(true);
    root->addSubview(none);
    // Left hidden until viewDidLoad has counted the colours.
    notAvailableView_ = none;
    setFadedScrollViews({grid});
    setView(root);
}

void ZHColorsPage::registerScene(const std::string& storyboard) {
    zcscene::registerCodeScene<ZHColorsPage>(
        storyboard, "Color Options", [](ZHColorsPage& screen, const os::Rect&) { screen.buildView(); });
}

void ZHColorsPage::registerNibs() {
    // The builder runs whenever the nib is loaded. It stores the view in the owner's outlet if the
    // owner is this page, and returns it in either case; the outlet is weak, so the returned list
    // is what keeps the view alive.
    os::Nib::registerNib("ZHColorsSectionHeader", [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
        auto header = os::make<ZHColorsSectionHeader>(os::Rect(0, 0, 600, 40));
        header->setUp();
        if (auto page = os::cast<ZHColorsPage>(owner)) page->setSectionHeader(header);
        return {header};
    });
    // Both names build the same tile class at the same starting size; carouselTileForIndex picks
    // the name by whether the colour is interior.
    for (const char* name : {"ZHInteriorColorTile", "ZHExteriorColorTile"})
        os::Nib::registerNib(name, [](const os::Ref<os::Object>& owner) -> std::vector<os::Ref<os::Object>> {
            auto tile = os::make<ZHColorsPageTile>(os::Rect(0, 0, 140, 130));
            tile->setUp();
            if (auto page = os::cast<ZHColorsPage>(owner)) page->setColorsPageTile(tile);
            return {tile};
        });
}

double ZHColorsPage::carouselContentPaddingForOrientation(os::InterfaceOrientation o) {
    // Both landscape orientations give 8; portrait and anything else give 60.
    return o == os::InterfaceOrientation::LandscapeLeft || o == os::InterfaceOrientation::LandscapeRight ? 8 : 60;
}

// Takes the orientation from the window's root controller. While the view is not loaded or not in
// a window, which can be the case during viewDidLoad, the general current orientation is used
// instead.
double ZHColorsPage::carouselContentPadding() const {
    auto view = viewIfLoaded();
    auto window = view ? view->window() : nullptr;
    auto root = window ? window->rootViewController() : nullptr;
    return carouselContentPaddingForOrientation(root ? root->interfaceOrientation() : os::ViewController::currentOrientation());
}

os::Ref<ZVStyleFeatureGroup> ZHColorsPage::colorGroup() const {
    auto features = style() ? style()->features() : nullptr;
    return features ? features->colorGroup() : nullptr;
}

std::size_t ZHColorsPage::flatCount() const {
    auto group = colorGroup();
    // Each category counts one for its heading plus its colours: categories with 3 and 2 colours
    // give 4 + 3 = 7. Null categories are skipped here just as in locateColorEntry, and the two
    // must agree or indexes would shift.
    std::size_t n = 0;
    if (group)
        for (auto& category : group->featureCategories())
            if (category) n += 1 + category->features().size();
    return n;
}

namespace {

// The category and the position inside it (-1 for its heading) of a flat index.
std::pair<os::Ref<ZVStyleFeatureCategory>, long> locateColorEntry(const os::Ref<ZVStyleFeatureGroup>& group, std::size_t index) {
    if (!group) return {nullptr, -1};
    for (auto& category : group->featureCategories()) {
        if (!category) continue;
        // With categories of 3 and 2 colours the spans are 4 and 3. Index 5 is past the first span
        // and becomes 1, which is position 0, the first colour of the second category; index 4
        // becomes 0, its heading.
        std::size_t span = 1 + category->features().size();
        // The cast comes before the subtraction, since an unsigned 0 minus 1 would wrap instead of
        // giving -1.
        if (index < span) return {category, static_cast<long>(index) - 1};
        index -= span;
    }
    return {nullptr, -1};
}

}  // namespace

bool ZHColorsPage::flatIndexIsCategory(std::size_t index) const {
    auto [category, position] = locateColorEntry(colorGroup(), index);
    // An index past the end also has position -1, so the category must be checked too.
    return category && position < 0;
}

std::string ZHColorsPage::categoryNameForFlatIndex(std::size_t index) const {
    auto [category, position] = locateColorEntry(colorGroup(), index);
    // For a colour's index this gives the name of the category it belongs to; past the end it is
    // empty.
    return category ? category->name() : std::string();
}

os::Ref<ZVStyleFeature> ZHColorsPage::featureForFlatIndex(std::size_t index) const {
    auto [category, position] = locateColorEntry(colorGroup(), index);
    // Headings and indexes past the end have no feature, so callers must expect null.
    if (!category || position < 0) return nullptr;
    return category->features()[static_cast<std::size_t>(position)];
}

std::string ZHColorsPage::captionFor(const ZVStyleFeature& color) {
    std::string caption = color.name().value_or("");
    // An exterior colour named "Red" without an asset reads "Red (Photo not available)"; interior
    // colours never get the suffix.
    if (color.isExterior() && !color.asset()) caption += " (Photo not available)";
    return caption;
}

void ZHColorsPage::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    // Zero marks a size as not yet measured; carouselSizeForTileAtIndex fills both in on demand.
    colorSize_ = titleSize_ = os::Size{0, 0};
    auto grid = colorCarousel();
    if (!grid) return;
    auto me = self<ZHColorsPage>();
    grid->setStyle(1);
    grid->setHorizontalContentPadding(carouselContentPadding());
    grid->setVerticalContentPadding(5);
    grid->setShowsVerticalScrollIndicator(true);
    // These pointers share ownership with the page but point at its data source and delegate
    // bases, so no second owner of the same object is created.
    grid->setCarouselDataSource(std::shared_ptr<ZCCarouselViewDataSource>(me, static_cast<ZCCarouselViewDataSource*>(this)));
    grid->setCarouselDelegate(std::shared_ptr<ZCCarouselViewDelegate>(me, static_cast<ZCCarouselViewDelegate*>(this)));
    // A category without colours still counts its heading, so the label shows only when there are
    // no categories at all.
    if (auto none = notAvailableView()) none->setHidden(flatCount() > 0);
}

void ZHColorsPage::viewDidAppear(bool animated) {
    ZHStylePageController::viewDidAppear(animated);
    if (auto grid = colorCarousel()) grid->setContentOffsetAnimated(os::Point{0, 0}, true);
    trackScreen();
}

void ZHColorsPage::willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) {
    ZHViewController::willRotateToInterfaceOrientation(o, duration);
    // Uses the orientation being rotated to, because carouselContentPadding() would read the one
    // reported now.
    if (auto grid = colorCarousel()) grid->setHorizontalContentPadding(carouselContentPaddingForOrientation(o));
}

std::string ZHColorsPage::pageNameForTracking() const {
    // Only a style with publication state 0 gives the "new" name; a missing style gives
    // "used_model_mydp_colors".
    return std::string(style() && style()->publicationState() == 0 ? "new" : "used") + "_model_mydp_colors";
}

// Loads a view just to read its frame size, with one callback reading the page's outlet and the
// other clearing it. A failed load gives a zero size, so the caller's cache stays unset and the
// next request measures again.
os::Size ZHColorsPage::measure(const std::string& nib, bool heading) {
    auto me = self<ZHColorsPage>();
    if (heading) {
        auto view = zhresearch::loadNibTopView<ZHColorsSectionHeader>(nib, me, [&] { return sectionHeader(); },
                                                                       [&] { setSectionHeader(nullptr); });
        return view ? view->frame().size : os::Size{0, 0};
    }
    auto view = zhresearch::loadNibTopView<ZHColorsPageTile>(nib, me, [&] { return colorsPageTile(); },
                                                              [&] { setColorsPageTile(nullptr); });
    return view ? view->frame().size : os::Size{0, 0};
}

unsigned ZHColorsPage::numberOfTilesInCarousel(ZCCarouselView&) { return static_cast<unsigned>(flatCount()); }

os::Size ZHColorsPage::carouselSizeForTileAtIndex(ZCCarouselView& grid, unsigned index) {
    if (flatIndexIsCategory(index)) {
        if (titleSize_.height == 0) titleSize_ = measure("ZHColorsSectionHeader", true);
        // Only the height is cached; the width follows the grid's present bounds, so headings
        // still span it after a rotation.
        return os::Size{grid.bounds().size.width, titleSize_.height};
    }
    // The first colour asked for decides the size of all colour tiles, interior and exterior
    // alike, so both nibs need the same size.
    if (colorSize_.width == 0) {
        auto color = featureForFlatIndex(index);
        colorSize_ = measure(color && color->isInterior() ? "ZHInteriorColorTile" : "ZHExteriorColorTile", false);
    }
    return colorSize_;
}

os::Ref<os::View> ZHColorsPage::carouselTileForIndex(ZCCarouselView& grid, unsigned index) {
    auto me = self<ZHColorsPage>();
    if (flatIndexIsCategory(index)) {
        auto header = os::cast<ZHColorsSectionHeader>(grid.dequeueReuseableTileWithIdentifier(std::string("titleTile")));
        if (!header) {
            header = zhresearch::loadNibTopView<ZHColorsSectionHeader>("ZHColorsSectionHeader", me, [&] { return sectionHeader(); },
                                                                        [&] { setSectionHeader(nullptr); });
            // The grid gets an empty view rather than null when the nib gives no header.
            if (!header) return os::make<os::View>();
            header->setIdentifier(std::string("titleTile"));
        }
        header->setTitle(categoryNameForFlatIndex(index));
        return header;
    }
    auto color = featureForFlatIndex(index);
    bool interior = color && color->isInterior();
    // Interior and exterior tiles are reused under separate identifiers, so a tile goes back only
    // to the kind it was loaded for.
    std::string identifier = interior ? "interiorTile" : "exteriorTile";
    auto tile = os::cast<ZHColorsPageTile>(grid.dequeueReuseableTileWithIdentifier(identifier));
    if (!tile) {
        tile = zhresearch::loadNibTopView<ZHColorsPageTile>(interior ? "ZHInteriorColorTile" : "ZHExteriorColorTile", me,
                                                            [&] { return colorsPageTile(); }, [&] { setColorsPageTile(nullptr); });
        if (!tile) return os::make<os::View>();
        tile->setIdentifier(identifier);
        tile->setCornerRadius(0);
    }
    if (!color) return tile;
    // A colour with a photo gets a white primary colour in place of its own, while the secondary
    // colour is passed on unchanged.
    tile->setPrimaryColorAndSecondary(color->asset() ? std::optional<os::Color>(os::Color::white()) : color->primaryColor(),
                                      color->secondaryColor());
    tile->setCaption(captionFor(*color));
    loadPhotoForTileAtIndexWithFeature(tile, index, color);
    return tile;
}

void ZHColorsPage::loadPhotoForTileAtIndexWithFeature(const os::Ref<ZHColorsPageTile>& tile, unsigned index,
                                                      const os::Ref<ZVStyleFeature>& feature) {
    auto path = feature && feature->asset() ? feature->asset()->enlargementPath() : std::nullopt;
    // Colours without an asset or without an enlargement path keep their plain swatch.
    if (!path || !tile) return;
    os::Weak<ZHColorsPage> weak = self<ZHColorsPage>();
    // The callback keeps the index rather than the tile, since the tile may have been reused for
    // another colour when the image arrives.
    ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetina(
        *path, self<ZHColorsPage>(), tile->colorChipSize(),
        [weak, index](os::Ref<os::Image> image, std::optional<os::Error> error) {
            if (error || !image) {
                os::log(os::LogLevel::Error, "Failed to download exterior color image.");
                return;
            }
            // Moves to the main queue before touching views; if the page is gone by then, the
            // image is dropped.
            os::DispatchQueue::main()->async([weak, image, index] {
                if (auto s = weak.lock()) s->didLoadPhotoForTileAtIndex(image, index);
            });
        },
        false);
}

void ZHColorsPage::didLoadPhotoForTileAtIndex(const os::Ref<os::Image>& image, unsigned index) {
    auto grid = colorCarousel();
    // Finds the tile now showing this index; if it has scrolled out of view there is none, and the
    // image is not applied.
    auto tile = grid ? os::cast<ZHColorsPageTile>(grid->visibleTileWithIndex(static_cast<int>(index))) : nullptr;
    if (tile && tile->className() == "ZHColorsPageTile") tile->setImage(image);
}

void ZHColorsPage::carouselDidSelectIndex(ZCCarouselView& grid, unsigned index) {
    auto color = featureForFlatIndex(index);
    // Headings have no feature, so a tap on one ends here, as does a tap on a colour without a
    // photo.
    if (!color || !color->asset()) return;
    auto tile = os::cast<ZHColorsPageTile>(grid.visibleTileWithIndex(static_cast<int>(index)));
    if (!tile) return;
    auto chip = tile->colorChip();
    auto root = windowRootView();
    // The flipper's start point is the chip's centre in the window's root view; without a root
    // view the unconverted centre is used.
    os::Point point = root ? tile->convertPointToView(chip->center(), root) : chip->center();
    // The scale is the chip's share of the window width: a chip 128 wide in a window of 1024 gives
    // 0.125.
    presentPhotoFlipperFromPointIndexScale(point, indexOfAsset(color->asset()), chip->frame().size.width / windowWidth());
}

void ZHColorsPage::carouselDidScroll(ZCCarouselView& grid) { updateFadedScrollView(grid); }
