/*
 * Checks and prints coordinates, measures between two of them and projects one from another,
 * taking degrees in and giving degrees back while the trigonometry runs in radians.
 */
#include "os/device/Coordinate.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <fmt/format.h>

namespace os {

namespace {
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
}

bool Coordinate::isValid() const {
    return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90 && latitude <= 90 &&
           longitude >= -180 && longitude <= 180;
}

std::string Coordinate::description() const { return fmt::format("{:.6f},{:.6f}", latitude, longitude); }

double distanceBetween(const Coordinate& a, const Coordinate& b) {
    if (!a.isValid() || !b.isValid()) return std::numeric_limits<double>::quiet_NaN();
    double phi1 = a.latitude * kRadiansPerDegree;
    double phi2 = b.latitude * kRadiansPerDegree;
    double dPhi = (b.latitude - a.latitude) * kRadiansPerDegree;
    // No wrapping is needed at the date line: from 179 to -179 the difference is -358 degrees, and
    // the squared sine of half of that equals the one for a difference of 2 degrees.
    double dLambda = (b.longitude - a.longitude) * kRadiansPerDegree;
    double s = std::sin(dPhi / 2) * std::sin(dPhi / 2) +
               std::cos(phi1) * std::cos(phi2) * std::sin(dLambda / 2) * std::sin(dLambda / 2);
    // Above 1, asin would give NaN for nearly opposite points; below 0, sqrt would.
    s = std::min(1.0, std::max(0.0, s));  // rounding can step just outside [0, 1]
    return 2 * kEarthRadiusMetres * std::asin(std::sqrt(s));
}

Coordinate coordinateAtDistance(const Coordinate& from, double metres, double bearingDegrees) {
    double delta = metres / kEarthRadiusMetres;
    double theta = bearingDegrees * kRadiansPerDegree;
    double phi1 = from.latitude * kRadiansPerDegree;
    double lambda1 = from.longitude * kRadiansPerDegree;
    double phi2 = std::asin(std::sin(phi1) * std::cos(delta) + std::cos(phi1) * std::sin(delta) * std::cos(theta));
    double lambda2 = lambda1 + std::atan2(std::sin(theta) * std::sin(delta) * std::cos(phi1),
                                          std::cos(delta) - std::sin(phi1) * std::sin(phi2));
    // Brings the longitude back into -180 ... 180 when the path crosses the date line: 190 becomes
    // -170.
    double lon = std::remainder(lambda2 / kRadiansPerDegree, 360.0);
    return {phi2 / kRadiansPerDegree, lon};
}

}  // namespace os
