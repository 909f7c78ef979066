/*
 * Declares a portrait-only grid screen that is its own data source and layout delegate. The
 * vehicle has to be set before the screen appears, because each appearance starts a load from it.
 * The loaded items land in mediaList_, which drives the item count, the tile sizes and the cells,
 * and images are kept in photosCache_ for as long as the controller lives. The views are held
 * weakly and belong to the view hierarchy, so their accessors can return null.
 */
#pragma once
// The phone grid of a vehicle's photos and videos: videos full width with a play mark, photos two
// a row. A tile opens the media gallery at that item.

#include <map>
#include <string>
#include <vector>

#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "os/ui/CollectionViewDataSource.h"
#include "os/ui/ViewController.h"

class ZCImageRepository;
class ZCLoadFailedView;
class ZCTrackingService;
namespace os {
class ActivityIndicatorView;
class CollectionView;
class Image;
class Label;
}  // namespace os

class ZVPhotosAndVideosViewController : public os::ViewController,
                                        public os::CollectionViewDataSource,
                                        public os::CollectionViewDelegateFlowLayout,
                                        public ZVVehicleHolder {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "PhotosAndVideosViewController";
    // prepareForSegue doesn't check this name; it recognises the gallery by the type of the
    // destination.
    static constexpr const char* kGallerySegue = "MediaGallerySegue";
    static constexpr const char* reuseIdentifier = "MediaCell";
    // Height divided by width: a tile 159 wide becomes about 106 high.
    static constexpr float aspectRatio = 0.6666667f;
    // Used both between the two photos of a row and between rows, and subtracted from the grid
    // width before it is halved, so the layout and the tile sizes stay in step.
    static constexpr double cellSpacing = 2.0;
    // Lets the last row scroll clear of the bottom 50 points of the grid.
    static constexpr double kBottomInset = 50;

    ZVPhotosAndVideosViewController();

    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    // Only stores the vehicle. The tiles change after the next syncUI has finished loading.
    void setVehicle(os::Ref<ZVVehicle> vehicle) override { vehicle_ = std::move(vehicle); }
    const std::vector<os::Ref<ZVVehicleMedia>>& mediaList() const { return mediaList_; }
    const std::map<std::string, os::Ref<os::Image>>& photosCache() const { return photosCache_; }
    const os::Ref<ZCImageRepository>& imageRepository() const { return imageRepository_; }
    os::Ref<os::CollectionView> collectionView() const { return collectionView_.lock(); }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    os::Ref<os::Label> noContentLabel() const { return noContentLabel_.lock(); }
    // Shown when the media list could not be fetched: "Try Again" asks again.
    static constexpr const char* kLoadFailedText = "Photos and videos could not be loaded.";
    os::Ref<ZCLoadFailedView> loadFailedView() const { return loadFailedView_.lock(); }
    const os::Ref<ZCTrackingService>& trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void syncUI();
    void trackScreen();
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    // Applies to the grid alone; the gallery opened from it turns to every orientation.
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }

    // Collection view.
    long collectionViewNumberOfItemsInSection(os::CollectionView&, long section) override;
    os::Ref<os::CollectionViewCell> collectionViewCellForItemAtIndexPath(os::CollectionView&, const os::IndexPath& path) override;
    std::optional<os::Size> collectionViewLayoutSizeForItemAtIndexPath(os::CollectionView&, const os::IndexPath& path) override;
    void collectionViewDidSelectItemAtIndexPath(os::CollectionView&, const os::IndexPath& path) override;
    void scrollViewWillBeginDragging(os::ScrollView&) override;

    static void registerScene();
    std::string className() const override { return "ZVPhotosAndVideosViewController"; }

private:
    void buildView();
    void loadMedia();
    // The single end point of a load, called at once without a vehicle and otherwise from the
    // repository's callback.
    void mediaLoaded();

    os::Ref<ZVVehicle> vehicle_;
    std::vector<os::Ref<ZVVehicleMedia>> mediaList_;
    // Keyed by the item's thumbnail path, though the image stored is the rendition chosen for the
    // tile's width.
    std::map<std::string, os::Ref<os::Image>> photosCache_;
    os::Ref<ZCImageRepository> imageRepository_;
    os::Weak<os::CollectionView> collectionView_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Weak<os::Label> noContentLabel_;
    os::Weak<ZCLoadFailedView> loadFailedView_;
    os::Ref<ZCTrackingService> trackingService_;
};
