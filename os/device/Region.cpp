/*
 * Implements a circular area that can test a coordinate, be compared, and be turned into a
 * dictionary and back. The constructor accepts its arguments unchecked; validation happens in
 * fromDictionary, which rejects bad input before it builds a region.
 */
#include "os/device/Region.h"

#include <cmath>

#include <fmt/format.h>

namespace os {

Region::Region(Coordinate center, double radius, std::string identifier)
    : center_(center), radius_(radius), identifier_(std::move(identifier)) {}

bool Region::containsCoordinate(const Coordinate& c) const {
    double d = distanceBetween(center_, c);
    // A distance or radius that is NaN or infinite counts as outside, so even an infinite radius
    // contains nothing.
    if (!std::isfinite(d) || !std::isfinite(radius_)) return false;
    // Only the distance is truncated: with a radius of 75.5, a distance of 75.9 becomes 75 and is
    // inside, while 76.0 is not.
    return std::floor(d) <= radius_;
}

Dictionary Region::dictionary() const {
    return Dictionary{{"identifier", identifier_},
                      {"latitude", center_.latitude},
                      {"longitude", center_.longitude},
                      {"radius", radius_},
                      {"notifyOnEntry", notifyOnEntry_},
                      {"notifyOnExit", notifyOnExit_}};
}

Ref<Region> Region::fromDictionary(const Value& value) {
    auto* d = value.dictionary();
    if (!d) return nullptr;
    auto* identifier = d->get("identifier").text();
    auto lat = d->get("latitude").number();
    auto lon = d->get("longitude").number();
    auto radius = d->get("radius").number();
    if (!identifier || identifier->empty() || !lat || !lon || !radius) return nullptr;
    Coordinate center{*lat, *lon};
    if (!center.isValid() || !std::isfinite(*radius) || *radius <= 0) return nullptr;
    auto region = make<Region>(center, *radius, *identifier);
    // The flags are optional: when one is absent or not a boolean, it falls back to true, the same
    // default a new region has.
    region->setNotifyOnEntry(d->get("notifyOnEntry").boolean().value_or(true));
    region->setNotifyOnExit(d->get("notifyOnExit").boolean().value_or(true));
    return region;
}

bool Region::isEqual(const Object& other) const {
    auto* o = dynamic_cast<const Region*>(&other);
    return o && o->identifier_ == identifier_ && o->center_ == center_ && o->radius_ == radius_ &&
           o->notifyOnEntry_ == notifyOnEntry_ && o->notifyOnExit_ == notifyOnExit_;
}

// Equal regions share an identifier and so a hash; regions that differ only in radius or flags
// collide and are told apart by isEqual.
std::size_t Region::hash() const { return std::hash<std::string>()(identifier_); }

std::string Region::description() const {
    return fmt::format("Region \"{}\" <{}> radius {:.2f}m", identifier_, center_.description(), radius_);
}

}  // namespace os
