#pragma once
// How the location service finds the stored geofence of a monitored region: a service of the
// registry, provided by the on-lot companion, which keeps the geofences; until then none is found.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/vehicles/dealers/ZVDealer.h"

class ZVGeofenceLookup {
public:
    static constexpr const char* kName = "ZVGeofenceLookup";

    // A monitored dealer lot as the location service reads it.
    struct Geofence {
        std::optional<ZVDealerId> dealerId;  // also the monitored region's identifier
        std::optional<std::string> dealerName;
        std::optional<double> lat, lon;
        std::optional<double> radius;
        // The dealer record of the geofence (id, name and texting number, no position).
        std::function<os::Ref<ZVDealer>()> dealerObjectForGeoFence;
    };

    virtual ~ZVGeofenceLookup() = default;
    // The first stored geofence whose dealer id equals the text, else none.
    virtual std::optional<Geofence> getByRegionId(const std::string& regionId) const = 0;
};
