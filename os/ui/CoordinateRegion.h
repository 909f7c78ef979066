#pragma once
// A map region: a centre and a span in degrees. Valid when the centre is a valid coordinate, the
// spans are positive and finite, and the region stays within latitude -90..90 and spans at most
// 360 degrees of longitude.
#include <string>

#include "os/device/Coordinate.h"

namespace os {

struct CoordinateSpan {
    double latitudeDelta = 0;
    double longitudeDelta = 0;
    bool operator==(const CoordinateSpan&) const = default;
};

struct CoordinateRegion {
    Coordinate center;
    CoordinateSpan span;

    bool isValid() const;
    // A region `latitudeMetres` tall and `longitudeMetres` wide around `center`.
    static CoordinateRegion makeWithDistance(Coordinate center, double latitudeMetres, double longitudeMetres);
    bool operator==(const CoordinateRegion&) const = default;
    std::string description() const;  // "<center:lat,lon span:dlat,dlon>"
};

}  // namespace os
