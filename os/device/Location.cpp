/*
 * Implements a position fix whose values are set at construction, with its age, distance, equality
 * and hash derived from them.
 */
#include "os/device/Location.h"

#include <functional>

#include <fmt/format.h>

#include "os/runtime/Clock.h"

namespace os {

Location::Location(Coordinate coordinate, double horizontalAccuracy, double timestamp)
    : coordinate_(coordinate), horizontalAccuracy_(horizontalAccuracy), timestamp_(timestamp) {}

Location::Location(double latitude, double longitude) : Location({latitude, longitude}, 0, Clock::now()) {}

// Negative when the timestamp lies ahead of the clock.
double Location::age() const { return Clock::now() - timestamp_; }

double Location::distanceFromLocation(const Location& other) const {
    return distanceBetween(coordinate_, other.coordinate_);
}

bool Location::isEqual(const Object& other) const {
    // An object of another type gives a null pointer and compares unequal.
    auto* o = dynamic_cast<const Location*>(&other);
    return o && o->coordinate_ == coordinate_ && o->horizontalAccuracy_ == horizontalAccuracy_ &&
           o->timestamp_ == timestamp_;
}

std::size_t Location::hash() const {
    std::hash<double> h;
    // Accuracy is left out, which still gives equal fixes equal hashes. The shifts keep equal
    // latitude and longitude from cancelling out.
    return h(coordinate_.latitude) ^ (h(coordinate_.longitude) << 1) ^ (h(timestamp_) << 2);
}

std::string Location::description() const {
    return fmt::format("<{}> +/- {:.2f}m @ {:.3f}", coordinate_.description(), horizontalAccuracy_, timestamp_);
}

}  // namespace os
