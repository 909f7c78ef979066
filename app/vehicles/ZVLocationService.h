#pragma once
// The owner of the device's location machinery. This first part holds the user location and
// the location settings and measures distances from the shopper.

#include <optional>

#include "app/vehicles/ZVLocation.h"
#include "app/vehicles/ZVLocationSettings.h"

class ZVLocationService : public os::Object {
public:
    static os::Ref<ZVLocationService> sharedInstance();

    // Takes the user location and the settings; called once during start-up.
    void lazyInitialize();
    // nullptr before lazyInitialize().
    os::Ref<ZVLocation> userLocation() const;
    os::Ref<ZVLocationSettings> locationSettings() const;

    // Metres from the shopper (the user position, else the ZIP centroid of the region when a ZIP
    // code is in force) to the point; nullopt when either point is incomplete. Great-circle
    // distance (os::distanceBetween), as everywhere in the system.
    std::optional<double> distanceToLocationWithLatitudeAndLongitude(std::optional<double> latitude,
                                                                     std::optional<double> longitude) const;
    // Metres from a fix (0, 0 without one) to the point; nullopt when the point is incomplete.
    static std::optional<double> distanceFromFixToLocation(std::optional<double> fixLatitude,
                                                           std::optional<double> fixLongitude,
                                                           std::optional<double> latitude,
                                                           std::optional<double> longitude);

    std::string className() const override { return "ZVLocationService"; }

private:
    mutable std::mutex mutex_;
    os::Ref<ZVLocation> userLocation_;
    os::Ref<ZVLocationSettings> locationSettings_;
};
