#pragma once
// The free-text match over a dealer's stock: every space-separated term must be found, ignoring
// case, in one of eight fields of a listing (make, model, VIN, stock number, generic and named
// exterior colour, year, trim). Pure; safe on any thread.
#include <string>
#include <vector>

#include "app/yardmate/lot/ZVFilteredResults.h"

class ZVInventoryFilteringService : public os::Object {
public:
    // Nullptr for no listings. Blank text keeps every listing with no matched terms; empty terms
    // (from runs of spaces) are dropped.
    os::Ref<ZVFilteredResults> filterInventoryItemsWithSearchTerms(const std::vector<os::Ref<ZVVehicleInventory>>& items,
                                                                   const std::string& text) const;
    std::string className() const override { return "ZVInventoryFilteringService"; }
};
