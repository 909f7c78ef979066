/*
 * Answers the shell's location questions by passing them on to the shared location service and ZIP
 * controller, holding no state itself. lazyInitialize has to run first, since the settings and
 * user location are null before it.
 */
#include "app/vehicles/ZVShellLocationProvider.h"

#include "app/vehicles/ZVZipController.h"

void ZVShellLocationProvider::lazyInitialize() {
    ZVLocationService::sharedInstance()->lazyInitialize();
    ZVZipController::sharedInstance();  // follows fixes from start-up
}

std::optional<bool> ZVShellLocationProvider::useCurrentLocation() {
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    // Absent settings give no answer, which the shell can tell apart from a plain "false".
    if (!settings) return std::nullopt;
    return settings->useCurrentLocation();
}

void ZVShellLocationProvider::startUpdatingLocationWithPermission() {
    ZVLocationService::sharedInstance()->startUpdatingLocationWithPermission();
}

void ZVShellLocationProvider::ensureZip(ZipCallback callback) {
    ZVZipController::sharedInstance()->ensureZipWithCallback(
        [callback](std::optional<std::string> zip, os::Ref<ZVRegion> region, std::optional<os::Error> error) {
            // The region is reduced to its city and state code; without a region that code is
            // absent, while the ZIP and error are passed on regardless.
            if (callback) callback(zip, region ? std::optional<std::string>(region->cityStateCode()) : std::nullopt, error);
        });
}

void ZVShellLocationProvider::promptForZip() {
    if (auto prompt = ZVZipController::sharedInstance()->zipSelectionController()) prompt->promptForZipIfNeeded(nullptr);
}

std::vector<os::Ref<os::Object>> ZVShellLocationProvider::nearestDealers() {
    std::vector<os::Ref<os::Object>> out;
    // Before start-up there is no user location, and the list is empty.
    if (auto user = ZVLocationService::sharedInstance()->userLocation())
        for (const auto& d : user->nearestDealers()) out.push_back(d);
    return out;
}

bool ZVShellLocationProvider::shouldSetNearestDealer() {
    return ZVLocationService::sharedInstance()->shouldSetNearestDealer();
}
