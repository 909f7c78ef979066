#pragma once
// New-car listings through the inventory API v1: each grouped reply flattened into one listing
// list with the order of its dealers and each dealer's listing count. Stateless; every request
// makes its own client and calls back exactly once on the client's callback thread.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/inventory/ZVInventoryService.h"

class ZVGroupedDealerList;
class ZVVehicleInventoryList;

class ZVGroupedInventoryService : public os::Object, public ZVInventoryService {
public:
    using DealerOrder = std::vector<std::string>;
    using DealerCounts = std::map<std::string, std::int64_t>;
    using InventoryCallback = std::function<void(bool success, std::optional<DealerOrder> dealers,
                                                 std::optional<DealerCounts> counts,
                                                 os::Ref<ZVVehicleInventoryList> list,
                                                 std::optional<ZVFacetDictionary> facets)>;
    using DealerInventoryCallback =
        std::function<void(bool success, std::int64_t total, os::Ref<ZVVehicleInventoryList> list)>;

    static os::Ref<ZVGroupedInventoryService> groupedInventoryServiceShared();

    virtual void getInventoryForVehicle(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageSize,
                                        std::int64_t groupItemsSize, bool withFacets, InventoryCallback callback);
    virtual void getDealerInventoryForVehicle(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageSize,
                                              std::int64_t groupItemsSize, const std::string& dealerId,
                                              DealerInventoryCallback callback);
    void getFacetsForVehicle(const os::Ref<ZVInventoryQuery>& query, FacetsCallback callback) override;

    struct Flattened {
        DealerOrder dealers;
        DealerCounts counts;
        os::Ref<ZVVehicleInventoryList> list;
    };
    // The groups' listings in one list (total: the search's listing total, 0 when absent), each
    // dealer id once at its first group, and each dealer's count. A group without a dealer id
    // brings its listings only. A reply without groups gives an empty result.
    static Flattened flatten(const ZVGroupedDealerList& grouped);

    std::string className() const override { return "ZVGroupedInventoryService"; }
};
