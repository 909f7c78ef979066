#pragma once
// What the outside-kit back-ends read besides the event: the user location and the recently
// viewed vehicles. Their owners (location service, vehicle repository) plug providers in at
// start-up; without a provider there is nothing to read.
#include <functional>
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

class ZCTrackingContext {
public:
    using LocationProvider = std::function<std::optional<ZCTrackingUserLocation>()>;
    // Full names (year, name, submodel) of the recently viewed vehicles, in the repository's order.
    using RecentVehiclesProvider = std::function<std::vector<std::string>()>;

    static void setLocationProvider(LocationProvider provider);
    static void setRecentVehiclesProvider(RecentVehiclesProvider provider);
    static void reset();  // every provider removed (also by the singleton reset)

    static std::optional<ZCTrackingUserLocation> userLocation();
    static std::vector<std::string> recentVehicleNames();
};
