#pragma once
// One page of dealer groups of a grouped inventory reply, with the search's totals.

#include <optional>
#include <vector>

#include "app/inventory/ZVGroupedDealerInventoryList.h"

class ZVGroupedDealerList : public os::Object {
public:
    // Unset when the reply had no "vehicleInventoryGroups" array.
    std::optional<std::vector<os::Ref<ZVGroupedDealerInventoryList>>> groupedDealerList;
    // Dealers of the whole search ("totalCount").
    std::optional<double> totalDealerCount;
    // Listings of the whole search over all dealers ("groupItemsTotalCount").
    std::optional<double> totalGroupedInventoryCount;

    std::string className() const override { return "ZVGroupedDealerList"; }
};
