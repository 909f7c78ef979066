#pragma once
// Makes sure a ZIP code and its region are known before local requests, and is the one place
// that changes the ZIP code in force: a typed ZIP code, or the device position while
// "use current location" is on. Announces "ZVLocationNotificationTypeZipUdated" and
// "ZVLocationNotificationTypeRegionUdated". Changes to the user location, the announcements and
// the callbacks that follow a reply run on the main queue.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVRegionRepository.h"
#include "app/vehicles/location/ZVZipSelectionPrompt.h"

class ZVZipController : public os::Object {
public:
    static constexpr const char* kZipUpdatedNotification = "ZVLocationNotificationTypeZipUdated";
    static constexpr const char* kRegionUpdatedNotification = "ZVLocationNotificationTypeRegionUdated";
    // Posted on the main thread when the ZIP code and region of the device position could not be
    // looked up (the service was not reached); nothing stored changed.
    static constexpr const char* kLookupFailedNotification = "ZVLocationNotificationTypeLookupFailed";
    static constexpr const char* kComponentKey = "zipController";

    using EnsureCallback =
        std::function<void(std::optional<std::string> zip, os::Ref<ZVRegion> region, std::optional<os::Error> error)>;
    using ValidateCallback = std::function<void(std::optional<os::Error> error)>;

    ZVZipController(os::Ref<ZVLocation> userLocation, os::Ref<ZVLocationSettings> locationSettings,
                    os::Ref<ZVLocationService> locationService, os::Ref<ZVRegionRepository> regionRepository);
    ~ZVZipController() override;
    // The one controller, made from the shared location, settings, location service and region repository.
    static os::Ref<ZVZipController> sharedInstance();
    // Follows the position notification; called once after construction.
    void startObserving();

    const os::Ref<ZVLocation>& userLocation() const { return userLocation_; }
    const os::Ref<ZVLocationSettings>& locationSettings() const { return locationSettings_; }
    const os::Ref<ZVLocationService>& locationService() const { return locationService_; }
    void setLocationService(os::Ref<ZVLocationService> v) { locationService_ = std::move(v); }
    const os::Ref<ZVRegionRepository>& regionRepository() const { return regionRepository_; }
    void setRegionRepository(os::Ref<ZVRegionRepository> v) { regionRepository_ = std::move(v); }
    // The dialog; made on first use by the maker the vehicle selection subsystem installs.
    std::shared_ptr<ZVZipSelectionPrompt> zipSelectionController() const;
    void setZipSelectionController(std::shared_ptr<ZVZipSelectionPrompt> prompt);

    void ensureZipWithCallback(EnsureCallback callback);
    // Only exactly five ASCII digits are sent; anything else fails at once with "zipCodeValidation"/999.
    void validateAndSetZipWithCallback(const std::string& zip, ValidateCallback callback);
    void latLonDidUpdate();
    // The position notice: once the position has moved kLookupDistance from the one last looked
    // up, the ZIP code and region are looked up again; each successful lookup sets the region and
    // posts its notice (the dealer search follows), the ZIP notice only when the ZIP code changed.
    void followPosition();
    static constexpr double kLookupDistance = 250;
    // Whether the last lookup of the device position failed (none has succeeded since).
    static bool positionLookupFailed();

    static bool isFiveDigitZip(const std::string& zip);
    std::string className() const override { return "ZVZipController"; }

private:
    static void post(const char* name);
    // Asks the ZIP code and region of a position. A failure is flagged and announced; an answer runs
    // `takeZip` on the main thread, then renews and announces the region.
    void lookUpPosition(double lat, double lon,
                        std::function<void(ZVZipController&, const std::optional<std::string>&)> takeZip);

    os::Ref<ZVLocation> userLocation_;
    os::Ref<ZVLocationSettings> locationSettings_;
    os::Ref<ZVLocationService> locationService_;
    os::Ref<ZVRegionRepository> regionRepository_;
    mutable std::mutex mutex_;
    mutable std::shared_ptr<ZVZipSelectionPrompt> zipSelectionController_;
    bool observing_ = false;
    std::optional<os::Coordinate> lastLookup_;
};
