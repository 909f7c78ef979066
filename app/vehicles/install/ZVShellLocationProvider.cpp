/*
 * Answers the shell's location questions by forwarding them to the location service, its settings
 * and the ZIP controller, and copies the results into the shell's plain structures. The returned
 * structures are snapshots, so a later change needs a new call. Before the service has its
 * settings, the settings getters answer nullopt, while the setters write to the shared settings
 * through storedSettings.
 */
#include "app/vehicles/install/ZVShellLocationProvider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "app/vehicles/location/ZVRegionRepository.h"
#include "app/vehicles/location/ZVZipController.h"

namespace {

// The settings the location service took at start-up; before that the shared settings it will
// take, so that nothing set early is lost.
os::Ref<ZVLocationSettings> storedSettings() {
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    return settings ? settings : ZVLocationSettings::sharedInstance();
}

}  // namespace

void ZVShellLocationProvider::lazyInitialize() {
    ZVLocationService::sharedInstance()->lazyInitialize();
    ZVZipController::sharedInstance();  // follows fixes from start-up
}

// nullopt means not known yet, which a caller must keep apart from a false that was set.
std::optional<bool> ZVShellLocationProvider::useCurrentLocation() {
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    if (!settings) return std::nullopt;
    return settings->useCurrentLocation();
}

void ZVShellLocationProvider::startUpdatingLocationWithPermission() {
    ZVLocationService::sharedInstance()->startUpdatingLocationWithPermission();
}

// Passes the ZIP and the error on unchanged and reduces the region to its city and state code,
// nullopt without a region. An empty callback is allowed.
void ZVShellLocationProvider::ensureZip(ZipCallback callback) {
    ZVZipController::sharedInstance()->ensureZipWithCallback(
        [callback](std::optional<std::string> zip, os::Ref<ZVRegion> region, std::optional<os::Error> error) {
            if (callback) callback(zip, region ? std::optional<std::string>(region->cityStateCode()) : std::nullopt, error);
        });
}

// Does nothing while the controller has no selection prompt; no callback is passed, so the caller
// does not learn the outcome.
void ZVShellLocationProvider::promptForZip() {
    if (auto prompt = ZVZipController::sharedInstance()->zipSelectionController()) prompt->promptForZipIfNeeded(nullptr);
}

std::vector<os::Ref<os::Object>> ZVShellLocationProvider::nearestDealers() {
    std::vector<os::Ref<os::Object>> out;
    // `user` holds the location for the whole loop. Without one the list is empty, the same answer
    // as for no dealers nearby.
    if (auto user = ZVLocationService::sharedInstance()->userLocation())
        for (const auto& d : user->nearestDealers()) out.push_back(d);
    return out;
}

bool ZVShellLocationProvider::shouldSetNearestDealer() {
    return ZVLocationService::sharedInstance()->shouldSetNearestDealer();
}

std::optional<ZVShellLocation::LocationSettings> ZVShellLocationProvider::locationSettings() {
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    if (!settings) return std::nullopt;
    LocationSettings out;
    out.useCurrentLocation = settings->useCurrentLocation();
    out.allowsCoreLocation = settings->allowsCoreLocation();
    out.searchRadius = settings->searchRadius();
    out.searchRadiusScale = settings->searchRadiusScale();
    out.debugMode = settings->debugMode();
    return out;
}

void ZVShellLocationProvider::setUseCurrentLocation(bool on) { storedSettings()->setUseCurrentLocation(on); }

void ZVShellLocationProvider::setSearchRadiusWithScale(long radius, double scale) {
    // The stored radius is a 32-bit count of miles and the scale a slider position.
    auto miles = static_cast<std::int32_t>(
        std::clamp<long>(radius, 0, static_cast<long>(std::numeric_limits<std::int32_t>::max())));
    // Must come before the clamp: NaN would pass through std::clamp unchanged, and infinity would
    // turn into 1.0 instead of the default. A finite 1.7 becomes 1.0.
    if (!std::isfinite(scale)) scale = ZVLocationSettings::kDefaultSearchRadiusScale;
    storedSettings()->setSearchRadiusWithScale(miles, std::clamp(scale, 0.0, 1.0));
}

void ZVShellLocationProvider::setDebugMode(bool on) { storedSettings()->setDebugMode(on); }

ZVShellLocation::UserLocation ZVShellLocationProvider::userLocation() {
    UserLocation out;
    // Set before the early return, so a failed lookup is reported even when there is no location.
    out.positionLookupFailed = ZVZipController::positionLookupFailed();
    auto location = ZVLocationService::sharedInstance()->currentLocation();
    if (!location) return out;
    out.zipCode = location->zipCode();
    out.cityStateCode = location->cityStateCode();
    // Without a region its fields keep their defaults and hasRegion tells the shell so; the
    // location's own cityStateCode above is filled either way.
    if (auto region = location->region()) {
        out.hasRegion = true;
        out.regionCityStateCode = region->cityStateCode();
        out.dma = region->dma();
        out.stateCode = region->stateCode();
    }
    if (auto dealer = location->nearestDealer()) out.nearestDealerName = dealer->name();
    out.testMode = location->testMode();
    return out;
}

// Compared through string_view so that the characters count, not the pointers; a change to one
// constant alone stops the build.
static_assert(std::string_view(ZVShellLocation::kZipRefusedDomain) == ZVRegionRepository::kZipValidationDomain,
              "the shell tells a refused ZIP from an unchecked one by this domain");

void ZVShellLocationProvider::validateAndSetZip(const std::string& zip,
                                                std::function<void(std::optional<os::Error>)> callback) {
    ZVZipController::sharedInstance()->validateAndSetZipWithCallback(zip, std::move(callback));
}

void ZVShellLocationProvider::latLonDidUpdate() { ZVZipController::sharedInstance()->latLonDidUpdate(); }

void ZVShellLocationProvider::exitTestMode() { ZVLocationService::sharedInstance()->exitTestMode(); }

// Null entries are skipped, so the result can be shorter than the service's list, in the same
// order. The values are filled by position: identifier, latitude, longitude, radius.
std::vector<ZVShellLocation::MonitoredRegion> ZVShellLocationProvider::monitoredRegions() {
    std::vector<MonitoredRegion> out;
    for (const auto& region : ZVLocationService::sharedInstance()->monitoredRegions()) {
        if (!region) continue;
        out.push_back({region->identifier(), region->center().latitude, region->center().longitude, region->radius()});
    }
    return out;
}
