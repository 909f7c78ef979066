#pragma once
// Turns saved listings into dealer geofences: on each save it loads the listing's details, stores
// a 75 m geofence around the dealer and asks the location service to monitor the region. When the
// last saved listing of a dealer is unsaved, the dealer's region and geofence go.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/yardmate/geofence/ZVGeofenceRepository.h"
#include "os/base/NotificationCenter.h"

namespace os {
class Region;
}
class ZVDealer;
class ZVInventoryRepository;
class ZVVehicleInventory;

class ZVGeofenceService : public os::Object {
public:
    static constexpr std::int64_t kRadius = 75;

    static os::Ref<ZVGeofenceService> sharedInstance();
    ZVGeofenceService();
    ~ZVGeofenceService() override;

    const os::Ref<ZVGeofenceRepository>& geofenceRepository() const { return geofenceRepository_; }
    const os::Ref<ZVInventoryRepository>& inventoryRepository() const { return inventoryRepository_; }

    void initialize();
    void inventorySavedNotification(const os::Notification& notification);
    void inventoryUnsavedNotification(const os::Notification& notification);
    void createGeofenceForInventoryItem(const os::Ref<ZVVehicleInventory>& listing);
    void createGeofenceForInventoryItems(const std::vector<os::Ref<ZVVehicleInventory>>& listings);
    bool createGeofenceForInventoryIds(const std::vector<std::string>& ids);
    bool createGeofenceForDealer(const os::Ref<ZVDealer>& dealer);
    os::Ref<os::Region> regionForDealerId(const std::string& dealerId) const;
    void removeGeofenceForInventoryItem(const os::Ref<ZVVehicleInventory>& listing);

    std::string className() const override { return "ZVGeofenceService"; }

private:
    void removeDealerGeofenceIfUnused(const os::Ref<ZVVehicleInventory>& listing);

    mutable std::recursive_mutex mutex_;
    os::Ref<ZVGeofenceRepository> geofenceRepository_;
    os::Ref<ZVInventoryRepository> inventoryRepository_;
    bool observing_ = false;
};
