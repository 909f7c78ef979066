/*
 * Declares the controller that pages through a media list and answers its pages through
 * ZVMediaGalleryDelegate. A page asks it whether the chrome is hidden, tells it to toggle the
 * chrome and hands it the video to play. The opening screen supplies the list, the vehicle and the
 * starting index before the gallery is shown, as ZVPhotosAndVideosViewController does in
 * prepareForSegue. The media list, vehicle, page controller and movie player are held strongly,
 * while the ad view, its height constraint and the container are weak.
 */
#pragma once
// The full-screen gallery of a vehicle's or a listing's photos and videos: one page a item,
// the position as the title ("3 of 12"), the chrome toggle, the movie player, the banner ad
// area (portrait only), the page-view report and closing.

#include <memory>
#include <string>
#include <vector>

#include "app/reviews/media/ZVMediaGalleryDelegate.h"
#include "app/shell/ads/ZCAdViewDelegate.h"
#include "app/vehicles/media/ZVMediaGalleryHolder.h"
#include "os/device/Device.h"
#include "os/ui/PageViewController.h"
#include "os/ui/ViewController.h"

class ZCAdView;
class ZCTrackingService;
class ZVMediaViewController;
class ZVVehicle;
class ZVVehicleInventory;
namespace os {
class LayoutConstraint;
class MoviePlayerController;
struct Notification;
}  // namespace os

class ZVMediaGalleryViewController : public os::ViewController,
                                     public os::PageViewControllerDataSource,
                                     public os::PageViewControllerDelegate,
                                     public ZCAdViewDelegate,
                                     public ZVMediaGalleryDelegate,
                                     public ZVMediaGalleryHolder {
public:
    // ZVMediaNavigationViewController looks the gallery up by this identifier, so it has to match
    // the one the scene is registered under.
    static constexpr const char* kSceneIdentifier = "MediaGalleryViewController";
    // The photo grid posts this too, with itself as the sender, when the user starts to drag it,
    // so an observer can't assume that a gallery sent it.
    static constexpr const char* kSwipeNotification = "ZV_SWIPE_NOTIFICATION";
    static constexpr double kPhoneAdHeight = 50;
    static constexpr double kTabletAdHeight = 90;

    ZVMediaGalleryViewController() = default;
    ~ZVMediaGalleryViewController() override;

    // Locks a weak reference, so the result is null before the view is built and after it is gone;
    // callers check it.
    os::Ref<ZCAdView> adView() const { return adView_.lock(); }
    os::Ref<os::LayoutConstraint> adViewHeightConstraint() const { return adViewHeightConstraint_.lock(); }
    const std::vector<os::Ref<ZVVehicleMedia>>& mediaList() const { return mediaList_; }
    void setMediaList(std::vector<os::Ref<ZVVehicleMedia>> list) override { mediaList_ = std::move(list); }
    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(os::Ref<ZVVehicle> v) { vehicle_ = std::move(v); }
    const os::Ref<ZVVehicleInventory>& inventory() const { return inventory_; }
    void setInventory(os::Ref<ZVVehicleInventory> v) { inventory_ = std::move(v); }
    const os::Ref<os::PageViewController>& pageViewController() const { return pageViewController_; }
    long startingIndex() const { return startingIndex_; }
    // Position in mediaList, counted from 0. The grid passes the tapped tile's item number, so the
    // third tile gives 2; without a call the gallery keeps 0.
    void setStartingIndex(long i) override { startingIndex_ = i; }
    const os::Ref<os::MoviePlayerController>& moviePlayerController() const { return moviePlayerController_; }
    bool userInterfaceHidden() const override { return userInterfaceHidden_; }
    // Only stores the flag. Nothing on screen changes until something reads it, such as a page in
    // its viewWillAppear.
    void setUserInterfaceHidden(bool hidden) override { userInterfaceHidden_ = hidden; }
    double adViewHeight() const { return adViewHeight_; }
    bool shouldLoadAds() const { return shouldLoadAds_; }
    const os::Ref<ZCTrackingService>& trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }
    std::string pageName() const;
    // Has to stay equal to ZVMediaViewController::kSceneIdentifier, the name the page scene is
    // registered under.
    static constexpr const char* mediaViewControllerIdentifier() { return "MediaViewController"; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    os::Ref<os::ViewController> pageViewControllerViewControllerAfter(os::PageViewController&, os::ViewController& page) override;
    os::Ref<os::ViewController> pageViewControllerViewControllerBefore(os::PageViewController&, os::ViewController& page) override;
    void pageViewControllerDidFinishAnimating(os::PageViewController&, bool finished,
                                              const std::vector<os::Ref<os::ViewController>>& previous,
                                              bool completed) override;
    std::optional<bool> adViewShouldLoadWithParams(ZCAdView& adView, const os::Dictionary& params) override;
    // Has to update userInterfaceHidden before it returns: the calling page reads the flag
    // straight afterwards to choose the alpha its caption panel fades to.
    void toggleUserInterface() override;
    // The page passes its own media reference on unchecked, so a page without an item calls this
    // with null.
    void playVideoWithMedia(const os::Ref<ZVVehicleMedia>& media) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void playbackStateChanged(const os::Notification& notification);
    void close();
    void stopPlayback();
    void trackScreen();
    void trackSwipeWithPageIndex(long index);
    bool shouldAutorotate() const override { return true; }
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskAll; }
    void willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) override;

    // Called from ZVMediaNavigationViewController::registerScenes with the storyboard name that
    // the page and navigation scenes also use.
    static void registerScene(const std::string& storyboard);
    std::string className() const override { return "ZVMediaGalleryViewController"; }

private:
    void buildView();
    void setUpFirstPage();
    os::Ref<ZVMediaViewController> pageAt(long index);
    void setPositionTitle(long index);
    std::string suffixForIndex(long index) const;

    os::Weak<ZCAdView> adView_;
    os::Weak<os::LayoutConstraint> adViewHeightConstraint_;
    os::Weak<os::View> container_;
    std::vector<os::Ref<ZVVehicleMedia>> mediaList_;
    os::Ref<ZVVehicle> vehicle_;
    os::Ref<ZVVehicleInventory> inventory_;
    os::Ref<os::PageViewController> pageViewController_;
    long startingIndex_ = 0;
    os::Ref<os::MoviePlayerController> moviePlayerController_;
    bool userInterfaceHidden_ = false;
    double adViewHeight_ = 0;
    bool shouldLoadAds_ = false;
    os::Ref<ZCTrackingService> trackingService_;
};
