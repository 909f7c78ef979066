#pragma once
// Drives the device's location side: tests use it directly, the application through a route file
// (--location). Every call is made on the main thread; delegate calls follow on the main queue.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/device/LocationManager.h"

namespace os {

class LocationDriver {
public:
    // Device facts (shared by every manager). Setting a new status tells every delegate.
    static void setAuthorizationStatus(AuthorizationStatus status);
    static void setLocationServicesEnabled(bool on);
    static void setMonitoringAvailable(bool on);
    static void setRequestAlwaysAuthorizationAvailable(bool on);
    static void setMaximumRegionMonitoringDistance(double metres);
    static void setMonitoredRegionLimit(std::size_t limit);

    // How authorisation requests made while the status is not determined are answered: with
    // `answer`, or (nullopt, the default) with what was asked for. Held requests stay unanswered
    // until setAuthorizationStatus().
    static void setAuthorizationAnswer(std::optional<AuthorizationStatus> answer);
    static void setAuthorizationRequestsHeld(bool held);
    static int authorizationRequestCount();

    // A fix taken `age` seconds ago (os::Clock), with `accuracy` metres (negative: invalid).
    static Ref<Location> makeLocation(double latitude, double longitude, double accuracy = 5, double age = 0);

    // The device moves: every updating manager is given the fix (while authorised), and the
    // monitored regions are entered and left as it says.
    static void moveTo(double latitude, double longitude, double accuracy = 5, double age = 0);
    static void moveTo(const Ref<Location>& location);
    static Ref<Location> currentLocation();

    // Fixes to one chosen manager only, updating or not; regions are not involved.
    static void deliverLocations(const Ref<LocationManager>& manager, const std::vector<Ref<Location>>& locations);
    // A failure to one manager, or (nullptr) to every updating manager.
    static void failWithError(const Ref<LocationManager>& manager, const Error& error);
    static Error locationUnknownError();

    // Entry into or exit from a monitored region, whatever the position; false when no region
    // with that identifier is monitored.
    static bool enterRegion(const std::string& identifier);
    static bool exitRegion(const std::string& identifier);
};

}  // namespace os
