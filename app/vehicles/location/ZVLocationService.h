#pragma once
// The owner of the device's location machinery: permission and first position for the ZIP
// controller, accepted fixes stored and announced, geofences around dealer lots with the on-lot
// check, the nearest and nearby dealers after each new region, distances from the shopper, and
// the location test mode.

#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "app/vehicles/location/ZVGeofenceLookup.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "os/base/Error.h"
#include "os/device/LocationManager.h"

class ZVLocationService : public os::Object, public os::LocationManagerDelegate {
public:
    static constexpr const char* kLatLonUpdatedNotification = "ZVLocationNotificationTypeLatLonUpdated";
    static constexpr const char* kRegionUpdatedNotification = "ZVLocationNotificationTypeRegionUdated";
    static constexpr const char* kDeniedDomain = "kCLAuthorizationStatusDenied";
    static constexpr long kDeniedCode = 999;
    // No position within kFirstFixTimeout seconds of a request (or no location manager at all).
    static constexpr const char* kLocationUnknownDomain = "kCLErrorDomain";
    static constexpr long kLocationUnknownCode = 0;
    static constexpr double kFirstFixTimeout = 15;
    static constexpr const char* kDebugModeDefaultsKey = "LOCATION_DEBUG_MODE";
    static constexpr const char* kOnLotMessage =
        "At the dealer lot? Yard Mate\u2120 will help you get the right car, at the right price.";
    static constexpr double kMaxFixAge = 50.0;
    static constexpr double kMaxFixAccuracy = 100.0;
    static constexpr double kCheckDelay = 60.0;
    static constexpr double kDebugCheckDelay = 10.0;
    static constexpr double kOnLotDistance = 75.0;
    static constexpr double kNearestDistance = 101.0;
    static constexpr double kNearbyDistance = 200.0;
    static constexpr double kOwnChoiceMinutes = 30.0;

    using AuthorizationCallback = std::function<void(os::Ref<os::Location>, std::optional<os::Error>)>;

    static os::Ref<ZVLocationService> sharedInstance();
    ~ZVLocationService() override;

    // Makes the two managers, takes the user location and the settings and follows region notices.
    void lazyInitialize();
    // nullptr before lazyInitialize().
    os::Ref<ZVLocation> userLocation() const;
    // The user location, or the shared one before lazyInitialize(); never nullptr.
    os::Ref<ZVLocation> currentLocation() const;
    os::Ref<ZVLocationSettings> locationSettings() const;
    bool debugMode() const;
    void setDebugMode(bool on);
    long regionCount() const;
    bool isAuthorizationRequest() const;
    std::optional<os::Date> timeArrivedOnLot() const;
    void setTimeArrivedOnLot(std::optional<os::Date> date);
    os::Ref<os::LocationManager> locationManager() const;
    os::Ref<os::LocationManager> geofenceLocationManager() const;
    std::vector<os::Ref<os::Region>> monitoredRegions() const;
    double maxRegionMonitoringDistance() const;

    // Every caller waiting when the request ends gets its outcome, in the order they asked.
    void requestAuthorizationWithCallback(AuthorizationCallback callback);
    void startUpdatingLocationWithPermission();
    void authorizationResponseWithError(const std::optional<os::Error>& error);
    void startMonitoringRegion(const os::Ref<os::Region>& region);
    void stopMonitoringRegion(const os::Ref<os::Region>& region);

    // The on-lot check of a geofence entry (run on a background thread).
    void checkRegion(const std::optional<ZVGeofenceLookup::Geofence>& geofence);
    void getDealerAtCurrentLocation();
    void chooseNearestDealers(const std::vector<os::Ref<ZVDealer>>& dealers);
    void enterTestModeAtDealer(const os::Ref<ZVDealer>& dealer);
    void exitTestMode();
    void logTimeOnLot();
    bool shouldSetNearestDealer() const;

    // Metres from the shopper (the user position, else the ZIP centroid of the region when a ZIP
    // code is in force) to the point; nullopt when either point is incomplete. Great-circle
    // distance (os::distanceBetween), as everywhere in the system.
    std::optional<double> distanceToLocationWithLatitudeAndLongitude(std::optional<double> latitude,
                                                                     std::optional<double> longitude) const;
    // Metres from the manager's last fix (0, 0 without one) to the point; nullopt when the point is incomplete.
    std::optional<double> distanceToLocationWithLatitudeAndLongitudeUsingLocationManager(
        std::optional<double> latitude, std::optional<double> longitude, const os::Ref<os::LocationManager>& manager) const;
    static std::optional<double> distanceFromFixToLocation(std::optional<double> fixLatitude,
                                                           std::optional<double> fixLongitude,
                                                           std::optional<double> latitude,
                                                           std::optional<double> longitude);

    void scheduleLocalNotificationWithMessageActionDealerId(const std::string& message,
                                                            const std::optional<std::string>& action,
                                                            const std::optional<std::string>& dealerId);
    // The debug notices go here; nothing is shown.
    void scheduleLocalNotificationWithMessage(const std::string&) {}

    // Location-manager delegate.
    void locationManagerDidChangeAuthorizationStatus(os::LocationManager& manager, os::AuthorizationStatus status) override;
    void locationManagerDidUpdateLocations(os::LocationManager& manager,
                                           const std::vector<os::Ref<os::Location>>& locations) override;
    void locationManagerDidFailWithError(os::LocationManager& manager, const os::Error& error) override;
    void locationManagerDidEnterRegion(os::LocationManager& manager, const os::Ref<os::Region>& region) override;
    void locationManagerDidExitRegion(os::LocationManager& manager, const os::Ref<os::Region>& region) override;

    std::string className() const override { return "ZVLocationService"; }

private:
    // Ends the pending request with this outcome for every waiting caller.
    void finishAuthorizationRequest(os::Ref<os::Location> location, std::optional<os::Error> error);
    void trackLocationAuthStatus(const char* status);
    void postLatLonUpdated(double lat, double lon);

    mutable std::recursive_mutex mutex_;
    long backgroundTask_ = 0;  // the task opened on a region entry; 0 when none
    bool requestPending_ = false;
    bool debugMode_ = false;
    os::Ref<ZVLocation> userLocation_;
    os::Ref<ZVLocationSettings> locationSettings_;
    long regionCount_ = 0;
    std::vector<AuthorizationCallback> authorizationCallbacks_;
    std::optional<os::Date> timeArrivedOnLot_;
    os::Ref<os::LocationManager> locationManager_;
    os::Ref<os::LocationManager> geofenceLocationManager_;
    bool observing_ = false;
    // The dealers the last nearest-dealer search found for the ZIP code in force.
    std::vector<os::Ref<ZVDealer>> dealersOfZip_;
    // The last position the device gave (or test mode's lot): the only one that places the
    // shopper on a lot. A typed ZIP code's centre never does.
    std::optional<os::Coordinate> devicePosition_;
};
