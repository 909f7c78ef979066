/*
 * Gives tests and route playback a static front to the location state. Device facts, movements and
 * region crossings are forwarded to the shared LocationHub, which stores them and informs the
 * delegates. Deliveries and failures meant for one manager go to that manager without changing the
 * hub's position.
 */
#include "os/device/LocationDriver.h"

#include "os/device/LocationHub.h"
#include "os/runtime/Clock.h"

namespace os {

namespace {
// Looked up at each call and not kept, so the driver holds no hub of its own.
Ref<LocationHub> hub() { return LocationHub::sharedInstance(); }
}  // namespace

void LocationDriver::setAuthorizationStatus(AuthorizationStatus status) { hub()->setStatus(status); }
void LocationDriver::setLocationServicesEnabled(bool on) { hub()->setServicesEnabled(on); }
void LocationDriver::setMonitoringAvailable(bool on) { hub()->setMonitoringAvailable(on); }
void LocationDriver::setRequestAlwaysAuthorizationAvailable(bool on) { hub()->setRequestAlwaysAvailable(on); }
void LocationDriver::setMaximumRegionMonitoringDistance(double metres) {
    hub()->setMaximumRegionMonitoringDistance(metres);
}
void LocationDriver::setMonitoredRegionLimit(std::size_t limit) { hub()->setRegionLimit(limit); }
void LocationDriver::setAuthorizationAnswer(std::optional<AuthorizationStatus> answer) {
    hub()->setAuthorizationAnswer(answer);
}
void LocationDriver::setAuthorizationRequestsHeld(bool held) { hub()->setAuthorizationRequestsHeld(held); }
int LocationDriver::authorizationRequestCount() { return hub()->authorizationRequestCount(); }

Ref<Location> LocationDriver::makeLocation(double latitude, double longitude, double accuracy, double age) {
    // The age is taken off the current time: at clock time 1000 an age of 30 gives timestamp 970.
    return make<Location>(Coordinate{latitude, longitude}, accuracy, Clock::now() - age);
}

void LocationDriver::moveTo(double latitude, double longitude, double accuracy, double age) {
    moveTo(makeLocation(latitude, longitude, accuracy, age));
}

void LocationDriver::moveTo(const Ref<Location>& location) { hub()->updatePosition(location); }

Ref<Location> LocationDriver::currentLocation() { return hub()->position(); }

void LocationDriver::deliverLocations(const Ref<LocationManager>& manager, const std::vector<Ref<Location>>& locations) {
    if (manager) manager->deviceDidUpdateLocations(locations);
}

void LocationDriver::failWithError(const Ref<LocationManager>& manager, const Error& error) {
    // The error is captured by value because the call runs later on the main queue, when the
    // caller's reference may be gone.
    auto call = [error](LocationManagerDelegate& d, LocationManager& m) { d.locationManagerDidFailWithError(m, error); };
    if (manager) {
        // A named manager gets the failure whether or not it is updating.
        LocationHub::toDelegate(manager, call);
        return;
    }
    for (auto& m : hub()->managers())
        if (m->isUpdatingLocation()) LocationHub::toDelegate(m, call);
}

Error LocationDriver::locationUnknownError() {
    return Error(kLocationErrorDomain, kLocationErrorLocationUnknown,
                 Dictionary{{kLocalizedDescriptionKey, "location unknown"}});
}

// The hub also records the new state. After a forced entry, a later fix outside the region
// therefore counts as an exit.
bool LocationDriver::enterRegion(const std::string& identifier) { return hub()->crossRegion(identifier, true); }
bool LocationDriver::exitRegion(const std::string& identifier) { return hub()->crossRegion(identifier, false); }

}  // namespace os
