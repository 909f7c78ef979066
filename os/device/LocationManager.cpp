/*
 * Connects one manager to the LocationHub that all managers share. Authorisation, service and
 * region calls are forwarded to the hub, while the updating flag, the distance filter and the last
 * fixes stay in the manager. Fixes enter through deviceDidUpdateLocations, pass the filter and
 * leave through LocationHub::toDelegate. The methods that report to the delegate call
 * shared_from_this, so a manager must be held by a Ref before they are used.
 */
#include "os/device/LocationManager.h"

#include <cmath>

#include <fmt/format.h>

#include "os/base/Log.h"
#include "os/device/LocationHub.h"

namespace os {

const char* const kLocationErrorDomain = "os.location";

// The hub is given a plain pointer that keeps nothing alive, so the destructor has to take it out
// again.
LocationManager::LocationManager() : hub_(LocationHub::sharedInstance()) { hub_->addManager(this); }

LocationManager::~LocationManager() { hub_->removeManager(this); }

AuthorizationStatus LocationManager::authorizationStatus() { return LocationHub::sharedInstance()->status(); }
bool LocationManager::locationServicesEnabled() { return LocationHub::sharedInstance()->servicesEnabled(); }
bool LocationManager::isMonitoringAvailable() { return LocationHub::sharedInstance()->monitoringAvailable(); }

bool LocationManager::respondsToRequestAlwaysAuthorization() const { return hub_->requestAlwaysAvailable(); }

void LocationManager::requestAlwaysAuthorization() {
    if (!hub_->requestAlwaysAvailable()) {
        log(LogLevel::Debug, "Location: this device has no request for permanent authorisation");
        return;
    }
    hub_->requestAuthorization(kAuthorizationStatusAuthorizedAlways);
}

void LocationManager::requestWhenInUseAuthorization() {
    hub_->requestAuthorization(kAuthorizationStatusAuthorizedWhenInUse);
}

void LocationManager::startUpdatingLocation() {
    const bool wasUpdating = updating_;
    updating_ = true;
    auto status = hub_->status();
    const bool authorized = status == kAuthorizationStatusAuthorizedAlways || status == kAuthorizationStatusAuthorizedWhenInUse;
    // Only the change from stopped to updating delivers the known position; a repeated start while
    // authorised does not send it again.
    if (hub_->servicesEnabled() && authorized && !wasUpdating) {
        // A device that already knows where it is says so at once, without waiting for a move.
        if (auto known = hub_->position()) deviceDidUpdateLocations({known});
        return;
    }
    // Unlike the known position, the error is reported on every call, and updating_ stays true
    // after it. With services on and the status not determined, neither branch applies and the
    // start is silent.
    if (!hub_->servicesEnabled() || status == kAuthorizationStatusDenied || status == kAuthorizationStatusRestricted) {
        auto self = std::static_pointer_cast<LocationManager>(shared_from_this());
        Error error(kLocationErrorDomain, kLocationErrorDenied,
                    Dictionary{{kLocalizedDescriptionKey, "location services denied"}});
        LocationHub::toDelegate(self, [error](LocationManagerDelegate& d, LocationManager& m) {
            d.locationManagerDidFailWithError(m, error);
        });
    }
}

// lastDelivered_ is kept, so after a restart the filter still measures from the last fix delivered
// before the stop.
void LocationManager::stopUpdatingLocation() { updating_ = false; }

void LocationManager::deviceDidUpdateLocations(const std::vector<Ref<Location>>& locations) {
    std::vector<Ref<Location>> delivered;
    for (auto& fix : locations) {
        if (!fix) continue;
        // Set before the filter is applied, so location() also returns fixes the delegate never
        // hears of.
        location_ = fix;
        // The distance is taken from the last delivered fix, not the previous one, so small moves
        // add up. With a filter of 100, fixes 60 and then 120 metres away in one direction give
        // one delivery, the second. The first fix has nothing to compare with and passes.
        bool filtered = std::isfinite(distanceFilter_) && distanceFilter_ >= 0 && lastDelivered_ &&
                        fix->distanceFromLocation(*lastDelivered_) < distanceFilter_;
        if (filtered) continue;
        lastDelivered_ = fix;
        delivered.push_back(fix);
    }
    if (delivered.empty()) return;
    auto self = std::static_pointer_cast<LocationManager>(shared_from_this());
    LocationHub::toDelegate(self, [delivered](LocationManagerDelegate& d, LocationManager& m) {
        d.locationManagerDidUpdateLocations(m, delivered);
    });
}

void LocationManager::startMonitoringForRegion(const Ref<Region>& region) {
    auto self = std::static_pointer_cast<LocationManager>(shared_from_this());
    if (auto error = hub_->startMonitoring(region)) {
        log(LogLevel::Warn, "Location: monitoring failed: " + error->localizedDescription());
        LocationHub::toDelegate(self, [region, e = *error](LocationManagerDelegate& d, LocationManager& m) {
            d.locationManagerMonitoringDidFailForRegion(m, region, e);
        });
        return;
    }
    // Handed over before determineState, which may announce an entry, so the start is reported
    // first.
    LocationHub::toDelegate(self, [region](LocationManagerDelegate& d, LocationManager& m) {
        d.locationManagerDidStartMonitoringForRegion(m, region);
    });
    hub_->determineState(region->identifier());
}

void LocationManager::stopMonitoringForRegion(const Ref<Region>& region) {
    if (region) hub_->stopMonitoring(region->identifier());
}

std::vector<Ref<Region>> LocationManager::monitoredRegions() const { return hub_->regions(); }

double LocationManager::maximumRegionMonitoringDistance() const { return hub_->maximumRegionMonitoringDistance(); }

std::string LocationManager::description() const {
    return fmt::format("<LocationManager updating={} accuracy={} filter={}>", updating_, desiredAccuracy_,
                       distanceFilter_);
}

}  // namespace os
