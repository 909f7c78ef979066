#pragma once
// The stored geofences (the dealers the on-the-lot companion should watch), as the geofence debug
// screen lists them; the geofence store provides it. Without a provider there are none.
#include <optional>
#include <string>
#include <vector>

class ZVShellGeofences {
public:
    static constexpr const char* kName = "ZVShellGeofences";
    struct Geofence {
        std::string dealerId;
        std::optional<double> latitude;
        std::optional<double> longitude;
        std::string name;
    };
    virtual ~ZVShellGeofences() = default;
    // Every stored geofence, in any order.
    virtual std::vector<Geofence> allGeofences() = 0;
};
