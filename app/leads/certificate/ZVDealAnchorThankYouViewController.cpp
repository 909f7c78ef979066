/*
 * Shows a certificate page in a web view above a bar with two buttons, reports each appearance to
 * tracking and lets the shopper share the page's address. The address and the listing are handed
 * in through setters, and the address must be there before the view loads, as it is requested once
 * in viewDidLoad. A share goes from the tap to a background queue for the short link, back to the
 * main queue for the sheet, and ends in the sheet's completion handler. sharing_ spans that whole
 * path and is touched on the screen's side only.
 */
#include "app/leads/certificate/ZVDealAnchorThankYouViewController.h"

#include "app/core/ZCBitlyShortener.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/listings/ZVListingTrackedInventory.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/views/ZCDropBanner.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/gfx/Font.h"
#include "os/net/URL.h"
#include "os/net/URLRequest.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/Bundle.h"
#include "os/ui/ActivityViewController.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Storyboard.h"
#include "os/ui/WebView.h"

namespace {

// Turns an absent listing field into an empty text, so the share text and the log attributes can
// be put together without checking each field.
std::string text(const std::optional<std::string>& t) { return t.value_or(""); }

}  // namespace

void ZVDealAnchorThankYouViewController::registerScene() {
    os::SceneDefinition scene;
    // The scene yields the navigation controller, not this screen; a caller that wants to set the
    // address or the listing has to reach its root first.
    scene.controller = [] {
        return os::make<os::NavigationController>(os::make<ZVDealAnchorThankYouViewController>());
    };
    os::Storyboard::registerScene(kStoryboard, kSceneIdentifier, std::move(scene));
}

ZVDealAnchorThankYouViewController::ZVDealAnchorThankYouViewController()
    : inventory_(ZVVehicleInventory::vehicleInventory()) {}

// A null listing is replaced with a fresh one from the factory, because the share code
// dereferences inventory_ without a check.
void ZVDealAnchorThankYouViewController::setInventory(os::Ref<ZVVehicleInventory> v) {
    inventory_ = v ? std::move(v) : ZVVehicleInventory::vehicleInventory();
}

void ZVDealAnchorThankYouViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto root = view();
    root->setBackgroundColor(os::Color::white());
    double W = root->bounds().size.width, H = root->bounds().size.height;
    constexpr double kBar = 52;
    // The page gets everything above the bar: 568 - 52 = 516 points on a root 568 high. The masks
    // let the page stretch while the bar keeps its height at the bottom.
    auto web = os::make<os::WebView>(os::Rect(0, 0, W, H - kBar));
    web->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    root->addSubview(web);
    auto bar = os::make<os::View>(os::Rect(0, H - kBar, W, kBar));
    bar->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin);
    bar->setBackgroundColor(os::Color::fromRGB255(247, 247, 247));
    auto makeButton = [&](const std::string& title, double x) {
        // On a width of 320 each button is 320 / 2 - 16 = 144 wide: Done spans 8 to 152 and Share
        // 168 to 312, which leaves 8 points at the sides and 16 between them. Vertically 6 + 40 +
        // 6 fills the 52 of the bar.
        auto b = os::make<os::Button>(os::Rect(x, 6, W / 2 - 16, 40));
        b->setTitleForState(title, os::ControlStateNormal);
        b->setTitleColorForState(os::Color::withRGBA(1.0, 0.4, 0.2, 1.0), os::ControlStateNormal);
        b->titleLabel()->setFont(os::Font::boldSystemFont(16));
        bar->addSubview(b);
        return b;
    };
    auto done = makeButton("Done", 8);
    auto share = makeButton("Share", W / 2 + 8);
    // The flexible left margin keeps Share at its distance from the right edge when the bar
    // widens.
    share->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    root->addSubview(bar);
    setWebView(web);
    shareButton_ = share;
    // Both buttons belong to this screen's view tree, so their actions hold it weakly to avoid a
    // cycle.
    os::Weak<ZVDealAnchorThankYouViewController> weak = self<ZVDealAnchorThankYouViewController>();
    done->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->doneButtonTapped(); },
        os::ControlEventTouchUpInside);
    share->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->shareButtonTapped(); },
        os::ControlEventTouchUpInside);

    navigationItem()->setHidesBackButton(true, false);
    // An address that does not parse as a URL leaves the web view empty, and setting a new address
    // after this point does not reload the page.
    if (auto url = os::URL::URLWithString(dealAnchorCertificateURL_)) web->loadRequest(os::URLRequest(url));
}

void ZVDealAnchorThankYouViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    trackScreen();
}

void ZVDealAnchorThankYouViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    if (shouldShowSaveAlert_) showSaveAlert();
}

// Called from viewWillAppear, so the page-enter event counts appearances, not loads. The banner
// code goes along even when none was set.
void ZVDealAnchorThankYouViewController::trackScreen() {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        kPageName, kEventTypePageEnter, nullptr, ZVListingTrackedInventory::from(inventory_),
        os::Dictionary{{"banner_code", os::Value(bannerCode_)}}));
}

void ZVDealAnchorThankYouViewController::showSaveAlert() {
    auto root = view();
    // The escape at the end of the text is the raised service mark sign.
    ZCDropBanner::show(*root, root->bounds().size.width, "Saved to Yard Mate\u2120", 0.2);
}

void ZVDealAnchorThankYouViewController::doneButtonTapped() { dismissViewControllerAnimated(true); }

void ZVDealAnchorThankYouViewController::shareButtonTapped() {
    // Shortening takes time, and without this check a second tap in the meantime would open a
    // second sheet.
    if (sharing_) return;
    sharing_ = true;
    std::string shareText = "Special offer for " + text(inventory_->year) + " " + text(inventory_->make) + " " +
                            text(inventory_->model) + "\n";
    // The address is copied here, and the share text above is built here, so that the background
    // block does not read the screen's members from another thread. The weak reference is locked
    // only once back on the main queue.
    std::string longURL = dealAnchorCertificateURL_;
    os::Weak<ZVDealAnchorThankYouViewController> weak = self<ZVDealAnchorThankYouViewController>();
    // The shortener waits for its reply: it runs off the main thread, and the sheet opens after.
    os::DispatchQueue::global()->async([weak, shareText, longURL] {
        std::string link = ZCBitlyShortener::sharedInstance()->shortenURL(longURL);
        os::DispatchQueue::main()->async([weak, shareText, link] {
            if (auto screen = weak.lock()) screen->presentShareSheet(shareText, link);
        });
    });
}

// Opens the sheet and reports the tap at once, whether or not the shopper goes on to share. Only a
// completed share is logged, from the completion handler.
void ZVDealAnchorThankYouViewController::presentShareSheet(const std::string& shareText, const std::string& link) {
    auto sheet = os::make<os::ActivityViewController>(std::vector<std::string>{shareText, link});
    os::Weak<ZVDealAnchorThankYouViewController> weak = self<ZVDealAnchorThankYouViewController>();
    auto inventory = inventory_;
    sheet->setCompletionHandler([weak](std::optional<std::string> activityType, bool completed) {
        auto screen = weak.lock();
        // Cleared before the check for completion, so that a cancelled sheet makes Share usable
        // again too.
        if (screen) screen->sharing_ = false;
        if (!completed) return;
        os::Dictionary attributes;
        // If the screen has gone by now the share is still logged, with no attributes.
        if (screen) {
            const auto& l = *screen->inventory_;
            attributes = os::Dictionary{{"Make", os::Value(text(l.make))},
                                        {"Model", os::Value(text(l.model))},
                                        {"Year", os::Value(text(l.year))},
                                        {"Submodel", os::Value(text(l.submodel))},
                                        {"isNew", os::Value(std::string(l.isNew() ? "yes" : "no"))}};
        }
        std::optional<std::string> contentId;
        // A setting that is missing or is not a text leaves the content id unset, and the share is
        // logged without it.
        if (auto v = os::Bundle::mainBundle()->objectForInfoDictionaryKey(kShareContentIdSetting); v && v->text())
            contentId = *v->text();
        os::kit::CrashReporter::sharedInstance()->logShare(activityType, std::string("DealAnchor Share"), activityType,
                                                          contentId, attributes);
    });
    presentViewController(sheet, true);
    os::Dictionary extra{{"name", os::Value(std::string("deal_anchor_share_button"))}};
    auto dealer = inventory->dealer();
    // The dealer id is added only when the listing has a dealer and the dealer has an id;
    // otherwise the event carries the button name alone.
    if (dealer && dealer->dealerId()) extra.set("dealer_id", os::Value(dealer->dealerId()->text()));
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        kPageName, kEventTypeUserSelection, nullptr, ZVListingTrackedInventory::from(inventory), extra));
}
