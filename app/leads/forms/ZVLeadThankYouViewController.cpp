/*
 * Shows the dealer who received the lead and lets the shopper call or close the page. The scene
 * registration runs buildView, which creates the views and stores them in weak outlets;
 * viewDidLoad then fills them from inventory_, and the later events read the same listing and the
 * banner code. Both values must be set before the view loads, because the labels are filled just
 * once.
 */
#include "app/leads/forms/ZVLeadThankYouViewController.h"

#include "app/core/ZCInjected.h"
#include "app/listings/ZVListingTrackedInventory.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/gfx/Font.h"
#include "os/net/URL.h"
#include "os/ui/Application.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Storyboard.h"

void ZVLeadThankYouViewController::registerScene() {
    // The scene hands the new controller to buildView, so the outlets exist when viewDidLoad fills
    // them.
    zcscene::registerCodeScene<ZVLeadThankYouViewController>(
        "iPhone_Flexible", kSceneIdentifier,
        [](ZVLeadThankYouViewController& screen, const os::Rect&) { screen.buildView(); });
}

// Starting from an empty listing keeps inventory_ non-null, which lets the methods below call
// inventory_->dealer() without a check.
ZVLeadThankYouViewController::ZVLeadThankYouViewController() : inventory_(ZVVehicleInventory::vehicleInventory()) {}

void ZVLeadThankYouViewController::setInventory(os::Ref<ZVVehicleInventory> v) {
    // A null listing is replaced for the same reason: the pointer is dereferenced unchecked
    // elsewhere.
    inventory_ = v ? std::move(v) : ZVVehicleInventory::vehicleInventory();
}

os::Ref<ZCTrackingService> ZVLeadThankYouViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

void ZVLeadThankYouViewController::buildView() {
    // The frames are worked out for a width of 320; the flexible-width masks stretch them when the
    // screen gives the root another width.
    auto root = makeRootView(os::Rect(0, 0, 320, 504));
    setView(root);
    root->setBackgroundColor(os::Color::white());
    double W = root->bounds().size.width;
    auto title = os::make<os::Label>(os::Rect(16, 24, W - 32, 28));
    title->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    title->setText("Thank You!");
    title->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 22));
    title->setTextAlignment(os::TextAlignment::Center);
    root->addSubview(title);
    auto note = os::make<os::Label>(os::Rect(16, 58, W - 32, 40));
    note->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    note->setNumberOfLines(2);
    note->setText("Your request has been sent. The dealer will contact you shortly.");
    note->setFont(os::Font::fontWithName("HelveticaNeue", 14));
    note->setTextColor(os::Color::fromRGB255(85, 85, 85));
    note->setTextAlignment(os::TextAlignment::Center);
    root->addSubview(note);
    double y = 118;
    // Adds a centred label at y and moves y below it, so the order of the calls is the order on
    // screen. The outlets are weak, so it is the place in the root view that keeps a label alive
    // once its local reference is gone.
    auto line = [&](const char* font, double size, double height) {
        auto l = os::make<os::Label>(os::Rect(16, y, W - 32, height));
        l->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        l->setFont(os::Font::fontWithName(font, size));
        l->setTextAlignment(os::TextAlignment::Center);
        l->setLineBreakMode(os::LineBreakMode::TruncateTail);
        root->addSubview(l);
        y += height + 2;
        return l;
    };
    setDealerNameLabel(line("HelveticaNeue-Bold", 17, 22));
    setAddressLabel(line("HelveticaNeue", 15, 20));
    setCityStateLabel(line("HelveticaNeue", 15, 20));
    setDistanceLabel(line("HelveticaNeue", 13, 18));
    // The four lines move y from 118 to 142, 164, 186 and 206, which puts the button's top at 222.
    auto phone = os::make<os::Button>(os::Rect(16, y + 16, W - 32, 44));
    phone->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    phone->setBackgroundColor(os::Color::fromRGB255(0, 114, 188));
    phone->setTitleColorForState(os::Color::white(), os::ControlStateNormal);
    phone->setTitleColorForState(os::Color::withRGBA(1, 1, 1, 0.7), os::ControlStateDisabled);
    phone->titleLabel()->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 17));
    phone->layer()->setCornerRadius(5);
    phone->setClipsToBounds(true);
    root->addSubview(phone);
    setPhoneNumberButton(phone);
    // The handlers live in views the controller owns, so they hold it weakly; a strong reference
    // would form a cycle and keep the page alive.
    os::Weak<ZVLeadThankYouViewController> weak = self<ZVLeadThankYouViewController>();
    phone->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) { if (auto s = weak.lock()) s->callDealer(); },
        os::ControlEventTouchUpInside);
    navigationItem()->setRightBarButtonItem(os::make<os::BarButtonItem>(
        std::string("Close"), os::BarButtonItemStyle::Done, [weak](os::BarButtonItem&) {
            if (auto s = weak.lock()) s->close();
        }));
}

void ZVLeadThankYouViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    // The form behind has already sent its lead, so the way out offered here is Close instead of a
    // step back.
    navigationItem()->setHidesBackButton(true, false);
    setTitle(std::string("Thank You"));
    auto dealer = inventory_->dealer();
    auto text = [](const std::optional<std::string>& t) { return t.value_or(""); };
    if (auto l = dealerNameLabel()) l->setText(dealer ? text(dealer->name()) : "");
    if (auto l = addressLabel()) l->setText(dealer ? text(dealer->street()) : "");
    if (auto l = cityStateLabel()) {
        std::string city = dealer ? text(dealer->city()) : "", state = dealer ? text(dealer->stateCode()) : "";
        // The comma appears just when both parts are there: "Springfield" and "IL" give
        // "Springfield, IL", while a lone city or state stands without it.
        l->setText(!city.empty() && !state.empty() ? city + ", " + state : city + state);
    }
    if (auto b = phoneNumberButton()) {
        auto phone = dealer ? dealer->phoneNumber() : std::nullopt;
        if (phone && !phone->empty()) {
            b->setTitleForState(*phone, os::ControlStateNormal);
            b->setEnabled(true);
        } else {
            // The title is set for the normal state and the button disabled, so the text is drawn
            // in the paler disabled colour and a tap does not reach callDealer.
            b->setTitleForState("Phone Number not Available", os::ControlStateNormal);
            b->setEnabled(false);
        }
    }
    if (auto l = distanceLabel()) {
        std::string distance = dealer ? dealer->formattedDistance() : "";
        // An empty distance clears the label, so " mi away" does not stand alone.
        l->setText(distance.empty() ? "" : distance + " mi away");
    }
}

void ZVLeadThankYouViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    trackScreen();
}

void ZVLeadThankYouViewController::callDealer() {
    auto dealer = inventory_->dealer();
    auto url = dealer ? dealer->phoneNumberURL() : nullptr;
    // Without a dealer or a usable number nothing is opened and no "dial" event is sent.
    if (!url) return;
    os::Application::sharedApplication()->openURL(url->absoluteString());
    trackCallDealer();
}

void ZVLeadThankYouViewController::close() { dismissViewControllerAnimated(true); }

void ZVLeadThankYouViewController::trackScreen() {
    // The listing and banner code are read when the event is sent, so the code must have been
    // handed over before the page appears.
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        kPageName, kEventTypePageEnter, nullptr, ZVListingTrackedInventory::from(inventory_),
        os::Dictionary{{"banner_code", os::Value(bannerCode_)}}));
}

void ZVLeadThankYouViewController::trackCallDealer() {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        kPageName, kEventTypeDial, nullptr, ZVListingTrackedInventory::from(inventory_),
        os::Dictionary{}));
}
