/*
 * Picks a submodel's starting price by its model year's publication state and orders submodels by
 * name, ignoring case.
 */
#include "app/vehicles/ZVSubmodel.h"

#include "app/vehicles/ZVModelYear.h"
#include "os/text/Text.h"

std::optional<double> ZVSubmodel::startingFrom() const {
    auto year = modelYear();
    if (!year) return std::nullopt;
    // Prices do not stand in for each other: state 1 returns lowestGRPRetail_ even when
    // lowestMSRP_ is set.
    switch (year->publicationState()) {
        case 0: case 3: return lowestMSRP_;
        case 1: return lowestGRPRetail_;
        case 2: return lowestCPO_;
        default: return std::nullopt;
    }
}

int ZVSubmodel::compare(const ZVSubmodel& other) const {
    int r = os::text::compareCaseInsensitive(name_.value_or(""), other.name_.value_or(""));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
