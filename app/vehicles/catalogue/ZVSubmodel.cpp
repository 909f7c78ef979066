/*
 * Picks a submodel's starting price by its model year's state and orders submodels by name,
 * ignoring case.
 */
#include "app/vehicles/catalogue/ZVSubmodel.h"

#include "app/vehicles/catalogue/ZVModelYear.h"
#include "app/vehicles/catalogue/ZVCatalogueOrder.h"
#include "os/text/Text.h"

std::optional<double> ZVSubmodel::startingFrom() const {
    auto year = modelYear();
    // Without a living model year there is no state to choose by, hence no price.
    if (!year) return std::nullopt;
    switch (year->publicationState()) {
        case 0: case 3: return lowestMSRP_;
        case 1: return lowestGRPRetail_;
        case 2: return lowestCPO_;
        default: return std::nullopt;
    }
}

int ZVSubmodel::compare(const ZVSubmodel& other) const { return zvCompareNamesIgnoringCase(name_, other.name_); }
