/*
 * Checks, builds and prints map regions given as a centre and a span in degrees. Building from
 * metres does not check its result, so callers with unusual input should ask isValid() afterwards.
 */
#include "os/ui/CoordinateRegion.h"

#include <cmath>
#include <numbers>

#include <cstdio>

namespace os {

bool CoordinateRegion::isValid() const {
    if (!center.isValid()) return false;
    double dlat = span.latitudeDelta, dlon = span.longitudeDelta;
    if (!std::isfinite(dlat) || !std::isfinite(dlon) || dlat <= 0 || dlon <= 0) return false;
    if (dlat > 180 || dlon > 360) return false;
    // Half the span lies on each side of the centre: latitude 45 with a span of 90 just reaches 90
    // and passes, while 46 reaches 91 and fails. The 1e-9 absorbs rounding. Longitude edges are
    // not tested, so a region may cross the 180 degree line.
    return center.latitude - dlat / 2 >= -90 - 1e-9 && center.latitude + dlat / 2 <= 90 + 1e-9;
}

CoordinateRegion CoordinateRegion::makeWithDistance(Coordinate center, double latitudeMetres, double longitudeMetres) {
    constexpr double metresPerDegree = kEarthRadiusMetres * std::numbers::pi / 180.0;
    double cosLat = std::cos(center.latitude * std::numbers::pi / 180.0);
    CoordinateRegion r;
    r.center = center;
    r.span.latitudeDelta = latitudeMetres / metresPerDegree;
    // Meridians draw together away from the equator: at latitude 60 the cosine is 0.5, so the same
    // width takes twice the degrees. Near a pole the division would blow up, so the full circle is
    // used.
    r.span.longitudeDelta = cosLat > 1e-12 ? longitudeMetres / (metresPerDegree * cosLat) : 360.0;
    return r;
}

std::string CoordinateRegion::description() const {
    char buf[160];
    std::snprintf(buf, sizeof buf, "<center:%+.8f, %+.8f span:%+.8f, %+.8f>", center.latitude, center.longitude,
                  span.latitudeDelta, span.longitudeDelta);
    return buf;
}

}  // namespace os
