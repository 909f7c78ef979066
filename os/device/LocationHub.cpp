/*
 * Holds the location state shared by all managers: authorisation, device facts, last position and
 * monitored regions. A new fix goes to the updating managers and is then compared with each
 * region's remembered state; a change of side becomes an entry or exit call. Delegate calls are
 * queued on the main queue through toDelegate(), after mutex_ has been released. Regions are read
 * from their file on first need and rewritten whenever the set changes, while the inside or
 * outside states live in memory alone.
 */
#include "os/device/LocationHub.h"

#include <algorithm>
#include <cmath>

#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/FileManager.h"
#include "os/storage/PropertyList.h"
#include "os/storage/Sandbox.h"

namespace os {

namespace {
constexpr std::uint64_t kMaxRegionsFileSize = 1024 * 1024;

// Not determined, denied and the like all count as unauthorised.
bool isAuthorized(AuthorizationStatus s) {
    return s == kAuthorizationStatusAuthorizedAlways || s == kAuthorizationStatusAuthorizedWhenInUse;
}
}  // namespace

Ref<LocationHub> LocationHub::sharedInstance() { return sharedSingleton<LocationHub>(); }

LocationHub::LocationHub() = default;

AuthorizationStatus LocationHub::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void LocationHub::setStatus(AuthorizationStatus status) {
    {
        std::lock_guard lock(mutex_);
        // Setting the same status again is silent, so delegates hear of real changes only.
        if (status_ == status) return;
        status_ = status;
    }
    // managers() takes mutex_ itself, so the block above has to release it first. The lambda
    // carries the status by value and reports this change even if another follows before it runs.
    for (auto& manager : managers())
        toDelegate(manager, [status](LocationManagerDelegate& d, LocationManager& m) {
            d.locationManagerDidChangeAuthorizationStatus(m, status);
        });
}

bool LocationHub::servicesEnabled() const {
    std::lock_guard lock(mutex_);
    return servicesEnabled_;
}
void LocationHub::setServicesEnabled(bool on) {
    std::lock_guard lock(mutex_);
    servicesEnabled_ = on;
}
bool LocationHub::monitoringAvailable() const {
    std::lock_guard lock(mutex_);
    return monitoringAvailable_;
}
void LocationHub::setMonitoringAvailable(bool on) {
    std::lock_guard lock(mutex_);
    monitoringAvailable_ = on;
}
bool LocationHub::requestAlwaysAvailable() const {
    std::lock_guard lock(mutex_);
    return requestAlwaysAvailable_;
}
void LocationHub::setRequestAlwaysAvailable(bool on) {
    std::lock_guard lock(mutex_);
    requestAlwaysAvailable_ = on;
}
double LocationHub::maximumRegionMonitoringDistance() const {
    std::lock_guard lock(mutex_);
    return maximumDistance_;
}
void LocationHub::setMaximumRegionMonitoringDistance(double metres) {
    std::lock_guard lock(mutex_);
    maximumDistance_ = metres;
}
std::size_t LocationHub::regionLimit() const {
    std::lock_guard lock(mutex_);
    return regionLimit_;
}
void LocationHub::setRegionLimit(std::size_t limit) {
    std::lock_guard lock(mutex_);
    regionLimit_ = limit;
}

void LocationHub::setAuthorizationAnswer(std::optional<AuthorizationStatus> answer) {
    std::lock_guard lock(mutex_);
    answer_ = answer;
}
void LocationHub::setAuthorizationRequestsHeld(bool held) {
    std::lock_guard lock(mutex_);
    held_ = held;
}

// Every request is counted, including those that are held or come after the status is settled.
// Otherwise the configured answer applies, or the status asked for: asking for when-in-use with no
// answer set grants when-in-use.
void LocationHub::requestAuthorization(AuthorizationStatus asked) {
    AuthorizationStatus answer;
    {
        std::lock_guard lock(mutex_);
        ++requests_;
        if (status_ != kAuthorizationStatusNotDetermined || held_) return;
        answer = answer_.value_or(asked);
    }
    // Called after the unlock because setStatus() locks mutex_ again and informs the delegates.
    setStatus(answer);
}

int LocationHub::authorizationRequestCount() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// The list holds plain pointers and does not keep a manager alive, so each one must be taken out
// with removeManager() before its memory goes.
void LocationHub::addManager(LocationManager* manager) {
    std::lock_guard lock(mutex_);
    managers_.push_back(manager);
}

void LocationHub::removeManager(LocationManager* manager) {
    std::lock_guard lock(mutex_);
    std::erase(managers_, manager);
}

// Returns strong references, so callers can walk the result without the lock while managers are
// added or removed, and none listed can vanish during the walk.
std::vector<Ref<LocationManager>> LocationHub::managers() const {
    std::lock_guard lock(mutex_);
    std::vector<Ref<LocationManager>> out;
    for (auto* m : managers_) {
        // A manager being destroyed is still listed until its destructor takes it out.
        if (auto ref = std::static_pointer_cast<LocationManager>(m->weak_from_this().lock())) out.push_back(ref);
    }
    return out;
}

void LocationHub::toDelegate(const Ref<LocationManager>& manager,
                             std::function<void(LocationManagerDelegate&, LocationManager&)> call) {
    // The queued block keeps the manager alive, but the delegate is looked up when the block runs:
    // one set in the meantime gets the call, and one that is gone is skipped.
    DispatchQueue::main()->async([manager, call = std::move(call)] {
        if (auto d = manager->delegate().lock()) call(*d, *manager);
    });
}

void LocationHub::updatePosition(const Ref<Location>& location) {
    if (!location) return;
    bool authorized;
    bool monitoring;
    {
        std::lock_guard lock(mutex_);
        // Stored even without authorisation, so position() reports the latest fix although no
        // manager is told of it.
        position_ = location;
        authorized = servicesEnabled_ && isAuthorized(status_);
        monitoring = authorized && monitoringAvailable_;
    }
    if (!authorized) return;
    for (auto& manager : managers())
        if (manager->isUpdatingLocation()) manager->deviceDidUpdateLocations({location});
    // A fix with negative accuracy still reaches the updating managers but must not move the
    // device in or out of a region.
    if (!monitoring || !location->hasValidAccuracy()) return;

    // Crossings are gathered under the lock and announced after it, since announceRegion() calls
    // managers(), which locks again.
    std::vector<std::pair<Ref<Region>, bool>> crossings;
    {
        std::lock_guard lock(mutex_);
        loadRegionsLocked();
        for (auto& [id, region] : regions_) {
            RegionState now =
                region->containsCoordinate(location->coordinate()) ? RegionState::Inside : RegionState::Outside;
            RegionState& was = states_[id];
            // A region still Unknown counts as entered when the first fix is inside, but gives no
            // exit when it is outside. The states Unknown, Outside, Inside, Inside, Outside thus
            // produce one entry and one exit.
            if (now == RegionState::Inside && was != RegionState::Inside) crossings.emplace_back(region, true);
            if (now == RegionState::Outside && was == RegionState::Inside) crossings.emplace_back(region, false);
            was = now;
        }
    }
    for (auto& [region, entering] : crossings) announceRegion(region, entering);
}

Ref<Location> LocationHub::position() const {
    std::lock_guard lock(mutex_);
    return position_;
}

void LocationHub::announceRegion(const Ref<Region>& region, bool entering) {
    // The region's flags mute the call and nothing else; the caller has already recorded the new
    // state, so later crossings are still judged correctly.
    if (entering ? !region->notifyOnEntry() : !region->notifyOnExit()) return;
    // Goes to every listed manager, whether or not it is updating its location.
    for (auto& manager : managers())
        toDelegate(manager, [region, entering](LocationManagerDelegate& d, LocationManager& m) {
            if (entering)
                d.locationManagerDidEnterRegion(m, region);
            else
                d.locationManagerDidExitRegion(m, region);
        });
}

// Checks run in order and the first failure is returned, with nothing changed in the monitored
// set. On success the region is stored and saved, and nullopt is returned.
std::optional<Error> LocationHub::startMonitoring(const Ref<Region>& region) {
    auto fail = [](long code, const std::string& reason) {
        return Error(kLocationErrorDomain, code, Dictionary{{kLocalizedDescriptionKey, reason}});
    };
    if (!region) return fail(kLocationErrorRegionMonitoringFailure, "no region");
    std::lock_guard lock(mutex_);
    if (!monitoringAvailable_) return fail(kLocationErrorRegionMonitoringFailure, "region monitoring unavailable");
    if (!servicesEnabled_ || !isAuthorized(status_))
        return fail(kLocationErrorRegionMonitoringDenied, "region monitoring not authorised");
    if (region->identifier().empty()) return fail(kLocationErrorRegionMonitoringFailure, "region without identifier");
    if (!region->center().isValid()) return fail(kLocationErrorRegionMonitoringFailure, "invalid region centre");
    // The finite test is needed for NaN, which is neither <= 0 nor greater than the maximum and
    // would pass both comparisons.
    if (!std::isfinite(region->radius()) || region->radius() <= 0)
        return fail(kLocationErrorRegionMonitoringFailure, "invalid region radius");
    if (region->radius() > maximumDistance_)
        return fail(kLocationErrorRegionMonitoringFailure, "region radius over the maximum monitoring distance");
    // Regions kept from an earlier run must be loaded before counting, or they would escape the
    // limit and be missing from the next save.
    loadRegionsLocked();
    // The limit applies to new identifiers only. With a limit of 2 and "a" and "b" monitored, "a"
    // may be replaced but "c" is refused.
    if (!regions_.count(region->identifier()) && regions_.size() >= regionLimit_)
        return fail(kLocationErrorRegionMonitoringFailure, "too many monitored regions");
    // A copy: later changes to the caller's object do not reach the monitored set.
    auto kept = make<Region>(region->center(), region->radius(), region->identifier());
    kept->setNotifyOnEntry(region->notifyOnEntry());
    kept->setNotifyOnExit(region->notifyOnExit());
    auto existing = regions_.find(kept->identifier());
    // Has to be worked out before the assignment below, after which the stored region would be
    // compared with itself.
    bool same = existing != regions_.end() && existing->second->isEqual(*kept);
    regions_[kept->identifier()] = kept;
    if (!same) states_[kept->identifier()] = RegionState::Unknown;  // the same region again keeps its state
    saveRegionsLocked();
    return std::nullopt;
}

// Settles a region that no fix has judged yet, using the last position, so that starting to
// monitor while already inside can report an entry without waiting for a move.
void LocationHub::determineState(const std::string& identifier) {
    Ref<Region> region;
    {
        std::lock_guard lock(mutex_);
        if (!position_ || !position_->hasValidAccuracy() || !servicesEnabled_ || !isAuthorized(status_) ||
            !monitoringAvailable_)
            return;
        auto it = regions_.find(identifier);
        if (it == regions_.end()) return;
        RegionState& state = states_[identifier];
        // A state already known came from a fix or a forced crossing; going on would announce the
        // same entry twice.
        if (state != RegionState::Unknown) return;
        bool inside = it->second->containsCoordinate(position_->coordinate());
        state = inside ? RegionState::Inside : RegionState::Outside;
        // Being outside is recorded silently, as it is for a first fix.
        if (!inside) return;
        region = it->second;
    }
    announceRegion(region, true);
}

void LocationHub::stopMonitoring(const std::string& identifier) {
    std::lock_guard lock(mutex_);
    // Needed first so that a region saved by an earlier run can be stopped, and so that the save
    // below writes the full remaining list.
    loadRegionsLocked();
    // An unknown identifier leaves the file alone.
    if (regions_.erase(identifier) == 0) return;
    states_.erase(identifier);
    saveRegionsLocked();
}

std::vector<Ref<Region>> LocationHub::regions() const {
    std::lock_guard lock(mutex_);
    loadRegionsLocked();
    std::vector<Ref<Region>> out;
    for (auto& [id, region] : regions_) out.push_back(region);
    return out;
}

// Forces the state without looking at the old one, the position or the authorisation, so two
// entries in a row are both announced. True means that the region is monitored, even if its flags
// mute the call.
bool LocationHub::crossRegion(const std::string& identifier, bool entering) {
    Ref<Region> region;
    {
        std::lock_guard lock(mutex_);
        loadRegionsLocked();
        auto it = regions_.find(identifier);
        if (it == regions_.end()) return false;
        region = it->second;
        states_[identifier] = entering ? RegionState::Inside : RegionState::Outside;
    }
    announceRegion(region, entering);
    return true;
}

// Empty when there is no Library folder; loading then finds nothing and saving only logs a
// warning.
std::string LocationHub::regionsFile() {
    std::string library = Sandbox::libraryPath();
    return library.empty() ? std::string() : library + "/Location/regions.plist";
}

void LocationHub::loadRegionsLocked() const {
    if (loaded_) return;
    // Set before the work, so the file is tried once per hub whatever the outcome, and a damaged
    // one is not reported at each call.
    loaded_ = true;
    std::string path = regionsFile();
    if (path.empty()) return;
    auto fm = FileManager::defaultManager();
    if (!fm->fileExistsAtPath(path)) return;
    Error error;
    auto data = fm->contentsAtPath(path, &error, kMaxRegionsFileSize);
    // Reading and parsing share `error`, so the message below describes whichever of the two
    // failed.
    std::optional<Value> value = data ? PropertyList::parse(*data, &error) : std::nullopt;
    if (!value || !value->array()) {
        std::string problem = value ? "not a list" : error.localizedDescription();
        auto aside = fm->setAsideDamagedItemAtPath(path);
        log(LogLevel::Error, "Location: monitored regions file " + path + " is unusable (" + problem + "); " +
                                 (aside ? "set aside as " + *aside : std::string("could not set it aside")) +
                                 "; starting with none");
        return;
    }
    for (const Value& entry : *value->array()) {
        auto region = Region::fromDictionary(entry);
        // A malformed entry costs only itself; the remaining regions are still loaded.
        if (!region) {
            log(LogLevel::Warn, "Location: skipped a malformed monitored region in " + path);
            continue;
        }
        if (regions_.size() >= regionLimit_) break;
        regions_[region->identifier()] = region;
        // States are not stored in the file, so the first valid fix inside a reloaded region
        // counts as an entry.
        states_[region->identifier()] = RegionState::Unknown;
    }
}

// Rewrites the whole list; the caller holds mutex_. A failure is logged and not returned, and the
// set in memory stays in force.
void LocationHub::saveRegionsLocked() const {
    std::string path = regionsFile();
    if (path.empty()) {
        log(LogLevel::Warn, "Location: no Library folder; monitored regions are not kept");
        return;
    }
    Array list;
    for (auto& [id, region] : regions_) list.push_back(region->dictionary());
    auto data = PropertyList::writeData(Value(std::move(list)));
    auto fm = FileManager::defaultManager();
    Error error;
    std::string folder = path.substr(0, path.rfind('/'));
    // Each step runs only if the one before it succeeded, so *data is not read when encoding
    // failed.
    if (!data || !fm->createDirectoryAtPath(folder, true, &error) || !fm->writeData(*data, path, true, &error))
        log(LogLevel::Error, "Location: could not write monitored regions to " + path);
}

}  // namespace os
