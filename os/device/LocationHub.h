#pragma once
// The device's side of location: the facts every manager shares (authorisation, availability,
// limits), the live managers, the newest position and the monitored regions with their states.
// Managers and os::LocationDriver use it; the application uses LocationManager.
#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/device/LocationManager.h"

namespace os {

class LocationHub : public Object {
public:
    static Ref<LocationHub> sharedInstance();
    LocationHub();

    // Device facts.
    AuthorizationStatus status() const;
    void setStatus(AuthorizationStatus status);  // delegates hear of a change
    bool servicesEnabled() const;
    void setServicesEnabled(bool on);
    bool monitoringAvailable() const;
    void setMonitoringAvailable(bool on);
    bool requestAlwaysAvailable() const;
    void setRequestAlwaysAvailable(bool on);
    double maximumRegionMonitoringDistance() const;
    void setMaximumRegionMonitoringDistance(double metres);
    std::size_t regionLimit() const;
    void setRegionLimit(std::size_t limit);

    // Authorisation requests: answered at once with `answer` (nullopt: what was asked for) unless
    // held; a held request stays unanswered until the status is set.
    void setAuthorizationAnswer(std::optional<AuthorizationStatus> answer);
    void setAuthorizationRequestsHeld(bool held);
    void requestAuthorization(AuthorizationStatus asked);
    int authorizationRequestCount() const;

    // Live managers.
    void addManager(LocationManager* manager);
    void removeManager(LocationManager* manager);
    std::vector<Ref<LocationManager>> managers() const;

    // Calls `call` on the main queue with the manager and its delegate (when it still has one).
    static void toDelegate(const Ref<LocationManager>& manager,
                           std::function<void(LocationManagerDelegate&, LocationManager&)> call);

    // A new device position: to every updating manager, then the regions.
    void updatePosition(const Ref<Location>& location);
    Ref<Location> position() const;

    // Regions.
    std::optional<Error> startMonitoring(const Ref<Region>& region);
    // A region whose state is unknown takes it from the newest position (when there is a valid
    // one); being inside is announced as an entry.
    void determineState(const std::string& identifier);
    void stopMonitoring(const std::string& identifier);
    std::vector<Ref<Region>> regions() const;
    // Explicit entry or exit (tests); false when no such region is monitored.
    bool crossRegion(const std::string& identifier, bool entering);

private:
    enum class RegionState { Unknown, Inside, Outside };
    void loadRegionsLocked() const;
    void saveRegionsLocked() const;
    static std::string regionsFile();
    void announceRegion(const Ref<Region>& region, bool entering);

    mutable std::mutex mutex_;
    AuthorizationStatus status_ = kAuthorizationStatusNotDetermined;
    bool servicesEnabled_ = true;
    bool monitoringAvailable_ = true;
    bool requestAlwaysAvailable_ = true;
    double maximumDistance_ = 10000;
    std::size_t regionLimit_ = 20;
    std::optional<AuthorizationStatus> answer_;
    bool held_ = false;
    int requests_ = 0;
    std::vector<LocationManager*> managers_;
    Ref<Location> position_;
    mutable bool loaded_ = false;
    mutable std::map<std::string, Ref<Region>> regions_;
    mutable std::map<std::string, RegionState> states_;
};

}  // namespace os
