#pragma once
// A position on the earth and the one distance formula the system uses.
//
// Distances are great-circle distances by the haversine formula on a sphere of radius
// kEarthRadiusMetres (6,371,000 m). Every part of the system, fixtures and tests included, measures
// with distanceBetween(), so a threshold such as "within 75 m" means the same everywhere.
#include <string>

namespace os {

constexpr double kEarthRadiusMetres = 6371000.0;
constexpr double kMilesPerMetre = 0.000621371192;

struct Coordinate {
    double latitude = 0;   // degrees, -90 ... 90
    double longitude = 0;  // degrees, -180 ... 180

    // Finite and inside the ranges above.
    bool isValid() const;
    bool operator==(const Coordinate& o) const = default;
    std::string description() const;  // "<lat>,<lon>"
};

// Metres between two coordinates (haversine, R = kEarthRadiusMetres). NaN when either is invalid.
double distanceBetween(const Coordinate& a, const Coordinate& b);

// Metres as miles (x 0.000621371192).
inline double metresToMiles(double metres) { return metres * kMilesPerMetre; }

// The coordinate `metres` away from `from` towards `bearingDegrees` (0 north, 90 east), on the
// same sphere; for building positions at a chosen distance.
Coordinate coordinateAtDistance(const Coordinate& from, double metres, double bearingDegrees);

}  // namespace os
