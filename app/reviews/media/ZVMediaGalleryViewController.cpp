/*
 * Shows a list of photos and videos as pages to swipe through, with an ad strip below in portrait.
 * The scene's view builder makes the container and the ad, the embed segue supplies the page
 * controller, and viewDidLoad then installs the first page, so the segue has to come before it.
 * Further pages are made on demand from the media list by index. The ad's height constraint is the
 * shared state between rotation, which sets it, and layout, which sizes the pages and the ad from
 * it.
 */
#include "app/reviews/media/ZVMediaGalleryViewController.h"

#include "app/core/ZCInjected.h"
#include "app/reviews/media/ZVMediaViewController.h"
#include "app/selection/ZVTrackedVehicleAdapter.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/tracking/ZCTrackedInventory.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "os/base/NotificationCenter.h"
#include "os/ui/Application.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/LayoutConstraint.h"
#include "os/ui/MoviePlayerController.h"
#include "os/ui/NavigationBar.h"
#include "os/ui/NavigationController.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"

namespace {

constexpr const char* kEmbedSegue = "MediaPagesEmbedSegue";

bool isPortrait(os::InterfaceOrientation o) {
    return o == os::InterfaceOrientation::Portrait || o == os::InterfaceOrientation::PortraitUpsideDown;
}
// Not written as the negation of isPortrait: a value outside the four named ones answers false to
// both.
bool isLandscape(os::InterfaceOrientation o) {
    return o == os::InterfaceOrientation::LandscapeLeft || o == os::InterfaceOrientation::LandscapeRight;
}

// What a tracking event reads of the listing whose photos are shown.
class TrackedListing : public ZCTrackedInventory {
public:
    // The values are taken at construction, so the event does not hold on to the listing itself.
    // Listing type 0 counts as new.
    explicit TrackedListing(const ZVVehicleInventory& l)
        : make_(l.make), model_(l.model), year_(l.year), submodel_(l.submodel), modelLinkCode_(l.modelLinkCode),
          inventoryId_(l.inventoryId), isNew_(l.type() == 0) {
        if (l.submodelId) submodelId_ = std::to_string(*l.submodelId);
        // A listing without a dealer, or whose dealer has no id, leaves dealerId_ at its default.
        if (auto d = l.dealer(); d && d->dealerId()) dealerId_ = d->dealerId()->text();
    }
    Text make() const override { return make_; }
    Text model() const override { return model_; }
    Text year() const override { return year_; }
    Text submodel() const override { return submodel_; }
    Text submodelId() const override { return submodelId_; }
    bool isNew() const override { return isNew_; }
    Text modelLinkCode() const override { return modelLinkCode_; }
    Text inventoryId() const override { return inventoryId_; }
    Text dealerId() const override { return dealerId_; }

private:
    Text make_, model_, year_, submodel_, submodelId_, modelLinkCode_, inventoryId_, dealerId_;
    bool isNew_;
};

}  // namespace

ZVMediaGalleryViewController::~ZVMediaGalleryViewController() {
    // The observers were added under this same pointer, so one call drops both of them.
    os::NotificationCenter::defaultCenter()->removeObserver(static_cast<const void*>(this));
}

const os::Ref<ZCTrackingService>& ZVMediaGalleryViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

// The vehicle decides the prefix when both a vehicle and a listing are set. A new vehicle gives
// "new_model_photoflipper"; with neither set the name is plain "model_photoflipper".
std::string ZVMediaGalleryViewController::pageName() const {
    std::string prefix;
    if (vehicle_) prefix = vehicle_->publicationState() == 0 ? "new_" : "used_";
    else if (inventory_) prefix = inventory_->type() == 0 ? "new_" : "used_";
    return prefix + "model_photoflipper";
}

// The result is appended to pageName(), so a video of a used vehicle is reported as
// "used_model_photoflipper_videos". A null entry in the list also reads as a photo.
std::string ZVMediaGalleryViewController::suffixForIndex(long index) const {
    if (mediaList_.empty()) return "Empty";
    // A position outside a non-empty list reads as a photo.
    bool video = index >= 0 && index < static_cast<long>(mediaList_.size()) && mediaList_[index] &&
                 mediaList_[index]->isVideo();
    return video ? "_videos" : "_photos_all";
}

void ZVMediaGalleryViewController::viewDidLoad() {
    ViewController::viewDidLoad();
    auto orientation = currentOrientation();
    shouldLoadAds_ = isPortrait(orientation);
    adViewHeight_ = os::Device::currentDevice()->isTablet() ? kTabletAdHeight : kPhoneAdHeight;
    // The constraint is built with a height of 0, so the portrait height has to be given here,
    // before the first layout reads it. adViewHeight_ keeps the full height for later rotations
    // back to portrait.
    if (auto c = adViewHeightConstraint()) c->setConstant(isLandscape(orientation) ? 0 : adViewHeight_);
    setUpFirstPage();
    auto center = os::NotificationCenter::defaultCenter();
    // The observers hold the controller weakly. A strong reference would keep it alive for as long
    // as they are registered, and they are removed in its destructor.
    os::Weak<ZVMediaGalleryViewController> weak = self<ZVMediaGalleryViewController>();
    center->addObserver(static_cast<const void*>(this), [weak](const os::Notification& n) {
        if (auto s = weak.lock()) s->playbackStateChanged(n);
    }, os::kMoviePlayerPlaybackStateDidChangeNotification);
    center->addObserver(static_cast<const void*>(this), [weak](const os::Notification&) {
        if (auto s = weak.lock()) s->stopPlayback();
    }, os::kMoviePlayerPlaybackDidFinishNotification);
}

// Makes a new page for the index on each call. Null for an index outside the list is what ends the
// swiping at both ends, since the data source methods pass index + 1 and index - 1 without
// checking them.
os::Ref<ZVMediaViewController> ZVMediaGalleryViewController::pageAt(long index) {
    if (index < 0 || index >= static_cast<long>(mediaList_.size())) return nullptr;
    auto board = storyboard();
    auto page = board ? std::dynamic_pointer_cast<ZVMediaViewController>(
                            board->instantiateViewControllerWithIdentifier(mediaViewControllerIdentifier()))
                      : nullptr;
    if (!page) return nullptr;
    page->setMedia(mediaList_[static_cast<std::size_t>(index)]);
    page->setPageIndex(index);
    // This pointer shares ownership with the controller but points at its delegate base. The weak
    // reference a page keeps therefore expires together with the controller.
    page->setDelegate(std::shared_ptr<ZVMediaGalleryDelegate>(self<ZVMediaGalleryViewController>(),
                                                              static_cast<ZVMediaGalleryDelegate*>(this)));
    return page;
}

// Takes the zero-based index: 0 in a list of 12 reads "1 of 12".
void ZVMediaGalleryViewController::setPositionTitle(long index) {
    std::string text = std::to_string(index + 1) + " of " + std::to_string(mediaList_.size());
    navigationItem()->setTitle(text);
    setTitle(text);
    if (auto nav = navigationController()) nav->navigationBar()->setNeedsLayout();
}

void ZVMediaGalleryViewController::setUpFirstPage() {
    long i = startingIndex_;
    // With an empty list, a starting index outside it or no page controller, nothing is installed:
    // no data source, no pages and no title.
    if (i < 0 || i >= static_cast<long>(mediaList_.size()) || !pageViewController_) return;
    auto page = pageAt(i);
    if (!page) return;
    auto me = self<ZVMediaGalleryViewController>();
    // As in pageAt, these pointers share the controller's ownership count while pointing at one of
    // its bases.
    pageViewController_->setDataSource(std::shared_ptr<os::PageViewControllerDataSource>(me, this));
    pageViewController_->setDelegate(std::shared_ptr<os::PageViewControllerDelegate>(me, this));
    pageViewController_->setViewControllers({page}, os::PageViewControllerNavigationDirection::Forward, false);
    setPositionTitle(i);
    // A gallery opened on a video starts playing it at once. Swiping to a video does not come
    // through here.
    if (auto& item = mediaList_[static_cast<std::size_t>(i)]; item && item->isVideo()) playVideoWithMedia(item);
}

void ZVMediaGalleryViewController::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    os::Application::sharedApplication()->setStatusBarHidden(true, os::StatusBarAnimation::Slide);
}

void ZVMediaGalleryViewController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    trackScreen();
}

void ZVMediaGalleryViewController::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    // Undoes the hiding done in viewWillAppear, so the next screen gets its status bar back.
    os::Application::sharedApplication()->setStatusBarHidden(false, os::StatusBarAnimation::Slide);
}

void ZVMediaGalleryViewController::viewDidLayoutSubviews() {
    ViewController::viewDidLayoutSubviews();
    auto root = viewIfLoaded();
    if (!root) return;
    auto b = root->bounds();
    auto constraint = adViewHeightConstraint();
    // The constraint's constant serves as a plain number here and the frames are set by hand. In a
    // view 480 high with a constant of 50, the pages get 430 and the ad starts at y 430. With 0
    // the pages fill the view and the ad is hidden.
    double ad = constraint ? constraint->constant() : 0;
    if (auto c = container_.lock()) c->setFrame(os::Rect(0, 0, b.size.width, b.size.height - ad));
    if (auto v = adView()) {
        v->setFrame(os::Rect(0, b.size.height - ad, b.size.width, ad));
        v->setHidden(ad <= 0);
    }
}

os::Ref<os::ViewController> ZVMediaGalleryViewController::pageViewControllerViewControllerAfter(os::PageViewController&,
                                                                                              os::ViewController& page) {
    // A page of another type has no index to count from, so it has no neighbour.
    auto media = dynamic_cast<ZVMediaViewController*>(&page);
    return media ? pageAt(media->pageIndex() + 1) : nullptr;
}

os::Ref<os::ViewController> ZVMediaGalleryViewController::pageViewControllerViewControllerBefore(os::PageViewController&,
                                                                                               os::ViewController& page) {
    auto media = dynamic_cast<ZVMediaViewController*>(&page);
    return media ? pageAt(media->pageIndex() - 1) : nullptr;
}

void ZVMediaGalleryViewController::pageViewControllerDidFinishAnimating(
    os::PageViewController& pager, bool, const std::vector<os::Ref<os::ViewController>>&, bool completed) {
    // Calling front() on an empty list would be undefined, so this test has to come first.
    if (pager.viewControllers().empty()) return;
    auto page = std::dynamic_pointer_cast<ZVMediaViewController>(pager.viewControllers().front());
    // A swipe that was let go and fell back arrives with completed false; the old page still
    // shows, so the title must stay.
    if (!page || !completed) return;
    setPositionTitle(page->pageIndex());
    // The swipe is announced in portrait alone, the orientation in which ads may load.
    if (isPortrait(currentOrientation()))
        os::NotificationCenter::defaultCenter()->post(kSwipeNotification, self<ZVMediaGalleryViewController>());
}

std::optional<bool> ZVMediaGalleryViewController::adViewShouldLoadWithParams(ZCAdView&, const os::Dictionary&) {
    // Set from the orientation in viewDidLoad and again before each rotation, so the ad view is
    // refused a load in landscape.
    return shouldLoadAds_;
}

void ZVMediaGalleryViewController::toggleUserInterface() {
    userInterfaceHidden_ = !userInterfaceHidden_;
    if (auto nav = navigationController()) nav->setNavigationBarHidden(!nav->isNavigationBarHidden(), true);
}

void ZVMediaGalleryViewController::playVideoWithMedia(const os::Ref<ZVVehicleMedia>& media) {
    auto url = media ? media->videoURL() : nullptr;
    // An item whose video address cannot be formed starts no player.
    if (!url) return;
    // Held in a member so that the player outlives this call and the playback handlers can reach
    // its view.
    moviePlayerController_ = os::make<os::MoviePlayerController>(url);
    moviePlayerController_->setFullscreen(true);
    moviePlayerController_->prepareToPlay();
    auto playerView = moviePlayerController_->view();
    auto root = view();
    playerView->setFrame(root->frame());
    // Flexible width and height let the player follow the root view when it changes size.
    playerView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    root->addSubview(playerView);
    moviePlayerController_->play();
}

void ZVMediaGalleryViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    // The page controller is recognised by its type, not by the segue's identifier. It is kept
    // here for setUpFirstPage.
    if (auto pager = std::dynamic_pointer_cast<os::PageViewController>(segue.destinationViewController()))
        pageViewController_ = pager;
}

void ZVMediaGalleryViewController::playbackStateChanged(const os::Notification&) {
    // The observer is not tied to one player, so a notification can come before this gallery has
    // made its own. The state is then read from the gallery's player, not from the notification.
    if (!moviePlayerController_) return;
    // Other states, such as paused, leave the player's view in place.
    if (moviePlayerController_->playbackState() == os::MoviePlaybackState::Stopped)
        moviePlayerController_->view()->removeFromSuperview();
}

void ZVMediaGalleryViewController::close() { dismissViewControllerAnimated(true); }

// Takes the video off the screen when playback finishes, without looking at the player's state.
// The player object itself is kept until another video replaces it.
void ZVMediaGalleryViewController::stopPlayback() {
    if (moviePlayerController_) moviePlayerController_->view()->removeFromSuperview();
}

// Describes the item the gallery was opened on, since it uses startingIndex_, and is sent each
// time the screen appears. The listing is copied into an adapter for the event, or left null when
// there is none.
void ZVMediaGalleryViewController::trackScreen() {
    auto event = ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(pageName() + suffixForIndex(startingIndex_)), ZCTrackingName("page_enter"),
        ZVTrackedVehicleAdapter::wrap(vehicle_), inventory_ ? std::make_shared<TrackedListing>(*inventory_) : nullptr,
        std::nullopt);
    trackingService()->trackEvent(event);
}

// Uses the index it is given, where trackScreen uses the starting one. A photo of a new vehicle is
// sent as "new_model_photoflipper_photos_all" with the event "swipe".
void ZVMediaGalleryViewController::trackSwipeWithPageIndex(long index) {
    auto event = ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(pageName() + suffixForIndex(index)), ZCTrackingName("swipe"),
        ZVTrackedVehicleAdapter::wrap(vehicle_), inventory_ ? std::make_shared<TrackedListing>(*inventory_) : nullptr,
        os::Dictionary{{"pageload", os::Value(1)}});
    trackingService()->setTid("vehiclePhoto");
    trackingService()->trackEvent(event);
}

void ZVMediaGalleryViewController::willRotateToInterfaceOrientation(os::InterfaceOrientation o, double duration) {
    ViewController::willRotateToInterfaceOrientation(o, duration);
    // Runs before the rotation, so it goes by the orientation passed in and not by the current
    // one.
    shouldLoadAds_ = isPortrait(o);
    if (auto c = adViewHeightConstraint()) c->setConstant(shouldLoadAds_ ? adViewHeight_ : 0);
    // The new constant takes effect in viewDidLayoutSubviews, so a layout is requested.
    // viewIfLoaded avoids creating the view just for this.
    if (auto root = viewIfLoaded()) root->setNeedsLayout();
}

void ZVMediaGalleryViewController::buildView() {
    auto bounds = os::Device::currentDevice()->screenBounds();
    double W = bounds.size.width, H = bounds.size.height;
    auto root = makeRootView(os::Rect(0, 0, W, H));
    root->setBackgroundColor(os::Color::black());
    setView(root);
    auto me = self<ZVMediaGalleryViewController>();

    auto container = os::make<os::View>(root->bounds());
    container->setAccessibilityLabel("Media Pages");
    root->addSubview(container);
    // The root view owns the container and this member is weak, so it has to be added to the root
    // before the local reference goes away.
    container_ = container;

    // Starts with no height at the bottom edge; viewDidLoad sets the constraint and the first
    // layout places it.
    auto ad = os::make<ZCAdView>(os::Rect(0, H, W, 0));
    ad->setAccessibilityLabel("Media Gallery Ad");
    root->addSubview(ad);
    ad->setViewController(me);
    ad->setDelegate(std::shared_ptr<ZCAdViewDelegate>(me, static_cast<ZCAdViewDelegate*>(this)));
    auto height = os::LayoutConstraint::constraintWithItem(ad, os::LayoutAttribute::Height, os::LayoutRelation::Equal,
                                                           nullptr, os::LayoutAttribute::NotAnAttribute, 1, 0);
    ad->addConstraint(height);
    // Called by hand because no nib loads this view. The controller, delegate and height
    // constraint are set first, so they are in place when it wakes.
    ad->awakeFromNib();
    adView_ = ad;
    adViewHeightConstraint_ = height;

    // The controller holds the navigation item, which holds the button and its action. A strong
    // reference in the action would close that circle and keep the controller from being freed.
    os::Weak<ZVMediaGalleryViewController> weak = me;
    auto closeItem = os::make<os::BarButtonItem>(std::string("Close"), os::BarButtonItemStyle::Done, [weak](os::BarButtonItem&) {
        if (auto s = weak.lock()) s->close();
    });
    navigationItem()->setLeftBarButtonItem(closeItem);
}

void ZVMediaGalleryViewController::registerScene(const std::string& storyboard) {
    os::SceneDefinition scene;
    scene.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVMediaGalleryViewController>(); };
    // The cast relies on the factory above, which makes exactly this type.
    scene.view = [](os::ViewController& c) { static_cast<ZVMediaGalleryViewController&>(c).buildView(); };
    scene.segues.push_back({.identifier = kEmbedSegue,
                            .kind = os::SegueKind::Embed,
                            .makeDestination = [] { return os::Ref<os::ViewController>(os::make<os::PageViewController>()); },
                            .container = [](os::ViewController& source) -> os::Ref<os::View> {
                                // The container exists once buildView has run; before that this
                                // gives null.
                                return static_cast<ZVMediaGalleryViewController&>(source).container_.lock();
                            }});
    os::Storyboard::registerScene(storyboard, kSceneIdentifier, std::move(scene));
}
