#pragma once
// One position fix: coordinate, horizontal accuracy and the time it was taken.
//
// A negative horizontal accuracy marks the fix invalid. The age is measured on os::Clock.
// Whether a fix is good enough (young and accurate) is the caller's decision.
#include <string>

#include "os/base/Object.h"
#include "os/device/Coordinate.h"

namespace os {

class Location : public Object {
public:
    // `timestamp` in seconds since 1970 (os::Clock time).
    Location(Coordinate coordinate, double horizontalAccuracy, double timestamp);
    // A fix taken now, accuracy 0.
    Location(double latitude, double longitude);

    const Coordinate& coordinate() const { return coordinate_; }
    double horizontalAccuracy() const { return horizontalAccuracy_; }
    double timestamp() const { return timestamp_; }
    // Seconds since the fix was taken (os::Clock::now() - timestamp()).
    double age() const;
    bool hasValidAccuracy() const { return horizontalAccuracy_ >= 0; }

    // Metres to `other` (distanceBetween()).
    double distanceFromLocation(const Location& other) const;

    bool isEqual(const Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;

private:
    Coordinate coordinate_;
    double horizontalAccuracy_;
    double timestamp_;
};

}  // namespace os
