#pragma once
// What the outside-kit back-ends read besides the event: the user location and the recently
// viewed vehicles, from the ZCTrackingContextSource service that their owner (the vehicle data)
// provides; without a provider there is nothing to read.
#include <optional>
#include <string>
#include <vector>

#include "app/tracking/ZCTrackingDealer.h"

struct ZCTrackingUserLocation {
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<std::string> zipCode;
    std::optional<ZCTrackingDealer> nearestDealer;
};

class ZCTrackingContextSource {
public:
    static constexpr const char* kName = "ZCTrackingContextSource";
    virtual ~ZCTrackingContextSource() = default;
    virtual std::optional<ZCTrackingUserLocation> userLocation() = 0;
    // Full names (year, name, submodel) of the recently viewed vehicles, in the repository's order.
    virtual std::vector<std::string> recentVehicleNames() = 0;
};

class ZCTrackingContext {
public:
    static std::optional<ZCTrackingUserLocation> userLocation();
    static std::vector<std::string> recentVehicleNames();
};
