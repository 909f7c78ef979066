#pragma once
// What Yard Mate gives the rest of the application through the registry: the geofence lookup of
// the location service, the stored geofences for the debug screen, the geofence service at start-up
// with the switch to the section, and the dealers handed to the link screen.
#include "app/shell/services/ZVShellGeofences.h"
#include "app/shell/services/ZVShellNearestDealerLink.h"
#include "app/shell/services/ZVShellYardMate.h"
#include "app/vehicles/location/ZVGeofenceLookup.h"

class ZVYardMateGeofenceLookup : public ZVGeofenceLookup {
public:
    std::optional<Geofence> getByRegionId(const std::string& regionId) const override;
};

class ZVYardMateShellGeofences : public ZVShellGeofences {
public:
    std::vector<Geofence> allGeofences() override;
};

class ZVYardMateShellService : public ZVShellYardMate {
public:
    void createGeofenceService() override;
    bool launchYardMateOnRoot(const os::Ref<os::ViewController>& root) override;
};

class ZVYardMateNearestDealerLink : public ZVShellNearestDealerLink {
public:
    void setNearestDealers(const os::Ref<os::ViewController>& linkScreen,
                           const std::vector<os::Ref<os::Object>>& dealers) override;
};
