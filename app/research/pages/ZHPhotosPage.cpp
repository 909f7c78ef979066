/*
 * Shows the style's photos and videos in a carousel grid for which the page is both data source
 * and delegate. viewDidLoad connects the grid and calls loadPhotos, whose callback stores the
 * assets and reloads the grid; the grid then asks for the count, the sizes and the tiles. Both
 * tile methods end in fillTile, which shows a placeholder until the image arrives. Tiles are
 * reused and downloads finish later, so callbacks hold weak references and check that their target
 * still applies.
 */
#include "app/research/pages/ZHPhotosPage.h"

#include "app/finder/model/ZHStyle.h"
#include "app/research/pages/ZHPageScenes.h"
#include "app/research/pages/ZHPhotoPageTile.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZCAsset.h"
#include "app/widgets/carousel/ZCCarouselView.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "os/ui/ImageView.h"
#include "os/ui/Window.h"

os::Size ZHPhotosPage::tileSizeFor(bool portrait) { return portrait ? os::Size{220, 147} : os::Size{229, 153}; }

// The root controller of the page's window decides; before the view is loaded or placed in a
// window, the global current orientation stands in.
bool ZHPhotosPage::portrait() const {
    auto view = viewIfLoaded();
    auto window = view ? view->window() : nullptr;
    auto root = window ? window->rootViewController() : nullptr;
    auto o = root ? root->interfaceOrientation() : os::ViewController::currentOrientation();
    return o == os::InterfaceOrientation::Portrait || o == os::InterfaceOrientation::PortraitUpsideDown;
}

void ZHPhotosPage::buildView() {
    auto root = makeRootView(os::Rect(0, 0, zhresearch::kPageWidth, zhresearch::kPageHeight));
    root->setBackgroundColor(os::Color::white());
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    auto grid = os::make<ZCCarouselView>(root->bounds());
    grid->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    grid->setAccessibilityLabel("Photos Grid");
    root->addSubview(grid);
    carousel_ = grid;
    // The message is 160 high and starts 80 above the middle, at 790 / 2 - 80 = 315. It is added
    // after the grid so that it lies in front, and its flexible top and bottom margins keep it
    // centred vertically.
    auto failed = os::make<ZCLoadFailedView>(os::Rect(0, root->bounds().size.height / 2 - 80, root->bounds().size.width, 160));
    failed->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin |
                                os::AutoresizingFlexibleBottomMargin);
    root->addSubview(failed);
    loadFailedView_ = failed;
    setFadedScrollViews({grid});
    setView(root);
}

void ZHPhotosPage::registerScene(const std::string& storyboard) {
    zcscene::registerCodeScene<ZHPhotosPage>(
        storyboard, "Photos", [](ZHPhotosPage& screen, const os::Rect&) { screen.buildView(); });
}

void ZHPhotosPage::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    auto grid = carousel();
    if (!grid) return;
    auto me = self<ZHPhotosPage>();
    grid->setStyle(1);
    // carouselTileForIndex dequeues with this same "Photo" identifier, so the two strings have to
    // change together.
    grid->registerNibForIdentifier(std::string(ZHPhotoPageTile::kNibName), std::string("Photo"));
    // The aliasing constructor shares ownership with the page while pointing at its data source
    // base; a shared_ptr made from the bare pointer would start a second count and delete the page
    // twice.
    grid->setCarouselDataSource(std::shared_ptr<ZCCarouselViewDataSource>(me, static_cast<ZCCarouselViewDataSource*>(this)));
    grid->setCarouselDelegate(std::shared_ptr<ZCCarouselViewDelegate>(me, static_cast<ZCCarouselViewDelegate*>(this)));
    loadPhotos();
}

void ZHPhotosPage::loadPhotos() {
    // "Try Again" comes back through here, so the old message is taken down before the new request
    // starts.
    if (auto failed = loadFailedView()) failed->dismiss();
    if (!style()) return;
    os::Weak<ZHPhotosPage> weak = self<ZHPhotosPage>();
    ZVVehicleRepository::sharedInstance()->loadPhotosForStyleWithCallback(style(), [weak] {
        auto s = weak.lock();
        // The page may be gone, or its style cleared, by the time the photos arrive.
        if (!s || !s->style()) return;
        s->assets_ = s->style()->assets();
        if (auto g = s->carousel()) g->reload();
        auto failed = s->loadFailedView();
        // The message needs both a failed fetch and an empty list; if the fetch failed but the
        // style still has photos, the grid shows those.
        if (failed && s->style()->photoFetchFailed() && s->assets_->empty())
            failed->showMessage(kLoadFailedText, [weak] {
                if (auto page = weak.lock()) page->loadPhotos();
            });
    });
}

void ZHPhotosPage::viewDidAppear(bool animated) {
    ZHStylePageController::viewDidAppear(animated);
    trackScreen();
}

std::string ZHPhotosPage::pageNameForTracking() const {
    // Without a style the name starts with "used".
    return std::string(style() && style()->publicationState() == 0 ? "new" : "used") + "_model_photo_gallery";
}

unsigned ZHPhotosPage::numberOfTilesInCarousel(ZCCarouselView&) {
    // assets_ is unset until the first load finishes, and the grid is empty until then.
    return assets_ ? static_cast<unsigned>(assets_->size()) : 0;
}

os::Size ZHPhotosPage::carouselSizeForTileAtIndex(ZCCarouselView&, unsigned) { return tileSizeFor(portrait()); }

os::Ref<os::View> ZHPhotosPage::carouselTileForIndex(ZCCarouselView& grid, unsigned index) {
    auto tile = grid.dequeueReuseableTileWithIdentifier(std::string("Photo"));
    fillTile(tile, index);
    return tile;
}

os::Ref<os::View> ZHPhotosPage::carouselUpdateTileForIndex(ZCCarouselView&, const os::Ref<os::View>& tile, unsigned index) {
    fillTile(tile, index);
    return tile;
}

// Fills new and reused tiles alike. A view of another class or an index past the assets leaves the
// tile as it was.
void ZHPhotosPage::fillTile(const os::Ref<os::View>& view, unsigned index) {
    auto tile = os::cast<ZHPhotoPageTile>(view);
    if (!tile || !assets_ || index >= assets_->size()) return;
    auto images = ZCImageRepository::sharedInstance();
    // The tile is the download key, so this drops requests still running for what the reused tile
    // showed before.
    images->cancelDownloadsForKey(tile);
    os::Size size = tile->imageView()->bounds().size;
    // Made once, for the first tile filled (212 x 139 inside a 220 x 147 tile), and then shared by
    // the others.
    if (!placeholderImage_) placeholderImage_ = images->placeholderForSize(size);
    tile->imageView()->setImage(placeholderImage_);
    auto asset = (*assets_)[index];
    tile->videoMarker()->setHidden(!asset || asset->assetClass() != 1);
    // Set before the download starts, because the callback compares it with its own asset to tell
    // whether the tile has moved on to another photo.
    tile->setUserObject(asset);
    if (!asset) return;
    os::Weak<ZHPhotoPageTile> weakTile = tile;
    images->downloadAssetImageKeySizeCallback(*asset, tile, tile->imageView()->frame().size,
                                              [weakTile, asset](os::Ref<os::Image> image, std::optional<os::Error>) {
                                                  auto t = weakTile.lock();
                                                  // A failed download brings no image, and the
                                                  // placeholder stays.
                                                  if (!t || !image || t->userObject() != asset) return;
                                                  t->imageView()->setImage(image);
                                              });
}

void ZHPhotosPage::carouselDidScroll(ZCCarouselView& grid) { updateFadedScrollView(grid); }

void ZHPhotosPage::carouselDidSelectIndex(ZCCarouselView& grid, unsigned index) {
    auto tile = os::cast<ZHPhotoPageTile>(grid.visibleTileWithIndex(static_cast<int>(index)));
    if (!tile) return;
    auto image = tile->imageView();
    auto root = windowRootView();
    // The picture's centre is in the tile's coordinates, so it is converted to the window's root
    // view; without a root view it is passed unconverted.
    os::Point point = root ? tile->convertPointToView(image->center(), root) : image->center();
    // The scale is the thumbnail's share of the window width: 212 points in a 768-point window
    // give about 0.28.
    presentPhotoFlipperFromPointIndexScale(point, static_cast<long>(index), image->frame().size.width / windowWidth());
}
