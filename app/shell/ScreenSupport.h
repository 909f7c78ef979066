#pragma once
// Small helpers the shell's screens share: log lines at the application's level, sending a
// tracking event, reading application settings and the bundle version, and the location service's
// settings and user location.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell/services/ZVShellLocation.h"
#include "os/base/Value.h"
#include "os/gfx/Geometry.h"

class ZCTrackingName;
namespace os {
class AlertViewDelegate;
class Label;
class Slider;
class Switch;
class TableViewCell;
class TextField;
class TextFieldDelegate;
enum class TableViewCellAccessoryType;
}  // namespace os

namespace zvshell {

void logInfo(const std::string& text);
void logWarning(const std::string& text);
void logVerbose(const std::string& text);
void logError(const std::string& text);
// Written before the call returns.
void logErrorSynchronously(const std::string& text);

// Sends an event without vehicle or listing through the shared tracking service.
void track(const std::string& pageName, const ZCTrackingName& eventType,
           std::optional<os::Dictionary> extraParams = std::nullopt);
void setTid(const std::string& tid);

// A text application setting; nullopt when absent or not a text.
std::optional<std::string> textSetting(const char* key);
// "<CFBundleShortVersionString>.<CFBundleVersion>"; a missing value stands as "".
std::string bundleVersionText();
// Opens the "AppStoreURL" setting's page; without it logs a warning naming the caller.
void openAppStorePage(const std::string& caller);

// The location service's settings and user location; the defaults without a service.
ZVShellLocation::LocationSettings currentLocationSettings();
ZVShellLocation::UserLocation currentUserLocation();
// Validates and stores a ZIP through the location service; without a service the ZIP is refused.
void validateAndSetZip(const std::string& zip, std::function<void(std::optional<os::Error>)> callback);
// Whether validateAndSetZip's error means that the ZIP could not be checked (the server was
// not reached), which is not the shopper's fault.
bool isZipNotChecked(const os::Error& error);
// Says that the ZIP code could not be checked; the stored ZIP code stays in force.
void showZipNotCheckedAlert();
// The alert asking the shopper to turn on location services.
void showLocationServiceAccessAlert(const std::shared_ptr<os::AlertViewDelegate>& delegate);

// Removes the observers from the default notification center and empties the list.
void removeObservers(std::vector<os::Ref<os::Object>>& observers);

// Sets the cell's accessory type and a drawn view for it (check mark, disclosure chevron).
void setAccessory(const os::Ref<os::TableViewCell>& cell, os::TableViewCellAccessoryType type);
// A static cell with its caption on the left in a label of its own (the cell's text label is
// laid out by the cell and would overlap further subviews).
os::Ref<os::TableViewCell> captionCell(const std::string& caption, bool selectable, double captionWidth = 0);
// A right-aligned dark gray label for a value shown beside a caption.
os::Ref<os::Label> valueLabel(const os::Rect& frame);
// A right-aligned ZIP code field with the number pad.
os::Ref<os::TextField> zipField(const os::Rect& frame, const std::shared_ptr<os::TextFieldDelegate>& delegate);

// The settings screens' location section: ZIP code, city, a location switch and the search radius
// with its slider, at the layout's frames.
struct LocationSectionLayout {
    os::Rect zipField, cityLabel, locationSwitch, radiusCaption, radiusLabel, slider;
    std::string switchCaption, radiusCaptionText;
    bool zipAccessibilityLabel = false;      // the field is labelled "ZIP Code"
    std::optional<std::pair<float, float>> sliderRange;  // the slider's minimum and maximum
};
struct LocationSectionActions {
    std::function<void()> zipDone;  // Return on the ZIP field (editing did end on exit); may be empty
    std::function<void()> switchChanged;
    std::function<void()> sliderChanged;
};
struct LocationSection {
    os::Ref<os::TableViewCell> zipCell, cityCell, switchCell, radiusCell;
    os::Ref<os::TextField> zipField;
    os::Ref<os::Label> cityLabel, radiusLabel;
    os::Ref<os::Switch> locationSwitch;
    os::Ref<os::Slider> slider;
};
// The controls' actions are sent with `target` as their owner.
LocationSection locationSection(const LocationSectionLayout& layout, const LocationSectionActions& actions,
                                const std::shared_ptr<os::TextFieldDelegate>& zipDelegate, const void* target);

}  // namespace zvshell
