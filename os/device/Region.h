#pragma once
// A circular region for monitoring: centre, radius in metres and an identifier.
//
// A coordinate is inside when its distance from the centre, in whole metres (truncated), is at
// most the radius: 75.9 m from the centre is inside a 75 m region, 76.0 m is not.
// Regions are equal when identifier, centre, radius and the notify flags are.
#include <optional>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/device/Coordinate.h"

namespace os {

class Region : public Object {
public:
    Region(Coordinate center, double radius, std::string identifier);

    const Coordinate& center() const { return center_; }
    double radius() const { return radius_; }
    const std::string& identifier() const { return identifier_; }
    bool notifyOnEntry() const { return notifyOnEntry_; }
    void setNotifyOnEntry(bool on) { notifyOnEntry_ = on; }
    bool notifyOnExit() const { return notifyOnExit_; }
    void setNotifyOnExit(bool on) { notifyOnExit_ = on; }

    bool containsCoordinate(const Coordinate& c) const;

    // Persisted form, and its reader (nullptr for anything malformed).
    Dictionary dictionary() const;
    static Ref<Region> fromDictionary(const Value& value);

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    Coordinate center_;
    double radius_;
    std::string identifier_;
    bool notifyOnEntry_ = true;
    bool notifyOnExit_ = true;
};

}  // namespace os
