#pragma once
// One page of dealer groups of a grouped inventory reply, with the search's totals.

#include <cstdint>
#include <optional>
#include <vector>

#include "app/inventory/ZVGroupedDealerInventoryList.h"

class ZVGroupedDealerList : public os::Object {
public:
    // Unset when the reply had no "vehicleInventoryGroups" array.
    std::optional<std::vector<os::Ref<ZVGroupedDealerInventoryList>>> groupedDealerList;
    // Dealers of the whole search ("totalCount").
    std::optional<std::int64_t> totalDealerCount;
    // Listings of the whole search over all dealers ("groupItemsTotalCount").
    std::optional<std::int64_t> totalGroupedInventoryCount;

    std::string className() const override { return "ZVGroupedDealerList"; }
};
