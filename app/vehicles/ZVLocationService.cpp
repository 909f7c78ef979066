/*
 * Keeps the shared user location and location settings behind a mutex and measures distances from
 * them. Both are null until lazyInitialize has run, and until then the distance from the shopper
 * is absent. The accessors hand out references under the lock, and callers work on them after it
 * is released.
 */
#include "app/vehicles/ZVLocationService.h"

#include "os/base/Singleton.h"
#include "os/device/Coordinate.h"

os::Ref<ZVLocationService> ZVLocationService::sharedInstance() { return os::sharedSingleton<ZVLocationService>(); }

void ZVLocationService::lazyInitialize() {
    // Both singletons are fetched before the lock is taken, so their creation never runs while
    // mutex_ is held.
    auto location = ZVLocation::sharedInstance();
    auto settings = ZVLocationSettings::sharedInstance();
    std::lock_guard lock(mutex_);
    userLocation_ = location;
    locationSettings_ = settings;
}

os::Ref<ZVLocation> ZVLocationService::userLocation() const {
    std::lock_guard lock(mutex_);
    return userLocation_;
}

os::Ref<ZVLocationSettings> ZVLocationService::locationSettings() const {
    std::lock_guard lock(mutex_);
    return locationSettings_;
}

std::optional<double> ZVLocationService::distanceToLocationWithLatitudeAndLongitude(
    std::optional<double> latitude, std::optional<double> longitude) const {
    auto location = userLocation();
    if (!location || !latitude || !longitude) return std::nullopt;
    auto lat = location->latitude(), lon = location->longitude();
    // One missing coordinate replaces both, so a latitude from the position is never paired with a
    // longitude from the ZIP centroid.
    if (!lat || !lon) {
        auto zip = location->zipCode();
        auto region = location->region();
        if (zip && !zip->empty() && region) {
            lat = region->zipLatitude();
            lon = region->zipLongitude();
        }
    }
    if (!lat || !lon) return std::nullopt;
    return os::distanceBetween(os::Coordinate{*lat, *lon}, os::Coordinate{*latitude, *longitude});
}

std::optional<double> ZVLocationService::distanceFromFixToLocation(std::optional<double> fixLatitude,
                                                                   std::optional<double> fixLongitude,
                                                                   std::optional<double> latitude,
                                                                   std::optional<double> longitude) {
    if (!latitude || !longitude) return std::nullopt;
    // A missing fix is measured from 0, 0 and so yields a real distance, not an absent one.
    return os::distanceBetween(os::Coordinate{fixLatitude.value_or(0), fixLongitude.value_or(0)},
                               os::Coordinate{*latitude, *longitude});
}
