#pragma once
// One dealer's group of a grouped inventory reply, or the reply of a one-dealer request.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/listings/ZVVehicleInventory.h"

class ZVGroupedDealerInventoryList : public os::Object {
public:
    // The group's listings in reply order; unset in a one-dealer reply without listings.
    std::optional<std::vector<os::Ref<ZVVehicleInventory>>> inventoryList;
    // The dealer's listing count in the whole search.
    std::optional<std::int64_t> totalInventoryCount;
    // The dealer's id ("groupField"); unset in a one-dealer reply.
    std::optional<std::string> dealerId;

    std::string className() const override { return "ZVGroupedDealerInventoryList"; }
};
