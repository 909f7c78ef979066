/*
 * Turns page views, swipes and size changes into ad requests on one wrapped banner. A page view
 * stores its parameters; the other two triggers reuse them, and each trigger passes the same
 * permission check before the ad unit path and the targeting extras are built. Waking the view
 * creates the banner and starts the observation, so until then a reload ends without a request.
 * Results come back through the kit's callbacks, which show or hide this view and are passed on to
 * a weakly held delegate.
 */
#include "app/shell/ads/ZCAdView.h"

#include "app/core/DictionaryNilSafe.h"
#include "app/core/ZCLocked.h"
#include "app/core/ZCSessionManager.h"
#include "app/core/ZCTextUtil.h"
#include "app/shell/abtests/ABTestConstants.h"
#include "app/shell/ScreenSupport.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellLocation.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ViewController.h"

namespace {

// A text value of the page view; a value of another kind reads as absent.
std::optional<std::string> text(const std::optional<os::Dictionary>& params, std::string_view key) {
    if (!params) return std::nullopt;
    const os::Value* v = params->find(key);
    if (!v || !v->text()) return std::nullopt;
    return *v->text();
}

// Missing and null both read as absent. Unlike text(), it keeps a value of another kind, so a
// numeric year passes through unchanged.
std::optional<os::Value> value(const std::optional<os::Dictionary>& params, std::string_view key) {
    if (!params) return std::nullopt;
    const os::Value* v = params->find(key);
    if (!v || v->isNull()) return std::nullopt;
    return *v;
}

}  // namespace

ZCAdView::~ZCAdView() {
    os::NotificationCenter::defaultCenter()->removeObserver(this);
    std::lock_guard lock(bannerMutex_);
    if (internalAdView_) {
        // Both delegates are cleared first, so a banner that something else still holds cannot
        // call back into a destroyed view.
        internalAdView_->setDelegate(nullptr);
        internalAdView_->setAdSizeDelegate(nullptr);
        internalAdView_->removeFromSuperview();
        internalAdView_ = nullptr;
    }
}

os::Ref<ZCAdView> ZCAdView::addStrip(os::View& root, const os::Rect& frame,
                                     const os::Ref<os::ViewController>& controller,
                                     const std::string& accessibilityLabel,
                                     const std::shared_ptr<ZCAdViewDelegate>& delegate) {
    auto ad = os::make<ZCAdView>(frame);
    ad->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    if (!accessibilityLabel.empty()) ad->setAccessibilityLabel(accessibilityLabel);
    root.addSubview(ad);
    ad->setViewController(controller);
    if (delegate) ad->setDelegate(delegate);
    // Comes last because waking builds the banner from the frame and the controller set above. The
    // delegate is held weakly, so the caller has to keep it alive.
    ad->awakeFromNib();
    return ad;
}

void ZCAdView::setViewController(const os::Ref<os::ViewController>& c) {
    viewController_ = c;
    // Before waking there is no banner to update; awakeFromNib then picks up the stored controller
    // itself.
    if (auto banner = internalAdView()) banner->setRootViewController(c);
}

// Returns a reference of its own, so the banner stays alive for the caller even if the field is
// cleared afterwards.
os::Ref<os::kit::BannerView> ZCAdView::internalAdView() const { return zclocked::read(bannerMutex_, internalAdView_); }

void ZCAdView::awakeFromNib() {
    os::View::awakeFromNib();
    // A second wake would register both observers again and stack another banner on the first.
    if (awake_) return;
    awake_ = true;
    // The observers capture a weak reference, so the notification centre does not keep the view
    // alive.
    os::Weak<ZCAdView> weak = self<ZCAdView>();
    auto center = os::NotificationCenter::defaultCenter();
    center->addObserver(
        this,
        [weak](const os::Notification& n) {
            if (auto self = weak.lock()) self->pageViewed(n);
        },
        ZCSessionManager::ZCSessionTrackerNotification());
    center->addObserver(
        this,
        [weak](const os::Notification& n) {
            if (auto self = weak.lock()) self->userSwiped(n);
        },
        kSwipeNotification);
    // Records the starting size so that a first layout at the same size does not count as a
    // change.
    layoutWidth_ = bounds().size.width;
    layoutHeight_ = bounds().size.height;
    auto banner = os::make<os::kit::BannerView>(bounds());
    banner->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    banner->setValidAdSizes(os::kit::AdSize::standardSizes());
    banner->setRootViewController(viewController());
    banner->setDelegate(std::static_pointer_cast<os::kit::BannerViewDelegate>(std::static_pointer_cast<ZCAdView>(shared_from_this())));
    banner->setAdSizeDelegate(std::static_pointer_cast<os::kit::AdSizeDelegate>(std::static_pointer_cast<ZCAdView>(shared_from_this())));
    addSubview(banner);
    // The banner is published only once it is fully set up, so a reader gets either nothing or a
    // configured banner.
    std::lock_guard lock(bannerMutex_);
    internalAdView_ = banner;
}

void ZCAdView::layoutSubviews() {
    os::View::layoutSubviews();
    auto size = bounds().size;
    // Layout passes at an unchanged size stop here and request nothing. A turn from 768x90 to
    // 1024x90 goes on to reload, and the ad name changes from "vbanner" to "hbanner".
    if (size.width == layoutWidth_ && size.height == layoutHeight_) return;
    layoutWidth_ = size.width;
    layoutHeight_ = size.height;
    reloadAds();
}

void ZCAdView::pageViewed(const os::Notification& notification) {
    // A view outside a window ignores the page view altogether, so it also keeps the parameters of
    // the last one it saw.
    if (!window()) return;
    pageLoadParams_ = notification.userInfo;
    reloadAds();
}

// Asks for a fresh ad with the last page view's parameters; before any page view the permission
// check refuses.
void ZCAdView::userSwiped(const os::Notification&) {
    if (!window()) return;
    reloadAds();
}

// Decides from the stored page parameters, not from the argument. Every refusal leaves the current
// banner as it is, since only the load is skipped.
bool ZCAdView::isAdAllowedWithParams(const os::Dictionary&) {
    // The recipe is looked up only while the session count is 2 or less; from the third session on
    // this test no longer blocks ads.
    if (ZCSessionManager::sharedInstance()->sessionCount() <= 2 &&
        ZCABTestingService::sharedInstance()->abTestRecipe(ABTestConstants::CampaignAdFree, ABTestConstants::AdFreeRecipeAdFree))
        return false;
    if (!pageLoadParams_) return false;
    if (auto d = delegate())
        if (d->adViewShouldLoadWithParams(*this, *pageLoadParams_) == false) return false;
    auto controller = viewController();
    // Without a controller the checks for being in front are skipped and the load is allowed. A
    // controller outside a navigation stack passes the first of them.
    if (controller) {
        if (auto nav = controller->navigationController(); nav && nav->topViewController() &&
                                                           nav->topViewController() != controller)
            return false;
        if (controller->presentedViewController()) return false;
        // Asks whether the view is loaded first, so that this check does not itself cause the view
        // to be created.
        if (controller->isViewLoaded() && controller->view()->isHidden()) return false;
    }
    return true;
}

void ZCAdView::reloadAds() {
    // The fallback dictionary only satisfies the call. Without stored parameters the check returns
    // false, which is what makes the dereference on the following line valid.
    if (!isAdAllowedWithParams(pageLoadParams_.value_or(os::Dictionary{}))) return;
    zvshell::logVerbose("Loading ads with params " + os::Value(*pageLoadParams_).description());
    auto make = text(pageLoadParams_, "zvwmk");
    // Remembered across page views, because a page may name a model without its make.
    if (make) lastMake_ = make;

    std::string publisher = zvshell::textSetting(kPublisherCodeSetting).value_or("");
    auto usein = text(pageLoadParams_, "zvwusein");
    // A substring match that respects case: "new,used" counts as used, "Used" does not.
    bool used = usein && usein->find("used") != std::string::npos;
    std::string unit;
    // A model takes precedence over a make, and a page with neither gets the landing unit. With
    // publisher code 77, a new vehicle's model page gives "/77/app.new.mdl/" plus the make's slug;
    // the model itself travels in the request's extras.
    if (text(pageLoadParams_, "zvwmdl")) {
        auto slugSource = make ? make : lastMake_;
        std::string slug = ZCTextUtil::legacyNiceName(slugSource).value_or("");
        unit = "/" + publisher + "/" + (used ? "app.used.mdl" : "app.new.mdl") + "/" + slug;
    } else if (make) {
        unit = "/" + publisher + "/" + (used ? "app.used.mdl" : "app.new.make") + "/" +
               ZCTextUtil::legacyNiceName(make).value_or("");
    } else {
        unit = "/" + publisher + "/app.landing";
    }
    auto banner = internalAdView();
    if (!banner) return;
    // The unit is set before the request is built because buildAdRequest logs the banner's unit,
    // and before loading so that the ad is fetched for this page.
    banner->setAdUnitID(unit);
    zvshell::logVerbose("Ad tag is " + unit);
    // Stored before the load starts, so the failure callback can log the request it belongs to.
    lastRequest_ = buildAdRequest();
    banner->loadRequest(lastRequest_);
}

os::Ref<os::kit::AdRequest> ZCAdView::buildAdRequest() {
    auto request = os::kit::AdRequest::request();
    os::Dictionary extras;
    // Model and submodel must be text and are turned into slugs; the entries read with value()
    // keep their own kind. Some keys change on the way: "zvwmdl" becomes "mdl" and "ts" becomes
    // "timestamp".
    setObjectNilSafeForKey(extras, ZCTextUtil::legacyNiceName(text(pageLoadParams_, "zvwmdl")), "mdl");
    setObjectNilSafeForKey(extras, ZCTextUtil::legacyNiceName(text(pageLoadParams_, "submodel")), "sub");
    setObjectNilSafeForKey(extras, value(pageLoadParams_, "year"), "year");
    setObjectNilSafeForKey(extras, value(pageLoadParams_, "zvwpg"), "zvwpg");
    setObjectNilSafeForKey(extras, value(pageLoadParams_, "zvwcat"), "zvwcat");
    setObjectNilSafeForKey(extras, value(pageLoadParams_, "ts"), "timestamp");
    setObjectNilSafeForKey(extras, value(pageLoadParams_, "zvwzvck"), "zvwzvck");
    setObjectNilSafeForKey(extras, value(pageLoadParams_, "zvwck"), "zvwck");
    bool phone = os::Device::currentDevice()->userInterfaceIdiom() == os::UserInterfaceIdiom::Phone;
    // Any idiom other than phone is reported as "ipad".
    extras.set("device", os::Value(std::string(phone ? "iphone" : "ipad")));
    setObjectNilSafeForKey(extras, value(pageLoadParams_, "scale"), "scale");
    auto user = zvshell::currentUserLocation();
    setObjectNilSafeForKey(extras, user.dma, "dma");
    setObjectNilSafeForKey(extras, user.stateCode, "st");
    setObjectNilSafeForKey(extras, user.zipCode, "zip");
    auto diagnostic = getAdDiagnosticData();
    if (const os::Value* name = diagnostic.find("adname")) extras.set("adname", *name);
    request->setExtras(extras);
    auto banner = internalAdView();
    zvshell::logVerbose("Loading ad unit " + (banner ? banner->adUnitID() : std::string()) + " for pageload with params " +
                        os::Value(extras).description());
    return request;
}

// Names the ad slot by exact match on the size last recorded by waking or layout: 320x50 and
// 300x50 both give "appbanner", while 320x51 matches nothing. The "adname" key is present in
// either case.
os::Dictionary ZCAdView::getAdDiagnosticData() const {
    std::string name;
    if (layoutHeight_ == 50 && (layoutWidth_ == 320 || layoutWidth_ == 300)) name = "appbanner";
    else if (layoutHeight_ == 90 && layoutWidth_ == 768) name = "vbanner";
    else if (layoutHeight_ == 90 && layoutWidth_ == 1024) name = "hbanner";
    else if (layoutHeight_ == 45 && layoutWidth_ == 512) name = "pfbanner";
    return os::Dictionary{{"adname", name}};
}

void ZCAdView::adViewDidReceiveAd(os::kit::BannerView&) {
    // Undoes the hiding from an earlier failure. A hidden view still has its window, so later page
    // views keep requesting ads and one success brings it back.
    setHidden(false);
    if (auto d = delegate()) d->adViewDidReceiveAd(*this);
}

void ZCAdView::adViewDidFailToReceiveAdWithError(os::kit::BannerView& banner, const os::Error& error) {
    zvshell::logErrorSynchronously("adView:didFailToReceiveAdWithError:[" + error.localizedDescription() + "] adUnitId:[" +
                                   banner.adUnitID() + "] lastRequest [" +
                                   (lastRequest_ ? lastRequest_->description() : std::string("(null)")) + "]");
    if (auto d = delegate()) d->adViewDidFailToReceiveAdWithError(*this, error);
    // Done after the delegate call, so the view ends up hidden whatever visibility the delegate
    // gave it.
    setHidden(true);
}

// This and the next three callbacks pass the event on with this view in place of the kit's banner,
// so the delegate never handles the inner view.
void ZCAdView::adViewWillPresentScreen(os::kit::BannerView&) {
    if (auto d = delegate()) d->adViewWillPresentScreen(*this);
}
void ZCAdView::adViewWillDismissScreen(os::kit::BannerView&) {
    if (auto d = delegate()) d->adViewWillDismissScreen(*this);
}
void ZCAdView::adViewDidDismissScreen(os::kit::BannerView&) {
    if (auto d = delegate()) d->adViewDidDismissScreen(*this);
}
void ZCAdView::adViewWillLeaveApplication(os::kit::BannerView&) {
    if (auto d = delegate()) d->adViewWillLeaveApplication(*this);
}

void ZCAdView::adViewWillChangeAdSizeTo(os::kit::BannerView& banner, os::kit::AdSize size) {
    // The banner may not have a size yet, in which case the old one is logged as "(null)". The
    // change is only logged; this view's own frame is untouched.
    std::string from = banner.adSize() ? banner.adSize()->description() : std::string("(null)");
    zvshell::logInfo("Changing adsize from " + from + " to " + size.description());
}
