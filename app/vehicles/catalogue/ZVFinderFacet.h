#pragma once
// What the catalogue reads of a finder facet (the tablet finder implements it): its upper bound,
// for a year facet the year.

#include <cstdint>
#include <optional>

class ZVFinderFacet {
public:
    virtual ~ZVFinderFacet() = default;
    virtual std::optional<double> max() const = 0;

    // The integer value of max() (0 without one).
    static std::int32_t yearOfFacet(const ZVFinderFacet& facet);
    // minYear <= year <= maxYear.
    bool matchesYears(std::int32_t minYear, std::int32_t maxYear) const;
    // The facet's year when it matches, else maxYear when it lies above, else minYear.
    std::int32_t closestYear(std::int32_t minYear, std::int32_t maxYear) const;
};
