/*
 * Lays out a launch image with a banner below it and reports a page-enter event on each
 * appearance. On the iPad the image follows the orientation: it is requested when the view loads
 * and again whenever a rotation is asked about. Each request goes through showLaunchImage, which
 * looks the image up in the background and uses a counter to drop outdated results.
 */
#include "app/shell/roots/ZVSplashscreenController.h"

#include "app/core/ZCUtil.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "os/ui/Application.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Image.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ImageView.h"
#include "os/ui/View.h"

namespace {

os::InterfaceOrientation fromStatusBar(os::StatusBarOrientation o) {
    switch (o) {
        case os::StatusBarOrientation::PortraitUpsideDown: return os::InterfaceOrientation::PortraitUpsideDown;
        case os::StatusBarOrientation::LandscapeLeft: return os::InterfaceOrientation::LandscapeLeft;
        case os::StatusBarOrientation::LandscapeRight: return os::InterfaceOrientation::LandscapeRight;
        // Portrait, like a value not listed, leaves the switch for the return below.
        case os::StatusBarOrientation::Portrait: break;
    }
    return os::InterfaceOrientation::Portrait;
}

}  // namespace

std::string ZVSplashscreenController::imageNameForOrientation(os::InterfaceOrientation orientation) {
    bool landscape = orientation == os::InterfaceOrientation::LandscapeLeft ||
                     orientation == os::InterfaceOrientation::LandscapeRight;
    return landscape ? "Default-Landscape" : "Default-Portrait";
}

void ZVSplashscreenController::loadView() {
    os::ViewController::loadView();
    // The interface file's layout: the launch image fills the screen.
    if (!splashImageView()) {
        auto root = view();
        ownedImageView_ = os::make<os::ImageView>(root->bounds());
        root->addSubview(ownedImageView_);
        // The member behind splashImageView() is weak, while ownedImageView_ keeps the view alive.
        // An image view set beforehand is left in place.
        splashImageView_ = ownedImageView_;
    }
    // The banner along the bottom, loaded by the splash screen's own page view.
    if (!adView()) {
        auto root = view();
        double height = ZCUtil::isiPad() ? 90 : 50;
        auto bounds = root->bounds();
        // Sits on the bottom edge: with a height of 568 and a 50-point banner, y is 518. The
        // flexible top margin keeps it there when the view is resized.
        auto ad = os::make<ZCAdView>(os::Rect(0, bounds.size.height - height, bounds.size.width, height));
        ad->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
        root->addSubview(ad);
        ad->setViewController(self<ZVSplashscreenController>());
        // Called by hand because the banner is built in code, and after setViewController so that
        // the controller is already set when it runs.
        ad->awakeFromNib();
        adView_ = ad;
    }
}

void ZVSplashscreenController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    // On other devices no image is requested here, which leaves the choice to the subclass.
    if (ZCUtil::isiPad()) setImageForOrientation(fromStatusBar(os::Application::sharedApplication()->statusBarOrientation()));
}

void ZVSplashscreenController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    ZCTrackingService::sharedInstance()->trackEvent(
        ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
            ZCTrackingName("splashscreen"), kEventTypePageEnter, nullptr, nullptr, std::nullopt));
}

bool ZVSplashscreenController::shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation orientation) const {
    if (!ZCUtil::isiPad()) return orientation == os::InterfaceOrientation::Portrait;
    // This query has a side effect: merely asking about an orientation requests its image. It is
    // const, hence the const helpers and the mutable counter.
    setImageForOrientation(orientation);
    return true;
}

void ZVSplashscreenController::setImageForOrientation(os::InterfaceOrientation orientation) const {
    showLaunchImage([name = imageNameForOrientation(orientation)] { return os::ImageRegistry::imageNamed(name); });
}

void ZVSplashscreenController::showLaunchImage(std::function<os::Ref<os::Image>()> find) const {
    if (!splashImageView()) return;
    // Numbers the request so that a slow lookup cannot overwrite a newer one. If portrait is
    // request 1 and landscape request 2, a late portrait result finds 1 != 2 and is dropped.
    const std::uint64_t request = ++launchImageRequest_;
    // shared_from_this needs a controller already held by a shared pointer, so this cannot run
    // from a constructor. The weak reference lets the controller go away during a lookup.
    os::Weak<const ZVSplashscreenController> weak =
        std::static_pointer_cast<const ZVSplashscreenController>(shared_from_this());
    os::DispatchQueue::global()->async([weak, request, find = std::move(find)] {
        os::Ref<os::Image> image = find();
        os::DispatchQueue::main()->async([weak, request, image] {
            auto self = weak.lock();
            if (!self || request != self->launchImageRequest_) return;
            if (auto imageView = self->splashImageView()) imageView->setImage(image);
        });
    });
}
