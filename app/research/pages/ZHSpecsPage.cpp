/*
 * Shows a style's features as HTML tables, one group at a time, chosen with a segmented control.
 * viewDidLoad fills the control and restores the last choice from the user defaults, and
 * segmentsValueChanged stores each new one. html reads the choice through selectedGroup and writes
 * a table for each category, with a photo where the shot code table leads to one. Segment indices
 * and groups_ have to stay in step, since the stored value is an index and not a name.
 */
#include "app/research/pages/ZHSpecsPage.h"

#include <algorithm>

#include "app/finder/model/ZHStyle.h"
#include "app/research/pages/ZHPageHTML.h"
#include "app/research/pages/ZHPageScenes.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZCPhotoAsset.h"
#include "app/vehicles/styles/ZVStyleFeature.h"
#include "app/vehicles/styles/ZVStyleFeatureCategory.h"
#include "app/vehicles/styles/ZVStyleFeatureGroup.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "os/net/URL.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/ViewAnimation.h"

// The order sets the segments and the meaning of the stored index; the names are also the keys
// html looks up in the style's feature groups.
ZHSpecsPage::ZHSpecsPage() : groups_{"Mechanical", "Exterior", "Interior"} {}

// Maps a category name to the shot codes that html passes to assetWithShotTypePriority. Keys must
// match the category names exactly, including case; a category without an entry gets no picture.
const std::map<std::string, std::vector<std::string>>& ZHSpecsPage::shotCodeByFeatureName() {
    // Built on the first call and kept, so html can compare iterators from separate calls.
    static const std::map<std::string, std::vector<std::string>> codes = {
        {"Body", {"FQN", "RQN", "TDS", "FS", "F", "f34", "r34"}},
        {"Doors", {"PDO", "SM", "DP", "PRQ", "DH"}},
        {"Tires and Wheels", {"WH", "W", "RD", "FLV", "FQL", "whl"}},
        {"Roof and Glass", {"ESF", "SF", "CO", "OH", "CHP", "FQH"}},
        {"Towing and Hauling", {"CAR", "CARGO", "TSD", "SRD", "TAD", "crg"}},
        {"Measurements", {"PR", "S", "prf"}},
        {"Mechanical Options", {"EN", "ED", "SH", "exh"}},
        {"Exterior Options", {"SBR", "BRF", "BRI", "DSF", "CRC", "front", "edetail", "EDETAIL", "GR", "DH", "bdg"}},
        {"Interior Options", {"SF", "SFC", "SW", "DSH", "int", "D"}},
        {"Truck Features", {"ECARGO", "BD", "SBR", "BBE", "cargo"}},
        {"Engine & Performance", {"EN", "ED", "E", "eng"}},
        {"Fuel", {"GC", "AX", "GCR", "PR"}},
        {"Suspension", {"WH", "W", "BSK"}},
        {"DriveTrain", {"SH", "BFS", "BSK", "shifter", "cc"}},
        {"Instrumentation", {"IP", "BIP", "G", "GG", "ip"}},
        {"Telematics", {"NAV", "OB", "BOC", "SOS", "nav", "BAC", "cc"}},
        {"Memorized Settings", {"DAC", "DAB", "DSC", "BSW", "DETAIL", "D", "det"}},
        {"Power Features", {"WC", "PO", "IB"}},
        {"Convenience", {"AB", "D", "CH", "DCH", "RCH", "OC", "DAC", "DETAIL", "WC"}},
        {"Front Seats", {"DS", "PS", "BPO", "SC", "I", "fint"}},
        {"In Car Entertainment", {"AC", "AIJ", "AJP", "BID", "RAC", "ODC", "DCL", "DVD", "cc"}},
        {"Rear Seats", {"RPS", "BRP", "TRS", "RI", "C", "rint"}},
        {"Comfort", {"AR", "FCC", "RCC", "BCL", "BRR", "DAC", "D", "det", "DETAIL"}},
    };
    return codes;
}

void ZHSpecsPage::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    auto control = segments();
    if (!control) return;
    // Clears whatever the control held, so that the segments match groups_ one to one.
    control->removeAllSegments();
    for (std::size_t i = 0; i < groups_.size(); ++i)
        control->insertSegmentWithTitle(groups_[i], static_cast<long>(i), false);
    auto stored = os::UserDefaults::standardUserDefaults()->objectForKey(kLastGroupKey);
    long index = stored && stored->integer() ? static_cast<long>(*stored->integer()) : 0;
    // A stored index that no longer fits, such as 3 with three groups, falls back to the first
    // group.
    if (index < 0 || index >= static_cast<long>(groups_.size())) index = 0;
    control->setSelectedSegmentIndex(index);
    buildSegmentTitles();
    os::Weak<ZHSpecsPage> weak = self<ZHSpecsPage>();
    // Attached after the stored choice is restored, so restoring it cannot reach
    // segmentsValueChanged. The weak reference keeps the control from holding the page alive.
    control->addTarget(this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->segmentsValueChanged();
    }, os::ControlEventValueChanged);
}

void ZHSpecsPage::buildSegmentTitles() {
    auto control = segments();
    if (!control) return;
    os::TextAttributes attributes;
    attributes.font = os::Font::boldSystemFont(18);
    attributes.color = os::Color::withRGBA(0.4, 0.4, 0.4, 1);
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        // Selected and normal segments share the same bold grey text, so the titles do not change
        // with the selection.
        control->setTitleTextAttributesForState(attributes, os::ControlStateSelected);
        control->setTitleTextAttributesForState(attributes, os::ControlStateNormal);
        control->setTitleForSegmentAtIndex(groups_[i], static_cast<long>(i));
    }
}

std::string ZHSpecsPage::selectedGroup() const {
    auto control = segments();
    long index = control ? control->selectedSegmentIndex() : 0;
    // Index 1 gives "Exterior"; an index outside the list, or no control at all, gives
    // "Mechanical".
    return index >= 0 && index < static_cast<long>(groups_.size()) ? groups_[static_cast<std::size_t>(index)] : groups_[0];
}

std::optional<std::string> ZHSpecsPage::html() {
    std::string out = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\"><html><head><script>" +
                      zhhtml::bundleText("offset", "js", "Error loading offset.js") +
                      "</script><style type='text/css'>" + zhhtml::bundleText("specs", "css", "Error loading css") +
                      "</style><title></title></head><body>";
    auto s = style();
    auto features = s ? s->features() : nullptr;
    // A style with fewer than three groups counts as not ready and gets the notice instead of a
    // partial page.
    if (!features || features->groups().size() < groups_.size()) {
        out += "<h1>Zemvale is still reviewing the features and specs of this vehicle</h1></body></html>";
        return out;
    }
    // The iterator is compared with end() from a second call, so featureGroupsByName has to return
    // the same map both times.
    auto found = s->featureGroupsByName().find(selectedGroup());
    auto group = found == s->featureGroupsByName().end() ? nullptr : found->second;
    std::string divider = zhhtml::bundleFileURL("horizontal_divider", "png");
    auto images = ZCImageRepository::sharedInstance();
    // A group the style lacks gives an empty list and a page without tables. The loop keeps the
    // temporary vector alive until it ends.
    for (const auto& category : group ? group->featureCategories() : std::vector<os::Ref<ZVStyleFeatureCategory>>{}) {
        if (!category || category->name() == "Safety") continue;
        out += "<table><tr><td class='thumb'>";
        // The non-breaking space stays in the cell when there is no shot code entry, no matching
        // photo or no usable address.
        std::string picture = "&nbsp;";
        auto codes = shotCodeByFeatureName().find(category->name());
        if (codes != shotCodeByFeatureName().end())
            if (auto photo = s->assetWithShotTypePriority(codes->second)) {
                auto url = images->urlForAssetSize(*photo, os::Size{200, 126});
                long index = indexOfAsset(photo);
                // The index goes into the imageClick call, so a photo that is not among the page's
                // assets is left out even if it has an address.
                if (url && index >= 0)
                    picture = "<img onclick='javascript:imageClick(this, " + std::to_string(index) +
                              ");' width='200' src='" + zhhtml::escape(url->absoluteString()) + "'/>";
            }
        out += picture + "<td class='feature'><h1>" + zhhtml::escape(category->name()) + "</h1>";
        for (const auto& feature : category->features())
            if (feature) out += "<p>" + zhhtml::escape(feature->name()) + "</p>";
        // bundleFileURL has already escaped the divider's address; escaping it again would spoil
        // any entities in it.
        out += "</td></tr></table><img style='margin:8px 0px 5px 0px; width:656px;height:2px;' src='" + divider + "'/>";
    }
    out += "</body></html>";
    return out;
}

void ZHSpecsPage::segmentsValueChanged() {
    auto control = segments();
    if (!control) return;
    // Stored as a 64-bit integer, the form viewDidLoad reads back through integer().
    os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value(static_cast<std::int64_t>(control->selectedSegmentIndex())),
                                                             kLastGroupKey);
    setWebViewHidden(true);
    if (auto v = viewIfLoaded()) os::ViewAnimation::transitionWithView(v, 0.3, os::ViewAnimationOptionTransitionCrossDissolve, {});
    // Sent for every change of segment, whether or not the page has been tracked before.
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), ZCTrackingName("user_selection"), style() ? style()->trackedStyle() : nullptr,
        nullptr, std::nullopt));
    // Adds a page_enter event only if none has been recorded yet, because trackScreen returns
    // early for a tracked page.
    trackScreen();
}

void ZHSpecsPage::viewDidAppear(bool animated) {
    ZHStylePageController::viewDidAppear(animated);
    trackScreen();
}

void ZHSpecsPage::trackScreen() {
    if (isPageTracked()) return;
    std::string content = selectedGroup();
    // "Mechanical" is reported as "mechanical". The parameter is unsigned char because tolower is
    // undefined for negative values other than EOF.
    std::transform(content.begin(), content.end(), content.begin(), [](unsigned char c) { return std::tolower(c); });
    std::replace(content.begin(), content.end(), ' ', '_');
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), ZCTrackingName("page_enter"), style() ? style()->trackedStyle() : nullptr,
        nullptr, os::Dictionary{{"content", os::Value(content)}}));
    // Set once the event has been handed over, so later appearances of the tracked page do not
    // send it again.
    setIsPageTracked(true);
}

std::string ZHSpecsPage::pageNameForTracking() const {
    return std::string(style() && style()->publicationState() == 0 ? "new" : "used") + "_model_mydp_features";
}

void ZHSpecsPage::registerScene(const std::string& storyboard) {
    // Asks for the segment strip that viewDidLoad fills. Below a strip the web view starts at 48
    // and is 790 - 48 = 742 points high.
    zhresearch::registerWebPageScene<ZHSpecsPage>(storyboard, "Features & Specs", true);
}
