/*
 * Runs the phone's settings table and builds its scene in code. User actions are written to the
 * shared location service, and the controls are filled back from the current location and
 * settings, both on appearance and whenever a location notification arrives. A typed ZIP code goes
 * through a length check and then an asynchronous lookup, whose outcome is handled on the main
 * queue. Callbacks hold the screen weakly and do nothing once it is gone. registerScene sets the
 * outlets and the row order on which the selection handler depends, so the two must change
 * together.
 */
#include "app/shell/settings/ZVSettingsViewController.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCZipEntryFilter.h"
#include "app/core/ZCZipMessages.h"
#include "app/shell/ScreenSupport.h"
#include "app/shell/help/ZCFeedbackManager.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/settings/ZVLogSliderService.h"
#include "app/shell/services/ZVShellLocation.h"
#include "app/widgets/bars/ZCKeyboardBar.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/screens/ZVWebViewController.h"
#include "kits/injection/ComponentFactory.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/device/LocationManager.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/OperationQueue.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationBar.h"
#include "os/ui/NavigationController.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Slider.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/Switch.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TextField.h"
#include "os/ui/Toolbar.h"

namespace {

// Indexed by row of the Legal section, so the order must match the captions in registerScene: row
// 1, "Privacy Statement", opens privacy.app.
constexpr const char* kLegalPages[] = {"visitor-agreement.app", "privacy.app", "trademark.app", "copyright.app"};
constexpr double kUntitledSectionGap = 16;

// Gives null, after logging the key, when there is no default factory, so callers test the result
// before showing the screen.
os::Ref<os::ViewController> component(const std::string& key) {
    auto factory = os::kit::ComponentFactory::defaultFactory();
    if (!factory) {
        zvshell::logError("ZVSettingsViewController: no component factory for " + key);
        return nullptr;
    }
    return factory->componentForKey<os::ViewController>(key);
}

}  // namespace

// The base URL is worked out once here, with an unset setting read as empty text; a later change
// of the setting does not reach this instance. The slider service is given the radius bounds, 10
// to 3500 miles.
ZVSettingsViewController::ZVSettingsViewController()
    : os::TableViewController(os::TableViewStyle::Grouped),
      zipCodeErrorTitle_("ZIP Code Required"),
      zipCodeErrorMessage_(zczip::kMalformedMessage),
      baseURL_(ZCNetworkConfiguration::withLocalBase(zvshell::textSetting(kAboutBaseSetting).value_or(""))),
      rangeSliderService_(os::make<ZVLogSliderService>(10, 3500)) {
    setTitle("Settings");
}

// Covers a screen destroyed without viewWillDisappear having run.
ZVSettingsViewController::~ZVSettingsViewController() { stopObserving(); }

// The returned pointer shares ownership with this screen but points at its AlertViewDelegate base,
// so no second owner is created for the same object.
std::shared_ptr<os::AlertViewDelegate> ZVSettingsViewController::alertDelegate() {
    return std::shared_ptr<os::AlertViewDelegate>(self<ZVSettingsViewController>(), static_cast<os::AlertViewDelegate*>(this));
}

void ZVSettingsViewController::viewDidLoad() {
    os::TableViewController::viewDidLoad();
    // The flag keeps a repeated load from adding a second recognizer to the bar. Without a
    // navigation controller at load time no pinch is installed and the flag stays false.
    if (auto nav = navigationController(); nav && !pinchInstalled_) {
        os::Weak<ZVSettingsViewController> weak = self<ZVSettingsViewController>();
        nav->navigationBar()->addGestureRecognizer(
            os::make<os::PinchGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>& r) {
                if (auto self = weak.lock()) self->navBarPinched(r);
            }));
        pinchInstalled_ = true;
    }
    if (auto field = zipCodeTextField()) field->setAccessibilityLabel("Change Zipcode");
    setupKeyboardAccessoryView();
}

void ZVSettingsViewController::viewWillAppear(bool animated) {
    os::TableViewController::viewWillAppear(animated);
    // Drops observers left from an earlier appearance, so that two appearances in a row do not
    // make one notification refresh the screen twice.
    stopObserving();
    os::Weak<ZVSettingsViewController> weak = self<ZVSettingsViewController>();
    auto center = os::NotificationCenter::defaultCenter();
    // A failed lookup keeps the ZIP code and city as they were; with none to show, the line says why.
    for (const char* name : {kZipUpdatedNotification, kRegionUpdatedNotification, kLookupFailedNotification}) {
        // The returned tokens are kept because stopObserving needs them to unregister. The handler
        // holds the screen weakly, so that a registration does not keep it alive.
        observers_.push_back(center->addObserverForName(name, nullptr, os::OperationQueue::mainQueue().get(),
                                                        [weak](const os::Notification&) {
                                                            if (auto self = weak.lock()) self->syncUI();
                                                        }));
    }
    // Rearms the pinch, which navBarPinched accepts once and then ignores until this line runs
    // again.
    pinched_ = false;
    syncUI();
}



void ZVSettingsViewController::viewDidAppear(bool animated) {
    os::TableViewController::viewDidAppear(animated);
    zvshell::track(trackingPageName(), kEventTypePageEnter);
}

void ZVSettingsViewController::viewWillDisappear(bool animated) {
    os::TableViewController::viewWillDisappear(animated);
    stopObserving();
}

void ZVSettingsViewController::stopObserving() { zvshell::removeObservers(observers_); }

namespace {
// Location services on, and the shopper has not refused them (or is still to be asked).
bool locationUsable() {
    auto status = os::LocationManager::authorizationStatus();
    return os::LocationManager::locationServicesEnabled() && status != os::kAuthorizationStatusDenied &&
           status != os::kAuthorizationStatusRestricted;
}
}  // namespace

// Copies the stored settings and location into the controls. The work is queued even when the
// caller is already on the main queue, so the controls still show their old content when this
// returns. Each outlet is tested, as it is a weak reference that may be empty.
void ZVSettingsViewController::syncUI() {
    os::Weak<ZVSettingsViewController> weak = self<ZVSettingsViewController>();
    os::DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto settings = zvshell::currentLocationSettings();
        auto location = zvshell::currentUserLocation();
        // The slider holds a position on the service's curve, not miles, hence the range 0 to 1.
        // The position is stored beside the radius, so nothing has to compute it back from the
        // miles.
        if (auto slider = self->searchRadiusSlider()) {
            slider->setMinimumValue(0);
            slider->setMaximumValue(1);
            slider->setValue(static_cast<float>(settings.searchRadiusScale));
        }
        if (auto label = self->searchRadiusLabel()) label->setText(std::to_string(settings.searchRadius) + " Miles");
        // On only where the device can give a position.
        if (auto toggle = self->currentLocationSwitch()) toggle->setOn(settings.useCurrentLocation && locationUsable());
        if (auto field = self->zipCodeTextField()) field->setText(location.zipCode.value_or(""));
        // The failure text needs both conditions: with a ZIP code present, the city is shown even
        // if the position lookup failed, and with neither a city nor a failure the line is blank.
        if (auto label = self->cityStateLabel())
            label->setText(!location.zipCode && location.positionLookupFailed ? kLookupFailedText
                                                                              : location.cityStateCode.value_or(""));
        if (auto label = self->versionLabel()) label->setText(zvshell::bundleVersionText());
    });
}

// Puts a "Done" bar above the keyboard, whose button confirms the ZIP code through
// dismissKeyboard. It needs the text field outlet to be set before viewDidLoad.
void ZVSettingsViewController::setupKeyboardAccessoryView() {
    auto field = zipCodeTextField();
    if (!field) return;
    os::Weak<ZVSettingsViewController> weak = self<ZVSettingsViewController>();
    field->setInputAccessoryView(ZCKeyboardBar::withDone(view()->frame().size.width, [weak] {
        if (auto self = weak.lock()) self->dismissKeyboard();
    }));
}

void ZVSettingsViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    // The pointer form of any_cast gives null instead of throwing when the sender holds another
    // type. Only an std::string matches, which is why the row handler wraps the page name in one
    // before performing the segue.
    auto page = std::any_cast<std::string>(&sender);
    if (!page) return;
    auto web = std::dynamic_pointer_cast<ZVWebViewController>(segue.destinationViewController());
    if (!web) return;
    // The page name is appended as it is, with no separator added: the base must already end in
    // whatever has to stand before "privacy.app".
    web->setUrl(baseURL_ + *page);
    web->navigationItem()->setTitle("Legal");
}

// Section and row numbers follow the table built in registerScene: 1 is feedback and rating, 2 the
// introduction, 3 the legal pages. Taps in the location and version sections start nothing here.
void ZVSettingsViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (path.section == 1 && path.row == 0) {
        ZCFeedbackManager::sharedInstance()->showEmailFeedbackDialog();
    } else if (path.section == 1 && path.row == 1) {
        zvshell::openAppStorePage("ZVSettingsViewController");
    } else if (path.section == 2) {
        if (auto intro = component("introductionViewController")) presentViewController(intro, true);
    } else if (path.section == 3 && path.row >= 0 && path.row < 4) {
        performSegueWithIdentifier(kLegalSegue, std::string(kLegalPages[path.row]));
    }
    table.deselectRowAtIndexPath(path, false);
}

// The ZIP already there is selected, so that the digits typed replace it.
void ZVSettingsViewController::textFieldDidBeginEditing(os::TextField& field) {
    // The edit rule refuses an edit that starts at position 5, so with "90210" in place and the
    // cursor at its end a typed digit would be rejected. Selecting all five characters makes the
    // edit start at 0.
    if (&field == zipCodeTextField().get()) field.setSelectedRange(os::TextRange{0, field.text().size()});
}

bool ZVSettingsViewController::textFieldShouldReturn(os::TextField& field) {
    if (&field == zipCodeTextField().get()) dismissKeyboard();
    return true;
}

// Confirms the field's content for both "Done" and Return. Unchanged text needs no lookup; changed
// text goes to validation, whose result or alert arrives after the keyboard has been told to go.
void ZVSettingsViewController::dismissKeyboard() {
    auto field = zipCodeTextField();
    if (!field) return;
    auto stored = zvshell::currentUserLocation().zipCode;
    std::string text = field->text();
    // An empty field stands for no ZIP code.
    bool same = stored ? text == *stored : text.empty();
    if (same) {
        // Confirming the stored ZIP code still counts as choosing it, so the device position is
        // switched off here as it is after a successful change.
        if (auto toggle = currentLocationSwitch()) toggle->setOn(false);
        if (auto location = zvService<ZVShellLocation>()) location->setUseCurrentLocation(false);
        zvshell::setTid("done");
    } else {
        validateAndUpdateRegion(text);
    }
    field->resignFirstResponder();
}

// Checks the length first, so "9021" brings up the alert without a lookup or a tracking event.
// Five characters go to the service, and an empty error in the callback means that the ZIP code
// was accepted.
void ZVSettingsViewController::validateAndUpdateRegion(const std::string& text) {
    if (text.size() != 5) {
        showInvalidZipAlert();
        return;
    }
    os::Weak<ZVSettingsViewController> weak = self<ZVSettingsViewController>();
    auto callback = [weak](std::optional<os::Error> error) {
        // Any thread: everything moves to the main queue.
        os::DispatchQueue::main()->async([weak, error] {
            auto self = weak.lock();
            if (!self) return;
            // This test must come before the general error branch: an unchecked ZIP code is
            // neither reported as not found nor tracked as invalid.
            if (error && zvshell::isZipNotChecked(*error)) {
                // The shopper's ZIP code stays in force and in the field.
                if (auto field = self->zipCodeTextField()) field->setText(zvshell::currentUserLocation().zipCode.value_or(""));
                zvshell::showZipNotCheckedAlert();
                return;
            }
            // The rejected text stays in the field, so "Try Again" returns to it; "Cancel" puts
            // the stored ZIP code back.
            if (error) {
                self->showZipNotFoundAlert();
                self->trackZipChange(false);
                return;
            }
            self->trackZipChange(true);
            if (auto location = zvService<ZVShellLocation>()) location->setUseCurrentLocation(false);
            zvshell::setTid("done");
            // Read again after the change, so that the field shows what was stored and not the
            // text that was typed.
            auto user = zvshell::currentUserLocation();
            if (auto toggle = self->currentLocationSwitch()) toggle->setOn(false);
            if (auto field = self->zipCodeTextField()) field->setText(user.zipCode.value_or(""));
            // Without region data the city label keeps its former text.
            if (user.hasRegion)
                if (auto label = self->cityStateLabel()) label->setText(user.regionCityStateCode.value_or(""));
        });
    };
    zvshell::validateAndSetZip(text, callback);
}

void ZVSettingsViewController::showInvalidZipAlert() { showZipAlert(zipCodeErrorTitle_, zipCodeErrorMessage_); }

void ZVSettingsViewController::showZipNotFoundAlert() { showZipAlert(zczip::kNotFoundTitle, zczip::kNotFoundMessage); }

// Queued on the main queue, so when dismissKeyboard runs there the alert comes up after the field
// has given up focus. The button order matters: "Try Again" is the button that
// alertViewClickedButtonAtIndex knows as index 1.
void ZVSettingsViewController::showZipAlert(const std::string& title, const std::string& message) {
    os::Weak<ZVSettingsViewController> weak = self<ZVSettingsViewController>();
    os::DispatchQueue::main()->async([weak, title, message] {
        auto self = weak.lock();
        if (!self) return;
        os::make<os::AlertView>(title, message, self->alertDelegate(), std::string("Cancel"), std::vector<std::string>{"Try Again"})
            ->show();
    });
}

void ZVSettingsViewController::showLocationServiceAccessAlert() {
    os::Weak<ZVSettingsViewController> weak = self<ZVSettingsViewController>();
    os::DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        zvshell::showLocationServiceAccessAlert(self->alertDelegate());
    });
}

void ZVSettingsViewController::alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) {
    // This screen is also the delegate of the location access alert, so the two ZIP alerts are
    // told apart by title. An alert with a new title is ignored until it is added here.
    if (alert.title() != zipCodeErrorTitle_ && alert.title() != zczip::kNotFoundTitle) return;
    auto field = zipCodeTextField();
    if (!field) return;
    if (buttonIndex == 1) {
        field->becomeFirstResponder();
    } else {
        field->setText(zvshell::currentUserLocation().zipCode.value_or(""));
        zvshell::setTid("cancel");
    }
}

bool ZVSettingsViewController::acceptsZipEdit(os::TextRange range, const std::string& replacement) {
    return ZCZipEntryFilter::accepts(ZCZipEntryFilter::Rule::NonNegativeInt32, range, replacement);
}

// The field is not looked at, so the ZIP rule applies to every text field that has this screen as
// its delegate.
bool ZVSettingsViewController::textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange range,
                                                                      const std::string& replacement) {
    return acceptsZipEdit(range, replacement);
}

void ZVSettingsViewController::navBarPinched(const os::Ref<os::GestureRecognizer>&) {
    if (pinched_) return;
    // The navigation bar is shared by the screens on the stack, so a pinch can arrive while
    // another one is on top.
    auto nav = navigationController();
    // Only while this screen is the one shown.
    if (!nav || nav->topViewController().get() != this) return;
    // Set before the push, because one pinch can report several times and would otherwise push
    // several admin screens. It stays set even when no admin component is found.
    pinched_ = true;
    if (auto admin = component("adminViewController")) nav->pushViewControllerAnimated(admin, true);
}

// Stores the rounded miles together with the raw position, so syncUI can put the thumb back
// exactly. At position 0.5 the label reads "255 Miles" and both 255 and 0.5 are stored.
void ZVSettingsViewController::distanceSliderChanged() {
    auto slider = searchRadiusSlider();
    if (!slider) return;
    long miles = rangeSliderService_->sliderValue(slider->value());
    if (auto label = searchRadiusLabel()) label->setText(std::to_string(miles) + " Miles");
    if (auto location = zvService<ZVShellLocation>()) location->setSearchRadiusWithScale(miles, slider->value());
    trackSearchRadiusChange(miles);
}

// The choice is stored only where the settings allow core location, but tracked in either case.
// Tracking comes before the device check, so an "on" is reported even if the switch is set back
// just below.
void ZVSettingsViewController::currentLocationSwitchToggled() {
    auto toggle = currentLocationSwitch();
    if (!toggle) return;
    bool on = toggle->isOn();
    auto location = zvService<ZVShellLocation>();
    if (location && zvshell::currentLocationSettings().allowsCoreLocation) location->setUseCurrentLocation(on);
    trackCurrentLocationSwitch(on);
    if (!on) return;
    // With location off or refused, both the stored setting and the switch return to off, so they
    // agree with each other while the alert explains why.
    if (!locationUsable()) {
        if (location) location->setUseCurrentLocation(false);
        showLocationServiceAccessAlert();
        toggle->setOn(false);
        return;
    }
    if (location) {
        location->startUpdatingLocationWithPermission();
        location->latLonDidUpdate();
    }
}

// Announces the start of a drag with this screen as the sender; nothing in the screen itself
// changes.
void ZVSettingsViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    os::NotificationCenter::defaultCenter()->post(kSwipeNotification, self<ZVSettingsViewController>());
}

void ZVSettingsViewController::trackCurrentLocationSwitch(bool on) {
    zvshell::track(trackingPageName(), kEventTypeUserSelection,
                   os::Dictionary{{"location", on ? "on" : "off"}, {"name", "geolocation"}});
}

void ZVSettingsViewController::trackSearchRadiusChange(long miles) {
    zvshell::track(trackingPageName(), kEventTypeUserSelection,
                   os::Dictionary{{"name", "dealerSlider"}, {"dealerRadius", os::Value(static_cast<std::int64_t>(miles))}});
}

// Called once the service has given a verdict; a wrong length or an unchecked ZIP code sends no
// event.
void ZVSettingsViewController::trackZipChange(bool valid) {
    zvshell::track(trackingPageName(), kEventTypeUserSelection,
                   os::Dictionary{{"wasValid", valid ? "yes" : "no"}, {"name", "zipcode"}});
}

// ---- Scene ----

namespace {
using zvshell::captionCell;
using zvshell::valueLabel;
}  // namespace

void ZVSettingsViewController::registerScene() {
    // The legal segue at the end of this method names "LegalInfo" as its destination, so that
    // scene is registered along with this one.
    ZVWebViewController::registerScene("iPhone_Flexible", "LegalInfo");
    zcscene::registerCodeScene<ZVSettingsViewController>(
        "iPhone_Flexible", "Settings",
        [](ZVSettingsViewController& screen, const os::Rect& bounds) {
            double width = bounds.size.width;
            auto table = os::make<os::TableView>(bounds, os::TableViewStyle::Grouped);
            os::Weak<ZVSettingsViewController> weak = screen.self<ZVSettingsViewController>();
            auto delegate = std::static_pointer_cast<ZVSettingsViewController>(screen.shared_from_this());

            zvshell::LocationSectionLayout layout;
            // Right-aligned controls end 20 points from the edge: at width 320 the ZIP field spans
            // 190 to 300 and the switch 249 to 300. The slider has margins of 15 and spans 15 to
            // 305.
            layout.zipField = os::Rect(width - 130, 7, 110, 30);
            layout.cityLabel = os::Rect(110, 0, width - 130, 44);
            layout.locationSwitch = os::Rect(width - 71, 6, 51, 31);
            layout.radiusCaption = os::Rect(15, 4, 140, 24);
            layout.radiusLabel = os::Rect(150, 4, width - 170, 24);
            layout.slider = os::Rect(15, 34, width - 30, 30);
            layout.switchCaption = "Use Current Location";
            layout.radiusCaptionText = "Search Radius";
            // No "Done" handler is passed for the ZIP field, since setupKeyboardAccessoryView
            // attaches that bar when the view loads.
            auto location = zvshell::locationSection(
                layout,
                {.zipDone = nullptr,
                 .switchChanged = [weak] { if (auto self = weak.lock()) self->currentLocationSwitchToggled(); },
                 .sliderChanged = [weak] { if (auto self = weak.lock()) self->distanceSliderChanged(); }},
                std::static_pointer_cast<os::TextFieldDelegate>(delegate), &screen);
            // The screen keeps these controls weakly, so they live on through the cells handed to
            // the table below. A control left out of the table would leave its outlet empty.
            screen.setZipCodeTextField(location.zipField);
            screen.setCityStateLabel(location.cityLabel);
            screen.setCurrentLocationSwitch(location.locationSwitch);
            screen.setSearchRadiusLabel(location.radiusLabel);
            screen.setSearchRadiusSlider(location.slider);

            auto versionCell = captionCell("Version", false);
            auto version = valueLabel(os::Rect(110, 0, width - 130, 44));
            versionCell->contentView()->addSubview(version);
            screen.setVersionLabel(version);

            // The order of sections and of the cells in them is what
            // tableViewDidSelectRowAtIndexPath goes by; moving a row means changing the numbers
            // there.
            std::vector<os::StaticTableSection> sections(5);
            sections[0].headerTitle = "Location";
            sections[0].cells = {location.zipCell, location.cityCell, location.switchCell, location.radiusCell};
            // One height per cell, in the same order. The radius row is taller because its slider
            // sits below the caption, reaching down to 64.
            sections[0].heights = {44, 44, 44, 72};
            sections[1].headerTitle = "Feedback";
            sections[1].cells = {captionCell("Send Feedback", true), captionCell("Rate This App", true)};
            // An untitled section is set apart by a thin gap, not a band as tall as a heading.
            sections[2].headerHeight = kUntitledSectionGap;
            sections[2].cells = {captionCell("Replay Introduction", true)};
            sections[3].headerTitle = "Legal";
            sections[3].cells = {captionCell("Visitor Agreement", true), captionCell("Privacy Statement", true),
                                 captionCell("Trademark Notice", true), captionCell("Copyright Notice", true)};
            sections[4].headerHeight = kUntitledSectionGap;
            sections[4].cells = {versionCell};
            table->setSectionHeaderHeight(38);
            table->setAccessibilityLabel("Settings Table");
            table->setStaticSections(std::move(sections));
            screen.setTableView(table);
        },
        {{.identifier = kLegalSegue, .kind = os::SegueKind::Push, .destination = "LegalInfo"}});
}
