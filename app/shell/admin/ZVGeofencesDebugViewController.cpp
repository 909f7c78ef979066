/*
 * Builds a two-part plain text report and puts it in a read-only text view. The first part lists
 * the geofences held by the geofence service, the second the regions the location service reports
 * as monitored, so the two can be compared by eye. The scene builder creates the text view and
 * hands it to the screen, which must happen before the screen appears for the report to show.
 */
#include "app/shell/admin/ZVGeofencesDebugViewController.h"

#include <algorithm>
#include <cstdio>

#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellGeofences.h"
#include "app/shell/services/ZVShellLocation.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "os/device/Device.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TextView.h"

void ZVGeofencesDebugViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    if (auto area = outputTextArea()) area->setText(allGeofenceDebugOutput());
}

std::string ZVGeofencesDebugViewController::allGeofenceDebugOutput() const {
    std::string out = "Dealers who should be Geofenced\n" + std::string(34, '-') + "\n";
    std::vector<ZVShellGeofences::Geofence> geofences;
    // Without the service the heading stands alone. The coordinate test is for presence, so a
    // stored coordinate of 0 is still listed.
    if (auto store = zvService<ZVShellGeofences>())
        for (auto& g : store->allGeofences())
            if (g.latitude && g.longitude) geofences.push_back(std::move(g));
    // Ids compare as text, so "10" comes before "9"; entries with equal ids keep the order the
    // store gave them.
    std::stable_sort(geofences.begin(), geofences.end(),
                     [](const auto& a, const auto& b) { return a.dealerId < b.dealerId; });
    // Holds only the formatted numbers. Ids and names are appended to the string separately, so a
    // long name is not cut at 127 characters.
    char line[128];
    for (const auto& g : geofences) {
        // The value passes through float before printing. Up to 180 degrees a float steps by about
        // 0.000015, well below the three decimals shown.
        std::snprintf(line, sizeof line, " \t%.3f \t%.3f: \t", static_cast<double>(static_cast<float>(*g.latitude)),
                      static_cast<double>(static_cast<float>(*g.longitude)));
        out += g.dealerId + line + g.name + "\n";
    }
    out += "\nDealers who are Geofenced\n" + std::string(33, '-') + "\n";
    auto location = zvService<ZVShellLocation>();
    auto regions = location ? location->monitoredRegions() : std::vector<ZVShellLocation::MonitoredRegion>{};
    std::stable_sort(regions.begin(), regions.end(), [](const auto& a, const auto& b) { return a.identifier < b.identifier; });
    for (const auto& r : regions) {
        std::snprintf(line, sizeof line, " \t%.3f \t%.3f \t%.3f\n", r.latitude, r.longitude, r.radius);
        out += r.identifier + line;
    }
    return out;
}

void ZVGeofencesDebugViewController::registerScene() {
    zcscene::registerCodeScene<ZVGeofencesDebugViewController>(
        "iPhone_Flexible", "GeofenceDebug",
        [](ZVGeofencesDebugViewController& screen, const os::Rect& bounds) {
            auto root = zcscene::installRootView(screen, bounds, os::Color::white());
            auto area = os::make<os::TextView>(bounds);
            area->setEditable(false);
            area->setFont(os::Font::fontWithName("DejaVu Sans Mono", 11));
            area->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
            root->addSubview(area);
            // The screen keeps only a weak reference; the root view, which received the area as a
            // subview, keeps it alive.
            screen.setOutputTextArea(area);
        });
}
