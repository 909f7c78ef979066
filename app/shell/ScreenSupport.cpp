/*
 * Keeps no state of its own: the helpers fetch the main bundle, the application, the notification
 * center or the location service at the moment of the call, and fall back to a default when the
 * bundle or the location service is absent. The table-row builders stack up: locationSection
 * combines captionCell, valueLabel and zipField into four finished rows and returns every view
 * that the screen must later fill or read. Values such as the city or the radius are left empty
 * here, so the caller has to set them.
 */
#include "app/shell/ScreenSupport.h"

#include "app/core/ZCZipMessages.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/shell/ZVInstaller.h"
#include "kits/logging/Logging.h"
#include "os/base/NotificationCenter.h"
#include "os/storage/Bundle.h"
#include "os/ui/AlertView.h"
#include "os/ui/Application.h"
#include "os/ui/Label.h"
#include "os/ui/Slider.h"
#include "os/ui/Switch.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TextField.h"

namespace zvshell {

namespace {
constexpr int kLogLevel = 31;

// Accepts a number as well as a text, unlike textSetting, because a version entry may be stored as
// either. A missing bundle, a missing key or any other kind of value gives "".
std::string bundleText(const char* key) {
    auto bundle = os::Bundle::mainBundle();
    if (!bundle) return "";
    auto value = bundle->objectForInfoDictionaryKey(key);
    if (!value) return "";
    if (value->text()) return *value->text();
    if (value->isNumber()) return value->description();
    return "";
}
}  // namespace

void logInfo(const std::string& text) { os::kit::Logging::info(kLogLevel, text); }
void logWarning(const std::string& text) { os::kit::Logging::warning(kLogLevel, text); }
void logVerbose(const std::string& text) { os::kit::Logging::verbose(kLogLevel, text); }
void logError(const std::string& text) { os::kit::Logging::error(kLogLevel, text); }
// The source position passed along is that of this helper, not of its caller, so the text itself
// has to say where the error came from.
void logErrorSynchronously(const std::string& text) {
    os::kit::Logging::log(true, kLogLevel, os::kit::kLogFlagError, text, 0, __FILE__, __func__, __LINE__);
}

void track(const std::string& pageName, const ZCTrackingName& eventType, std::optional<os::Dictionary> extraParams) {
    ZCTrackingService::sharedInstance()->trackEvent(
        os::make<ZCTrackingEvent>(ZCTrackingName(pageName), eventType, nullptr, std::move(extraParams)));
}

void setTid(const std::string& tid) { ZCTrackingService::sharedInstance()->setTid(tid); }

std::optional<std::string> textSetting(const char* key) {
    auto bundle = os::Bundle::mainBundle();
    if (!bundle) return std::nullopt;
    auto value = bundle->objectForInfoDictionaryKey(key);
    if (!value || !value->text()) return std::nullopt;
    return *value->text();
}

// With "4.2" and the number 17 this gives "4.2.17". The dot is added in any case, so two missing
// values give "." and not an empty text.
std::string bundleVersionText() { return bundleText("CFBundleShortVersionString") + "." + bundleText("CFBundleVersion"); }

void openAppStorePage(const std::string& caller) {
    if (auto url = textSetting("AppStoreURL")) os::Application::sharedApplication()->openURL(*url);
    else logWarning(caller + ": no AppStoreURL setting");
}

// Two kinds of absence end in the same default: no location service at all, and a service that has
// no settings to give. Callers cannot tell them apart.
ZVShellLocation::LocationSettings currentLocationSettings() {
    auto location = zvService<ZVShellLocation>();
    auto settings = location ? location->locationSettings() : std::nullopt;
    return settings.value_or(ZVShellLocation::LocationSettings{});
}

ZVShellLocation::UserLocation currentUserLocation() {
    auto location = zvService<ZVShellLocation>();
    return location ? location->userLocation() : ZVShellLocation::UserLocation{};
}

// Without a service the callback runs before this function returns, so a caller must be ready for
// both an immediate and a later answer. The error then carries the refused domain, which makes
// isZipNotChecked answer false for it.
void validateAndSetZip(const std::string& zip, std::function<void(std::optional<os::Error>)> callback) {
    if (auto location = zvService<ZVShellLocation>()) location->validateAndSetZip(zip, std::move(callback));
    else callback(os::Error(ZVShellLocation::kZipRefusedDomain, 999));
}

// The domain alone decides and the code is ignored: any error outside the refused domain counts as
// "could not be checked".
bool isZipNotChecked(const os::Error& error) { return error.domain != ZVShellLocation::kZipRefusedDomain; }

// The alert gets a null delegate, so no one is told when it is dismissed.
void showZipNotCheckedAlert() {
    os::make<os::AlertView>(std::string(zczip::kNotCheckedTitle), std::string(zczip::kNotCheckedAdvice),
                            std::shared_ptr<os::AlertViewDelegate>(), std::string("OK"))
        ->show();
}

void showLocationServiceAccessAlert(const std::shared_ptr<os::AlertViewDelegate>& delegate) {
    os::make<os::AlertView>(std::string("Location Service Access"),
                            std::string("Please turn on Location Services to allow \"Zemvale\" to determine your location. "
                                        "Open the Settings App > Location Services and set \"Zemvale\" to On."),
                            delegate, std::string("OK"))
        ->show();
}

// Clearing the list after the removal lets the same vector be filled again, and makes a second
// call with it do nothing.
void removeObservers(std::vector<os::Ref<os::Object>>& observers) {
    auto center = os::NotificationCenter::defaultCenter();
    for (auto& token : observers) center->removeObserver(token);
    observers.clear();
}

void setAccessory(const os::Ref<os::TableViewCell>& cell, os::TableViewCellAccessoryType type) {
    if (!cell) return;
    cell->setAccessoryType(type);
    // Only these two types have a drawn mark. Any other type leaves mark null, which takes the
    // branch below that removes the accessory view.
    const char* mark = type == os::TableViewCellAccessoryType::Checkmark             ? "\u2713"
                       : type == os::TableViewCellAccessoryType::DisclosureIndicator ? "\u203A"
                                                                                      : nullptr;
    if (!mark) {
        // A cell that showed a mark before must lose it here, or the old check mark would stay
        // visible after the type had changed.
        cell->setAccessoryView(nullptr);
        return;
    }
    auto label = os::make<os::Label>(os::Rect(0, 0, 18, 24));
    label->setText(mark);
    label->setFont(os::Font::boldSystemFont(type == os::TableViewCellAccessoryType::Checkmark ? 17 : 22));
    label->setTextColor(type == os::TableViewCellAccessoryType::Checkmark ? os::Color::withRGBA(0, 122 / 255.0, 1, 1)
                                                                          : os::Color::withWhite(0.7));
    label->setTextAlignment(os::TextAlignment::Center);
    cell->setAccessoryView(label);
}

// A width above 0 puts the caption into its own 44-point-high label, starting 15 points from the
// left. The default width of 0 uses the cell's built-in text label instead.
os::Ref<os::TableViewCell> captionCell(const std::string& caption, bool selectable, double captionWidth) {
    auto cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default);
    if (captionWidth > 0) {
        auto label = os::make<os::Label>(os::Rect(15, 0, captionWidth, 44));
        label->setText(caption);
        cell->contentView()->addSubview(label);
    } else {
        cell->textLabel()->setText(caption);
    }
    if (!selectable) cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    return cell;
}

os::Ref<os::Label> valueLabel(const os::Rect& frame) {
    auto label = os::make<os::Label>(frame);
    label->setTextAlignment(os::TextAlignment::Right);
    label->setTextColor(os::Color::darkGray());
    return label;
}

os::Ref<os::TextField> zipField(const os::Rect& frame, const std::shared_ptr<os::TextFieldDelegate>& delegate) {
    auto field = os::make<os::TextField>(frame);
    field->setPlaceholder("ZIP Code");
    field->setTextAlignment(os::TextAlignment::Right);
    field->setKeyboardType(os::KeyboardType::NumberPad);
    field->setDelegate(delegate);
    return field;
}

LocationSection locationSection(const LocationSectionLayout& layout, const LocationSectionActions& actions,
                                const std::shared_ptr<os::TextFieldDelegate>& zipDelegate, const void* target) {
    // Adapts a plain action to the control's handler signature by dropping the control and the
    // event. The action is copied into the handler, so the caller's LocationSectionActions may go
    // away afterwards, and an empty action is ignored when the control fires.
    auto send = [](std::function<void()> action) {
        return [action = std::move(action)](const os::Ref<os::Control>&, const os::Event*) {
            if (action) action();
        };
    };
    LocationSection section;
    section.zipCell = captionCell("ZIP Code", false);
    section.zipField = zipField(layout.zipField, zipDelegate);
    if (layout.zipAccessibilityLabel) section.zipField->setAccessibilityLabel("ZIP Code");
    // With no zipDone action the field gets no handler at all for the end of editing on Return.
    if (actions.zipDone) section.zipField->addTarget(target, send(actions.zipDone), os::ControlEventEditingDidEndOnExit);
    section.zipCell->contentView()->addSubview(section.zipField);

    section.cityCell = captionCell("City", false);
    section.cityLabel = valueLabel(layout.cityLabel);
    section.cityCell->contentView()->addSubview(section.cityLabel);

    section.switchCell = captionCell(layout.switchCaption, false);
    section.locationSwitch = os::make<os::Switch>(layout.locationSwitch);
    section.locationSwitch->setAccessibilityLabel(layout.switchCaption);
    section.locationSwitch->addTarget(target, send(actions.switchChanged), os::ControlEventValueChanged);
    section.switchCell->contentView()->addSubview(section.locationSwitch);

    // The built-in caption stays empty because this row needs its caption at the layout's own
    // frame, beside the value label and the slider, so a separate label is added below.
    section.radiusCell = captionCell("", false);
    auto caption = os::make<os::Label>(layout.radiusCaption);
    caption->setText(layout.radiusCaptionText);
    section.radiusCell->contentView()->addSubview(caption);
    section.radiusLabel = valueLabel(layout.radiusLabel);
    section.radiusCell->contentView()->addSubview(section.radiusLabel);
    section.slider = os::make<os::Slider>(layout.slider);
    // Without a range the slider keeps the limits it was created with.
    if (layout.sliderRange) {
        section.slider->setMinimumValue(layout.sliderRange->first);
        section.slider->setMaximumValue(layout.sliderRange->second);
    }
    section.slider->setAccessibilityLabel("Search Radius");
    section.slider->addTarget(target, send(actions.sliderChanged), os::ControlEventValueChanged);
    section.radiusCell->contentView()->addSubview(section.slider);
    return section;
}

}  // namespace zvshell
