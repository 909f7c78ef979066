/*
 * Turns a facet's upper bound into a year and fits it to a span of years: with 2010 to 2015, a
 * facet of 2018 gives 2015, and one without a bound, read as 0, gives 2010.
 */
#include "app/vehicles/catalogue/ZVFinderFacet.h"

#include <algorithm>
#include <cmath>

std::int32_t ZVFinderFacet::yearOfFacet(const ZVFinderFacet& facet) {
    auto max = facet.max();
    if (!max || !std::isfinite(*max)) return 0;
    // Converting a double beyond the 32-bit range is undefined in C++, so it is clamped first; the
    // fraction is dropped, 2012.7 giving 2012.
    return static_cast<std::int32_t>(std::clamp(*max, -2147483648.0, 2147483647.0));
}

bool ZVFinderFacet::matchesYears(std::int32_t minYear, std::int32_t maxYear) const {
    std::int32_t year = yearOfFacet(*this);
    return minYear <= year && year <= maxYear;
}

std::int32_t ZVFinderFacet::closestYear(std::int32_t minYear, std::int32_t maxYear) const {
    std::int32_t year = yearOfFacet(*this);
    if (minYear <= year && year <= maxYear) return year;
    return year > maxYear ? maxYear : minYear;
}
