/*
 * Runs the settings table: ZIP code, Near Me switch, search radius, feedback and the legal pages.
 * Location values are kept by the location service; the controls show them and are refreshed when
 * the view appears and when a location notification arrives. A confirmed ZIP is checked
 * asynchronously, and its answer returns on the main queue, where it either switches Near Me off
 * and refreshes the fields or raises an alert. Whether the table is on screen decides which
 * buttons that alert has and what trying again must do first. The scene builder at the end creates
 * the controls and ties their actions to these methods through weak references.
 */
#include "app/shell/settings/ZHSettingsTableViewController.h"

#include <cmath>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCZipEntryFilter.h"
#include "app/core/ZCZipMessages.h"
#include "app/shell/ScreenSupport.h"
#include "app/shell/help/ZCFeedbackManager.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/shell/settings/ZHDocumentController.h"
#include "app/shell/settings/ZHSettingsController.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellLocation.h"
#include "app/widgets/activity/ZCActivityGear.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/device/LocationManager.h"
#include "os/net/URL.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Label.h"
#include "os/ui/Slider.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/Switch.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TextField.h"

namespace {

// The spelling is part of each name: observers are matched on the exact string, so it must stay
// the same as the one posted.
constexpr const char* kZipUpdated = "ZVLocationNotificationTypeZipUdated";
constexpr const char* kRegionUpdated = "ZVLocationNotificationTypeRegionUdated";

// The segue name does double duty: it is the selection segue of the row and the key by which
// prepareForSegue finds the title and page.
struct Page {
    const char* segue;
    const char* title;
    const char* page;
};
// The order here is the order of the rows in the About section, and an entry added here gets its
// segue, row and address without further changes.
constexpr Page kPages[] = {{"AboutUs", "About Us", "index.app"},
                           {"Agreement", "Visitor Agreement", "visitor-agreement.app"},
                           {"Privacy", "Privacy Statement", "privacy.app"},
                           {"Trademark", "Trademark Notice", "trademark.app"},
                           {"Copyright", "Copyright Notice", "copyright.app"}};

// Treats chars as a set of single characters, not as a substring: "A & B" with "&\n\r" gives "A
// B", with both spaces kept.
std::string removing(std::string text, const std::string& chars) {
    std::string out;
    for (char c : text)
        if (chars.find(c) == std::string::npos) out += c;
    return out;
}

}  // namespace

ZHSettingsTableViewController::ZHSettingsTableViewController() : os::TableViewController(os::TableViewStyle::Grouped) {}

// Covers a screen destroyed without a disappearance call, which would otherwise leave its
// observers registered.
ZHSettingsTableViewController::~ZHSettingsTableViewController() { stopObserving(); }

// The pointer shares ownership with the controller but points at its delegate base. It needs the
// controller to be held by a shared pointer already, so it cannot be used during construction or
// destruction.
std::shared_ptr<os::AlertViewDelegate> ZHSettingsTableViewController::alertDelegate() {
    return std::shared_ptr<os::AlertViewDelegate>(self<ZHSettingsTableViewController>(),
                                                  static_cast<os::AlertViewDelegate*>(this));
}

// The radius is read from the stored settings only here; updateFromLocationService leaves the
// slider and its label alone.
void ZHSettingsTableViewController::viewDidLoad() {
    os::TableViewController::viewDidLoad();
    auto settings = zvshell::currentLocationSettings();
    if (auto slider = distanceSlider()) slider->setValue(static_cast<float>(settings.searchRadius));
    if (auto label = distanceLabel()) label->setText(std::to_string(settings.searchRadius));
    if (auto label = versionLabel()) label->setText(zvshell::bundleVersionText());
}

void ZHSettingsTableViewController::viewWillAppear(bool animated) {
    os::TableViewController::viewWillAppear(animated);
    updateFromLocationService();
    // Removing earlier observers first keeps two appearances in a row from handling each
    // notification twice.
    stopObserving();
    // The notification center holds the blocks, so a strong capture would keep the screen alive
    // for as long as it is registered.
    os::Weak<ZHSettingsTableViewController> weak = self<ZHSettingsTableViewController>();
    auto center = os::NotificationCenter::defaultCenter();
    for (const char* name : {kZipUpdated, kRegionUpdated}) {
        observers_.push_back(center->addObserverForName(name, nullptr, nullptr, [weak](const os::Notification&) {
            if (auto self = weak.lock()) self->updateFromLocationService();
        }));
    }
}

void ZHSettingsTableViewController::viewDidAppear(bool animated) {
    os::TableViewController::viewDidAppear(animated);
    viewDissapeared_ = false;
}

void ZHSettingsTableViewController::viewWillDisappear(bool animated) {
    os::TableViewController::viewWillDisappear(animated);
    // An alert raised from now on, such as for a ZIP check still under way, offers only "OK".
    viewDissapeared_ = true;
    stopObserving();
}

void ZHSettingsTableViewController::stopObserving() { zvshell::removeObservers(observers_); }

// The work is queued on the main queue, so callers on any thread may use it. The location is read
// when the block runs, not when it is queued, so several calls in a row all show the latest
// values. Text typed into the ZIP field but not confirmed is overwritten.
void ZHSettingsTableViewController::updateFromLocationService() {
    os::Weak<ZHSettingsTableViewController> weak = self<ZHSettingsTableViewController>();
    os::DispatchQueue::main()->async([weak] {
        auto self = weak.lock();
        if (!self) return;
        auto location = zvshell::currentUserLocation();
        // On only where it can work: the stored choice with location services on and allowed.
        bool usable = os::LocationManager::locationServicesEnabled() &&
                      os::LocationManager::authorizationStatus() == os::kAuthorizationStatusAuthorizedAlways;
        if (auto toggle = self->nearMeSwitch())
            toggle->setOn(usable && zvshell::currentLocationSettings().useCurrentLocation);
        if (auto field = self->zipTextField()) field->setText(location.zipCode.value_or(""));
        if (auto label = self->cityStateLabel()) label->setText(location.cityStateCode.value_or(""));
        // Ends the turning that nearMeSwitchChanged starts, since that method does not stop the
        // gear itself after switching on.
        if (auto gear = self->activity()) gear->stopAnimating();
    });
}

// The decision rests on the edit alone, as the text already in the field is not passed on. The
// length is checked later, in validateAndUpdateWithZip.
bool ZHSettingsTableViewController::acceptsZipEdit(os::TextRange range, const std::string& replacement) {
    return ZCZipEntryFilter::accepts(ZCZipEntryFilter::Rule::PositiveDigitsOrZero, range, replacement);
}

bool ZHSettingsTableViewController::textFieldShouldChangeCharactersInRange(os::TextField&, os::TextRange range,
                                                                           const std::string& replacement) {
    return acceptsZipEdit(range, replacement);
}

// The ZIP already there is selected, so that the digits typed replace it.
void ZHSettingsTableViewController::textFieldDidBeginEditing(os::TextField& field) {
    // The field is compared by address, so another field with this delegate keeps its own
    // selection. With "90210" in the field the range is {0, 5}.
    if (&field == zipTextField().get()) field.setSelectedRange(os::TextRange{0, field.text().size()});
}

bool ZHSettingsTableViewController::textFieldShouldReturn(os::TextField& field) {
    // Return only closes the keyboard: the ZIP field's end-on-exit action then confirms its text
    // as "Done" does, once.
    field.resignFirstResponder();
    return true;
}

void ZHSettingsTableViewController::keyboardDonePressed() {
    auto field = zipTextField();
    if (!field) return;
    auto stored = zvshell::currentUserLocation().zipCode;
    // Unchanged text needs no check. Stored "90210" with "90210" in the field counts as unchanged,
    // and so does no stored ZIP with an empty field; stored "90210" with an empty field goes on to
    // validation and is refused for its length.
    if (stored ? field->text() == *stored : field->text().empty()) {
        // Confirming even the same ZIP is a choice of ZIP over position, so Near Me goes off.
        updateLocationSwitch(false);
        zvshell::setTid("done");
    } else {
        validateAndUpdateWithZip(field->text());
    }
    field->resignFirstResponder();
}

// Only the length is tested here: "9021" brings up the alert at once, without the gear or a
// lookup. That the characters are digits rests on the filter applied while typing.
void ZHSettingsTableViewController::validateAndUpdateWithZip(const std::string& zip) {
    if (zip.size() != 5) {
        showInvalidZipAlert();
        return;
    }
    if (auto gear = activity()) gear->startAnimating();
    // The screen may be gone by the time the answer comes, so the callback holds it weakly and
    // then does nothing.
    os::Weak<ZHSettingsTableViewController> weak = self<ZHSettingsTableViewController>();
    auto callback = [weak](std::optional<os::Error> error) {
        // Controls may only be touched on the main queue, and the callback does not rely on being
        // called there.
        os::DispatchQueue::main()->async([weak, error] {
            auto self = weak.lock();
            if (!self) return;
            // This test has to come before the general error branch, or a ZIP that could not be
            // checked would be reported as not found.
            if (error && zvshell::isZipNotChecked(*error)) {
                // The shopper's ZIP code stays in force and in the field.
                if (auto field = self->zipTextField()) field->setText(zvshell::currentUserLocation().zipCode.value_or(""));
                zvshell::showZipNotCheckedAlert();
            } else if (error) {
                // The rejected text stays in the field until the alert is answered: cancelling
                // puts the stored ZIP back, trying again lets the shopper correct it.
                self->showZipNotFoundAlert();
            } else {
                // The choice is switched off before the refresh, because the refresh reads it back
                // to set the switch.
                self->updateLocationSwitch(false);
                self->updateFromLocationService();
                zvshell::setTid("done");
            }
            // Needed for the branch where the ZIP was not checked; the other two have already
            // stopped the gear through the methods they call.
            if (auto gear = self->activity()) gear->stopAnimating();
        });
    };
    zvshell::validateAndSetZip(zip, callback);
}

void ZHSettingsTableViewController::showInvalidZipAlert() { showZipAlert("ZIP Code Required", zczip::kMalformedMessage); }

void ZHSettingsTableViewController::showZipNotFoundAlert() { showZipAlert(zczip::kNotFoundTitle, zczip::kNotFoundMessage); }

void ZHSettingsTableViewController::showZipAlert(const std::string& title, const std::string& message) {
    if (auto gear = activity()) gear->stopAnimating();
    std::vector<std::string> others;
    std::string cancel = "OK";
    // On screen the buttons are "Cancel" (0) and "Try Again" (1); off screen there is only "OK"
    // (0). Button 0 therefore means giving up in both cases, which alertViewClickedButtonAtIndex
    // relies on.
    if (!viewDissapeared_) {
        cancel = "Cancel";
        others = {"Try Again"};
    }
    os::make<os::AlertView>(title, message, alertDelegate(), cancel, others)
        ->show();
}

// The location access alert is given the same delegate, so a change to what a button index does
// here can affect that alert as well.
void ZHSettingsTableViewController::alertViewClickedButtonAtIndex(os::AlertView&, long buttonIndex) {
    auto field = zipTextField();
    if (buttonIndex == 1) {
        // The shopper may have left the section while the alert was up, so it is brought back
        // before the field takes the focus.
        if (viewDissapeared_)
            if (auto container = parentController()) container->navigateToSelf();
        if (field) field->becomeFirstResponder();
    } else if (buttonIndex == 0) {
        if (field) field->setText(zvshell::currentUserLocation().zipCode.value_or(""));
        zvshell::setTid("cancel");
    }
}

// Changes the switch and the service's setting together so that they agree. Unlike
// nearMeSwitchChanged it records no tracking event, as the shopper did not touch the switch.
void ZHSettingsTableViewController::updateLocationSwitch(bool on) {
    if (auto gear = activity()) gear->stopAnimating();
    if (auto toggle = nearMeSwitch()) toggle->setOn(on);
    if (auto location = zvService<ZVShellLocation>()) location->setUseCurrentLocation(on);
}

// Switching off always goes through. Switching on needs location services to be enabled and the
// authorization to be "always"; otherwise the switch goes back and the shopper is told why.
void ZHSettingsTableViewController::nearMeSwitchChanged() {
    auto toggle = nearMeSwitch();
    if (!toggle) return;
    auto location = zvService<ZVShellLocation>();
    if (!toggle->isOn()) {
        if (auto gear = activity()) gear->stopAnimating();
        if (location) location->setUseCurrentLocation(false);
    } else if (os::LocationManager::locationServicesEnabled() &&
               os::LocationManager::authorizationStatus() == os::kAuthorizationStatusAuthorizedAlways) {
        if (location) location->setUseCurrentLocation(true);
        if (auto gear = activity()) gear->startAnimating();
        if (location) location->latLonDidUpdate();
    } else {
        toggle->setOn(false);
        showLocationServiceAccessAlert();
    }
    // The switch is read again after the branches, so an attempt that was turned back is recorded
    // as "off".
    trackNearMeSwitch(toggle->isOn());
}

void ZHSettingsTableViewController::showLocationServiceAccessAlert() {
    zvshell::showLocationServiceAccessAlert(alertDelegate());
}

void ZHSettingsTableViewController::trackNearMeSwitch(bool on) {
    os::Dictionary extra{{"location", on ? "on" : "off"}, {"name", "near_me"}};
    // A screen without a title sends no "title" entry at all, rather than an empty one.
    if (!title().empty()) extra.set("title", os::Value(removing(title(), "&\n\r")));
    zvshell::track(trackingPageName(), kEventTypeUserSelection, extra);
}

// Rounds to tens below 50 and to multiples of 25 from there on: 34 gives 30, 47 gives 50, 60 gives
// 50 (2.4 steps) and 63 gives 75 (2.52 steps). The step is picked from the unrounded value, and
// the two scales meet at 50.
long ZHSettingsTableViewController::radiusForSliderValue(float value) {
    double v = value;
    double step = v < 50 ? 10 : 25;
    return static_cast<long>(step * std::round(v / step));
}

void ZHSettingsTableViewController::distanceSliderChanged() {
    auto slider = distanceSlider();
    if (!slider) return;
    long radius = radiusForSliderValue(slider->value());
    // Moves the knob to the rounded value, so that slider, label and stored radius agree: released
    // at 63, it jumps to 75.
    slider->setValue(static_cast<float>(radius));
    if (auto label = distanceLabel()) label->setText(std::to_string(radius));
    if (auto location = zvService<ZVShellLocation>()) location->setSearchRadiusWithScale(radius, 0);
}

// Only the two feedback rows are handled here, by position, so their order in registerScene must
// match. The About rows open through their selection segues. The row is deselected in every case
// so that it does not stay highlighted.
void ZHSettingsTableViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (path.section == 1 && path.row == 0) sendFeedback();
    else if (path.section == 1 && path.row == 1) rateOntheAppStore();
    table.deselectRowAtIndexPath(path, true);
}

void ZHSettingsTableViewController::sendFeedback() {
    auto manager = ZCFeedbackManager::sharedInstance();
    // The manager is shared, so this screen makes itself the owner before each dialog instead of
    // relying on whoever used it last.
    manager->setOwner(self<ZHSettingsTableViewController>());
    manager->showEmailFeedbackDialog();
}

void ZHSettingsTableViewController::rateOntheAppStore() {
    zvshell::openAppStorePage("ZHSettingsTableViewController");
}

// Title and address have to be set here, before the document's view loads, because its viewDidLoad
// reads them only once.
void ZHSettingsTableViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    // This segue also leads to the "Document" scene but has no entry in kPages, so there is no
    // page to set.
    if (segue.identifier() == "Feedback") return;
    auto document = os::cast<ZHDocumentController>(segue.destinationViewController());
    if (!document) return;
    for (const auto& page : kPages) {
        if (segue.identifier() != page.segue) continue;
        document->setTitle(page.title);
        // Base and page name are joined as they are, with no separator added, so the base has to
        // end with one. A missing setting counts as an empty base.
        document->setUrl(os::URL::URLWithString(ZCNetworkConfiguration::withLocalBase(zvshell::textSetting(kAboutBaseSetting).value_or("")) + page.page));
    }
}

// ---- Scene ----

namespace {

using zvshell::captionCell;
using zvshell::valueLabel;

}  // namespace

void ZHSettingsTableViewController::registerScene() {
    std::vector<os::SegueTemplate> segues;
    for (const auto& page : kPages)
        segues.push_back({.identifier = page.segue, .kind = os::SegueKind::Modal, .destination = "Document"});
    segues.push_back({.identifier = "Feedback", .kind = os::SegueKind::Modal, .destination = "Document"});
    zcscene::registerCodeScene<ZHSettingsTableViewController>(
        "iPad", "SettingsTable",
        [](ZHSettingsTableViewController& screen, const os::Rect& bounds) {
            // The root's content area is 52 points narrower than the screen.
            double width = bounds.size.width - 52;
            auto table = os::make<os::TableView>(os::Rect(0, 0, width, bounds.size.height), os::TableViewStyle::Grouped);
            auto self = std::static_pointer_cast<ZHSettingsTableViewController>(screen.shared_from_this());
            os::Weak<ZHSettingsTableViewController> weak = self;

            // The offsets are taken from the reduced width. For a screen 1024 wide it is 972, and
            // the ZIP field, city label, switch and radius label all end at 932, leaving 40 points
            // at the right; for the ZIP field that is 812 + 120.
            zvshell::LocationSectionLayout layout;
            layout.zipField = os::Rect(width - 160, 7, 120, 30);
            layout.cityLabel = os::Rect(160, 0, width - 200, 44);
            layout.locationSwitch = os::Rect(width - 91, 6, 51, 31);
            layout.radiusCaption = os::Rect(15, 4, 300, 24);
            layout.radiusLabel = os::Rect(width - 140, 4, 100, 24);
            layout.slider = os::Rect(15, 34, width - 70, 30);
            layout.switchCaption = "Near Me";
            layout.radiusCaptionText = "Search Radius (miles)";
            layout.zipAccessibilityLabel = true;
            // Both ends are values that radiusForSliderValue leaves unchanged, so the knob can
            // rest at either end: 10 is one step of 10 and 500 is twenty steps of 25.
            layout.sliderRange = std::pair<float, float>(10, 500);
            auto location = zvshell::locationSection(
                layout,
                {.zipDone = [weak] { if (auto s = weak.lock()) s->keyboardDonePressed(); },
                 .switchChanged = [weak] { if (auto s = weak.lock()) s->nearMeSwitchChanged(); },
                 .sliderChanged = [weak] { if (auto s = weak.lock()) s->distanceSliderChanged(); }},
                std::static_pointer_cast<os::TextFieldDelegate>(self), &screen);
            // The methods above reach the controls through these outlets and skip a control whose
            // outlet is empty.
            screen.setZipTextField(location.zipField);
            screen.setCityStateLabel(location.cityLabel);
            screen.setNearMeSwitch(location.locationSwitch);
            screen.setDistanceLabel(location.radiusLabel);
            screen.setDistanceSlider(location.slider);

            auto versionCell = captionCell("Version", false);
            auto version = valueLabel(os::Rect(160, 0, width - 200, 44));
            versionCell->contentView()->addSubview(version);
            screen.setVersionLabel(version);

            std::vector<os::StaticTableSection> sections(3);
            sections[0].headerTitle = "Location";
            sections[0].cells = {location.zipCell, location.cityCell, location.switchCell, location.radiusCell,
                                 versionCell};
            // Heights are matched to cells by position. The fourth row is taller because its
            // slider sits below the caption and reaches down to 34 + 30 = 64.
            sections[0].heights = {44, 44, 44, 72, 44};
            sections[1].headerTitle = "Feedback";
            // Selection depends on this order: row 0 sends feedback and row 1 opens the store
            // page.
            sections[1].cells = {captionCell("Send Feedback", true), captionCell("Rate This App", true)};
            sections[2].headerTitle = "About";
            for (const auto& page : kPages) {
                auto cell = captionCell(page.title, true);
                // The name must be one of the segues registered with this scene, which holds
                // because both come from kPages.
                cell->setSelectionSegue(page.segue);
                zvshell::setAccessory(cell, os::TableViewCellAccessoryType::DisclosureIndicator);
                sections[2].cells.push_back(cell);
            }
            // The controls are placed for the table's width; the cells take that width.
            for (auto& section : sections)
                for (std::size_t i = 0; i < section.cells.size(); ++i)
                    section.cells[i]->setFrame(
                        os::Rect(0, 0, width, i < section.heights.size() ? section.heights[i] : 44.0));
            table->setSectionHeaderHeight(38);
            table->setAccessibilityLabel("Settings Table");
            // The sections are moved away here, so the cell frames have to be set before. The
            // feedback and About sections list no heights, and their cells take the 44 used as the
            // fallback.
            table->setStaticSections(std::move(sections));
            screen.setTableView(table);
        },
        segues);
}
