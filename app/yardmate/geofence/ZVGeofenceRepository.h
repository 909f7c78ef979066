#pragma once
// The process-wide list of geofences and its persistence: the user default "GEOFENCES" holds the
// list as one pretty-printed JSON text (an array of objects). Every operation holds the
// repository's re-entrant lock, so the service may add on a background thread while the main
// thread reads.
#include <mutex>
#include <string>
#include <vector>

#include "app/yardmate/geofence/ZVGeofence.h"

class ZVGeofenceRepository : public os::Object {
public:
    static constexpr const char* kDefaultsKey = "GEOFENCES";
    // A stored text longer than this is not read (the list starts empty).
    static constexpr std::size_t kMaxStoredBytes = 4 * 1024 * 1024;

    static os::Ref<ZVGeofenceRepository> sharedInstance();
    ZVGeofenceRepository();

    bool contains(const os::Ref<ZVGeofence>& geofence) const;
    void add(const os::Ref<ZVGeofence>& geofence);
    void remove(const os::Ref<ZVGeofence>& geofence);
    void removeAll();
    std::vector<os::Ref<ZVGeofence>> getAll() const;
    os::Ref<ZVGeofence> getByRegionId(const std::string& regionId) const;
    void persistToBackingStore();
    // The geofences a stored "GEOFENCES" text holds: none when it is too large, not JSON or not an
    // array; elements that are no object or lack a numeric coordinate are dropped.
    static std::vector<os::Ref<ZVGeofence>> geofencesFromStoredText(const std::string& text);
    void loadFromBackingStore();

    std::string className() const override { return "ZVGeofenceRepository"; }

private:
    mutable std::recursive_mutex mutex_;
    std::vector<os::Ref<ZVGeofence>> list_;
};
