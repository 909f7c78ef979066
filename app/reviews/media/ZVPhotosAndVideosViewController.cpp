/*
 * Loads a vehicle's photo roll and shows it as a grid of tiles. Each appearance reports the page
 * and runs syncUI, which clears an earlier failure, starts the spinner and fetches; mediaLoaded
 * then ends the load by choosing between the grid, the empty text and the retry view. Tiles fetch
 * their images as they are shown and share photosCache_, which is keyed by thumbnail path.
 * Selecting a tile performs the gallery segue with the cell as sender, and prepareForSegue turns
 * that cell back into a starting index.
 */
#include "app/reviews/media/ZVPhotosAndVideosViewController.h"

#include <cmath>

#include "app/core/ZCInjected.h"
#include "app/reviews/media/ZVMediaCollectionViewCell.h"
#include "app/reviews/media/ZVMediaGalleryViewController.h"
#include "app/reviews/media/ZVMediaNavigationViewController.h"
#include "app/selection/ZVTrackedVehicleAdapter.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "app/widgets/activity/ZCSpinner.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/CollectionView.h"
#include "os/ui/CollectionViewFlowLayout.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"

ZVPhotosAndVideosViewController::ZVPhotosAndVideosViewController() : imageRepository_(ZCImageRepository::sharedInstance()) {}

// Use this rather than trackingService_, which is null when no service was injected.
const os::Ref<ZCTrackingService>& ZVPhotosAndVideosViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

void ZVPhotosAndVideosViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    if (auto grid = collectionView()) grid->setContentInset(os::EdgeInsets{0, 0, kBottomInset, 0});
    // Each value is dereferenced in the message, so nothing is logged unless all four are present.
    if (vehicle_ && vehicle_->year() && vehicle_->make() && vehicle_->model() && vehicle_->submodelId())
        os::kit::CrashReporter::sharedInstance()->log("Photos and Videos for " + *vehicle_->year() + " " +
                                                      *vehicle_->make() + " " + *vehicle_->model() +
                                                      " , Submodel ID: " + std::to_string(*vehicle_->submodelId()));
}

// Runs again when the user comes back to this screen, so the page is reported and the media
// fetched anew each time.
void ZVPhotosAndVideosViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    trackScreen();
    syncUI();
}

void ZVPhotosAndVideosViewController::trackScreen() {
    // Any publication state other than 0 counts as a used vehicle. A missing vehicle is reported
    // as new.
    std::string page = vehicle_ && vehicle_->publicationState() != 0 ? "used_model_photo_gallery" : "new_model_photo_gallery";
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(page), ZCTrackingName("page_enter"), ZVTrackedVehicleAdapter::wrap(vehicle_), nullptr,
        std::nullopt));
}

// Also the retry action of the load-failed view, which is why it first dismisses that view.
void ZVPhotosAndVideosViewController::syncUI() {
    if (auto failed = loadFailedView()) failed->dismiss();
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    loadMedia();
}

void ZVPhotosAndVideosViewController::loadMedia() {
    if (!vehicle_) {  // nothing to load: end the load at once
        mediaLoaded();
        return;
    }
    // The fetch can outlast the screen, so the callback must not keep it alive.
    os::Weak<ZVPhotosAndVideosViewController> weak = self<ZVPhotosAndVideosViewController>();
    ZVVehicleRepository::sharedInstance()->loadPhotosForVehicleWithCallback(vehicle_, [weak] {
        if (auto s = weak.lock()) s->mediaLoaded();
    });
}

// Ends every load, whatever the outcome. A list, even an empty one, replaces mediaList_; a missing
// vehicle shows the empty text; a vehicle without a list shows the retry view. In the last two
// cases mediaList_ keeps its earlier content, so tiles loaded before stay in the grid.
void ZVPhotosAndVideosViewController::mediaLoaded() {
    auto list = vehicle_ ? vehicle_->mediaList() : nullptr;
    if (list) {
        mediaList_ = list->photoRoll();
        if (auto label = noContentLabel()) label->setHidden(!mediaList_.empty());
    } else if (!vehicle_) {
        if (auto label = noContentLabel()) label->setHidden(false);
    } else if (auto failed = loadFailedView()) {
        // No list came: the fetch failed, which is not "no photos".
        if (auto label = noContentLabel()) label->setHidden(true);
        os::Weak<ZVPhotosAndVideosViewController> weak = self<ZVPhotosAndVideosViewController>();
        failed->showMessage(kLoadFailedText, [weak] {
            if (auto s = weak.lock()) s->syncUI();
        });
    }
    // Reached from all the branches above, so the spinner can't outlive the load.
    if (auto spinner = activityIndicator()) spinner->stopAnimating();
    if (auto grid = collectionView()) grid->reloadData();
}

long ZVPhotosAndVideosViewController::collectionViewNumberOfItemsInSection(os::CollectionView&, long) {
    return static_cast<long>(mediaList_.size());
}

// A video takes the full width and a photo half of what the gap leaves. At a grid width of 320 a
// photo is floor(318 * 0.5) = 159 wide and about 106 high, and a video is 320 by about 213. An
// index outside the list is sized as a photo.
std::optional<os::Size> ZVPhotosAndVideosViewController::collectionViewLayoutSizeForItemAtIndexPath(
    os::CollectionView& grid, const os::IndexPath& path) {
    double W = grid.frame().size.width;
    bool video = path.item() >= 0 && path.item() < static_cast<long>(mediaList_.size()) && mediaList_[static_cast<std::size_t>(path.item())] &&
                 mediaList_[static_cast<std::size_t>(path.item())]->isVideo();
    // Rounding down keeps two photos and their gap within the row: at 375 the tiles are 186 wide,
    // and 186 + 2 + 186 = 374. Rounding up would push the second photo to the next row.
    double width = video ? W : std::floor((W - cellSpacing) * 0.5);
    return os::Size{width, width * static_cast<double>(aspectRatio)};
}

os::Ref<os::CollectionViewCell> ZVPhotosAndVideosViewController::collectionViewCellForItemAtIndexPath(
    os::CollectionView& grid, const os::IndexPath& path) {
    auto dequeued = grid.dequeueReusableCellWithReuseIdentifierForIndexPath(reuseIdentifier, path);
    auto cell = std::dynamic_pointer_cast<ZVMediaCollectionViewCell>(dequeued);
    // The grid still needs a cell for an unexpected type or a stale index, so the dequeued one is
    // returned unfilled.
    if (!cell || path.item() < 0 || path.item() >= static_cast<long>(mediaList_.size())) return dequeued;
    const auto& item = mediaList_[static_cast<std::size_t>(path.item())];
    if (!item) return cell;
    if (auto play = cell->playButtonImage()) play->setHidden(!item->isVideo());
    const auto& caption = item->caption();
    // Screen readers get the caption, or the kind of item when the caption is missing or empty.
    cell->setAccessibilityLabel(caption && !caption->empty() ? *caption : (item->isVideo() ? "Video" : "Photo"));
    auto thumbnail = item->thumbnailPath();
    if (!thumbnail) return cell;
    // Marks which item the cell now stands for; the download callback compares against it, so it
    // has to be set before the download starts.
    cell->setUrl(*thumbnail);
    if (auto cached = photosCache_.find(*thumbnail); cached != photosCache_.end()) {
        if (auto image = cell->imageView()) image->setImage(cached->second);
        return cell;
    }
    // The tile's own width picks the rendition, so a full-width video tile can load a larger image
    // than a photo tile.
    os::Size size = cell->frame().size;
    auto path_ = item->pathForSizeRetina(size.width, false);
    if (!path_) return cell;
    os::Weak<ZVPhotosAndVideosViewController> weak = self<ZVPhotosAndVideosViewController>();
    os::Weak<ZVMediaCollectionViewCell> weakCell = cell;
    std::string key = *thumbnail;
    imageRepository_->downloadImageByPathKeySizeCallbackRetina(
        *path_, self<ZVPhotosAndVideosViewController>(), size,
        [weak, weakCell, key](os::Ref<os::Image> image, std::optional<os::Error>) {
            // The image is cached even if its tile has moved on, so scrolling back finds it. A
            // failed download isn't cached and is tried again the next time the tile is shown.
            if (image)
                if (auto s = weak.lock()) s->photosCache_[key] = image;
            auto tile = weakCell.lock();
            // Cells are reused while scrolling. If this one has since been given another item, its
            // url differs and the late image is dropped, not shown on the wrong tile.
            if (tile && tile->url() == key)
                if (auto view = tile->imageView()) view->setImage(image);
        },
        false);
    return cell;
}

void ZVPhotosAndVideosViewController::collectionViewDidSelectItemAtIndexPath(os::CollectionView& grid,
                                                                           const os::IndexPath& path) {
    auto cell = grid.cellForItemAtIndexPath(path);
    // The cell travels as the sender because prepareForSegue needs it to find the index.
    performSegueWithIdentifier(kGallerySegue, os::Ref<os::Object>(cell));
}

void ZVPhotosAndVideosViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    os::NotificationCenter::defaultCenter()->post(ZVMediaGalleryViewController::kSwipeNotification,
                                                  self<ZVPhotosAndVideosViewController>());
}

void ZVPhotosAndVideosViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    auto destination = segue.destinationViewController();
    auto nav = std::dynamic_pointer_cast<os::NavigationController>(destination);
    // The segue leads to a navigation controller, so the gallery is its top controller; a gallery
    // presented directly works as well.
    auto gallery = std::dynamic_pointer_cast<ZVMediaGalleryViewController>(nav ? nav->topViewController() : destination);
    if (!gallery) return;
    // A vehicle that lost its media list meanwhile opens an empty gallery.
    auto list = vehicle_ ? vehicle_->mediaList() : nullptr;
    gallery->setMediaList(list ? list->photoRoll() : std::vector<os::Ref<ZVVehicleMedia>>{});
    gallery->setVehicle(vehicle_);
    auto cell = os::senderAs<os::CollectionViewCell>(sender);
    auto grid = collectionView();
    // Without a cell or a grid the starting index isn't set, and the gallery opens at its default
    // of 0.
    if (cell && grid)
        if (auto path = grid->indexPathForCell(cell)) gallery->setStartingIndex(path->item());
}

void ZVPhotosAndVideosViewController::buildView() {
    auto bounds = os::Device::currentDevice()->screenBounds();
    double W = bounds.size.width, H = bounds.size.height - 64;
    auto root = makeRootView(os::Rect(0, 0, W, H));
    root->setBackgroundColor(os::Color::white());
    setView(root);
    auto me = self<ZVPhotosAndVideosViewController>();

    auto layout = os::make<os::CollectionViewFlowLayout>();
    layout->setMinimumInteritemSpacing(cellSpacing);
    layout->setMinimumLineSpacing(cellSpacing);
    layout->setSectionInset(os::EdgeInsets{0, 0, 0, 0});
    auto grid = os::make<os::CollectionView>(root->bounds(), layout);
    grid->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    grid->setBackgroundColor(os::Color::white());
    grid->setAccessibilityLabel("Photos and Videos Grid");
    // Matches the size of a photo tile on a grid 320 wide; the layout method sets the real size
    // for each item.
    grid->registerPrototypeCell(reuseIdentifier, [] { return os::make<ZVMediaCollectionViewCell>(os::Rect(0, 0, 159, 106)); });
    grid->setDataSource(std::shared_ptr<os::CollectionViewDataSource>(me, static_cast<os::CollectionViewDataSource*>(this)));
    // The cast goes through the flow layout interface, the base that supplies the item sizes as
    // well as selection and dragging.
    grid->setDelegate(std::shared_ptr<os::CollectionViewDelegate>(me, static_cast<os::CollectionViewDelegateFlowLayout*>(this)));
    root->addSubview(grid);
    collectionView_ = grid;

    auto empty = os::make<os::Label>(os::Rect(20, H / 2 - 30, W - 40, 60));
    empty->setText("No photos or videos are available for this vehicle.");
    empty->setNumberOfLines(2);
    empty->setTextAlignment(os::TextAlignment::Center);
    empty->setTextColor(os::Color::fromHex(0x666666));
    empty->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin |
                               os::AutoresizingFlexibleBottomMargin);
    // Hidden at first, so the empty text doesn't show while the first load is still running.
    empty->setHidden(true);
    root->addSubview(empty);
    noContentLabel_ = empty;

    auto failed = os::make<ZCLoadFailedView>(os::Rect(0, H / 2 - 60, W, 120));
    failed->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin |
                                os::AutoresizingFlexibleBottomMargin);
    root->addSubview(failed);
    loadFailedView_ = failed;

    auto spinner = zcspinner::add(*root, os::Point{W / 2, H / 2});
    activityIndicator_ = spinner;
}

void ZVPhotosAndVideosViewController::registerScene() {
    os::SceneDefinition scene;
    scene.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVPhotosAndVideosViewController>(); };
    // The cast relies on the controller factory above, which creates exactly this type.
    scene.view = [](os::ViewController& c) { static_cast<ZVPhotosAndVideosViewController&>(c).buildView(); };
    // The destination is the navigation scene, which
    // ZVMediaNavigationViewController::registerScenes has to have registered before a tile is
    // tapped.
    scene.segues.push_back({.identifier = kGallerySegue,
                            .kind = os::SegueKind::Modal,
                            .destination = ZVMediaNavigationViewController::kSceneIdentifier});
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(scene));
}
