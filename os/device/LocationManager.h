#pragma once
// Location managers: authorisation, position updates and circular region monitoring.
//
// - Positions come from the device (in tests and with --location, from os::LocationDriver). A
//   manager delivers every fix it is given while it is updating, subject only to its distance
//   filter; the age (from the timestamp) and the accuracy travel with the fix and the caller
//   decides whether to use it. Starting to update while authorised delivers the device's newest
//   position, when it has one, without waiting for the next move.
// - Authorisation, whether location services are enabled and whether region monitoring is
//   available are facts of the device, shared by every manager.
// - Monitored regions are the application's, shared by every manager, kept in the sandbox's
//   "Library/Location/regions.plist" and so present again after a relaunch (a damaged or oversized
//   file is logged and set aside as "regions.plist.corrupt-<seconds>"). Starting and stopping a
//   region changes the set at once. Entry and exit are worked out from the device's positions (fixes
//   with a negative accuracy are ignored): a region's state starts unknown, becoming inside counts as
//   an entry (also from unknown), becoming outside after inside as an exit. A region that starts
//   being monitored takes its state from the newest position at once, so starting while inside
//   gives an entry; starting the same region again keeps its state. After a relaunch every state
//   is unknown.
// - Every delegate call runs on the main queue, with the reporting manager. Delegates are held weakly.
// Managers are made and used on the main thread.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/device/Location.h"
#include "os/device/Region.h"

namespace os {

class LocationHub;
class LocationManager;

enum AuthorizationStatus : int {
    kAuthorizationStatusNotDetermined = 0,
    kAuthorizationStatusRestricted = 1,
    kAuthorizationStatusDenied = 2,
    kAuthorizationStatusAuthorizedAlways = 3,
    kAuthorizationStatusAuthorizedWhenInUse = 4,
};

constexpr double kLocationAccuracyBest = -1;
constexpr double kLocationAccuracyNearestTenMeters = 10;
constexpr double kDistanceFilterNone = -1;

extern const char* const kLocationErrorDomain;
enum LocationErrorCode : long {
    kLocationErrorLocationUnknown = 0,
    kLocationErrorDenied = 1,
    kLocationErrorRegionMonitoringDenied = 4,
    kLocationErrorRegionMonitoringFailure = 5,
};

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidChangeAuthorizationStatus(LocationManager&, AuthorizationStatus) {}
    // `locations` is oldest first; the last one is the newest.
    virtual void locationManagerDidUpdateLocations(LocationManager&, const std::vector<Ref<Location>>&) {}
    virtual void locationManagerDidFailWithError(LocationManager&, const Error&) {}
    virtual void locationManagerDidEnterRegion(LocationManager&, const Ref<Region>&) {}
    virtual void locationManagerDidExitRegion(LocationManager&, const Ref<Region>&) {}
    virtual void locationManagerDidStartMonitoringForRegion(LocationManager&, const Ref<Region>&) {}
    virtual void locationManagerMonitoringDidFailForRegion(LocationManager&, const Ref<Region>&, const Error&) {}
};

class LocationManager : public Object {
public:
    LocationManager();
    ~LocationManager() override;

    // Device facts.
    static AuthorizationStatus authorizationStatus();
    static bool locationServicesEnabled();
    static bool isMonitoringAvailable();

    Weak<LocationManagerDelegate> delegate() const { return delegate_; }
    void setDelegate(Weak<LocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Metres; kLocationAccuracyBest by default.
    double desiredAccuracy() const { return desiredAccuracy_; }
    void setDesiredAccuracy(double metres) { desiredAccuracy_ = metres; }
    // A fix closer than this to the last one delivered is not delivered; kDistanceFilterNone (the
    // default, or any negative or non-finite value) delivers every fix.
    double distanceFilter() const { return distanceFilter_; }
    void setDistanceFilter(double metres) { distanceFilter_ = metres; }

    // Asking for authorisation: while the status is not determined the device answers (see
    // LocationDriver::setAuthorizationAnswer) and the delegates hear of the new status.
    // respondsToRequestAlwaysAuthorization() is false on devices without the call; calling it
    // there does nothing.
    bool respondsToRequestAlwaysAuthorization() const;
    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();

    // With location services off, restricted or denied, starting fails with kLocationErrorDenied.
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdatingLocation() const { return updating_; }

    // The newest fix this manager was given, or nullptr; coordinate() reads nullptr as (0, 0).
    Ref<Location> location() const { return location_; }
    Coordinate coordinate() const { return location_ ? location_->coordinate() : Coordinate{}; }

    // Region monitoring. A region with the identifier of a monitored one replaces it. Failures (no
    // monitoring, not authorised, bad centre or radius, radius over the maximum, the set full)
    // go to locationManagerMonitoringDidFailForRegion and leave the set unchanged.
    void startMonitoringForRegion(const Ref<Region>& region);
    void stopMonitoringForRegion(const Ref<Region>& region);
    // Monitored regions ordered by identifier (identifiers are unique).
    std::vector<Ref<Region>> monitoredRegions() const;
    double maximumRegionMonitoringDistance() const;

    std::string description() const override;

    // Called by the device (LocationHub), on the main thread.
    void deviceDidUpdateLocations(const std::vector<Ref<Location>>& locations);

private:
    friend class LocationHub;
    Ref<LocationHub> hub_;
    Weak<LocationManagerDelegate> delegate_;
    double desiredAccuracy_ = kLocationAccuracyBest;
    double distanceFilter_ = kDistanceFilterNone;
    bool updating_ = false;
    Ref<Location> location_;
    Ref<Location> lastDelivered_;
};

}  // namespace os
