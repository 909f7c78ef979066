#pragma once
// One phase of the grouped listing handler: the page of dealers, then each dealer's pages.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "os/base/Object.h"

class ZVInventoryQuery;
class ZVVehicleInventoryList;

class GroupedListingState {
public:
    using DealerOrder = std::vector<std::string>;
    using DealerCounts = std::map<std::string, std::int64_t>;
    // (success, the page or nothing on failure); on the main queue.
    using LoadCallback = std::function<void(bool success, os::Ref<ZVVehicleInventoryList> page)>;

    virtual ~GroupedListingState() = default;
    virtual std::string name() const = 0;
    virtual std::int64_t pageSize() const = 0;
    virtual void setPageSize(std::int64_t pageSize) = 0;
    virtual void load(const os::Ref<ZVInventoryQuery>& query, const DealerOrder& dealers, const DealerCounts& dealerCounts,
                      LoadCallback callback) = 0;
    virtual bool hasMoreInventory() = 0;
};
