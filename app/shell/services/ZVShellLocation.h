#pragma once
// Location and ZIP, as start-up, the roots and the settings and admin screens ask for them (the
// vehicle data's location service, location settings, user location and ZIP controller provide
// it). Every member is the provider's to answer.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Object.h"

class ZVShellLocation {
public:
    static constexpr const char* kName = "ZVShellLocation";
    using ZipCallback = std::function<void(std::optional<std::string> zip, std::optional<std::string> region,
                                           std::optional<os::Error> error)>;
    virtual ~ZVShellLocation() = default;

    // The location service's lazy initialisation at start-up.
    virtual void lazyInitialize() = 0;
    // The location settings' use-current-location switch; nullopt when not known (counted as no).
    virtual std::optional<bool> useCurrentLocation() = 0;
    virtual void startUpdatingLocationWithPermission() = 0;
    // Makes sure a ZIP is known (the ZIP controller's ensureZipWithCallback:).
    virtual void ensureZip(ZipCallback callback) = 0;
    // The ZIP selection dialog after a failed ZIP look-up (tablet).
    virtual void promptForZip() = 0;
    // The nearest dealers of the user's location, and whether the nearest dealer would be set now.
    virtual std::vector<os::Ref<os::Object>> nearestDealers() = 0;
    virtual bool shouldSetNearestDealer() = 0;

    // ---- Settings and admin screens ----
    struct LocationSettings {
        bool useCurrentLocation = false;
        bool allowsCoreLocation = false;
        long searchRadius = 50;
        double searchRadiusScale = 0.1855;
        bool debugMode = false;
    };
    // The location settings; nullopt (the defaults above) when not known.
    virtual std::optional<LocationSettings> locationSettings() = 0;
    // Each setter stores the settings ("LocationSettings").
    virtual void setUseCurrentLocation(bool on) = 0;
    virtual void setSearchRadiusWithScale(long radius, double scale) = 0;
    // For the run only.
    virtual void setDebugMode(bool on) = 0;

    struct UserLocation {
        std::optional<std::string> zipCode;
        // The location's own "City, ST" text.
        std::optional<std::string> cityStateCode;
        // The region's fields; all empty when the location has no region.
        bool hasRegion = false;
        std::optional<std::string> regionCityStateCode;
        std::optional<std::string> dma;
        std::optional<std::string> stateCode;
        // The nearest dealer's name, and whether the location is simulated at a dealer.
        std::optional<std::string> nearestDealerName;
        bool testMode = false;
        // The last lookup of the device position's ZIP code failed (the service was not reached).
        bool positionLookupFailed = false;
    };
    virtual UserLocation userLocation() = 0;
    // The ZIP controller's validateAndSetZip:withCallback:. On success the ZIP (and region) are
    // stored and "ZVLocationNotificationTypeZipUdated" / "...RegionUdated" posted before the
    // callback, which may run on any thread; a refused ZIP calls back with the error, of the
    // domain kZipRefusedDomain when the service does not know the ZIP. Any other error means the
    // ZIP could not be checked (the service was not reached); nothing changed either way.
    static constexpr const char* kZipRefusedDomain = "zipCodeValidation";
    virtual void validateAndSetZip(const std::string& zip, std::function<void(std::optional<os::Error>)> callback) = 0;
    // The ZIP controller's latLonDidUpdate: with no location: resolves ZIP and region from the
    // device position.
    virtual void latLonDidUpdate() = 0;
    // Ends the dealer-lot location simulation.
    virtual void exitTestMode() = 0;

    struct MonitoredRegion {
        std::string identifier;
        double latitude = 0;
        double longitude = 0;
        double radius = 0;  // metres
    };
    // The regions the location service's manager monitors.
    virtual std::vector<MonitoredRegion> monitoredRegions() = 0;
};
