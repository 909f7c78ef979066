/*
 * Passes each request to a fresh repository and reshapes the reply for the listing handlers.
 * Grouped replies go through flatten, which separates the listings from the dealer order and
 * counts that drive the later dealer-by-dealer requests. One-dealer replies are copied into a
 * listing list, and facet replies pass through nearly unchanged. Callbacks run on the thread the
 * repository answers on, so callers move to the main queue themselves.
 */
#include "app/inventory/ZVGroupedInventoryService.h"

#include <algorithm>

#include "app/inventory/ZVGroupedDealerList.h"
#include "app/inventory/ZVGroupedInventoryRepository.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/base/Singleton.h"

os::Ref<ZVGroupedInventoryService> ZVGroupedInventoryService::groupedInventoryServiceShared() {
    return os::sharedSingleton<ZVGroupedInventoryService>();
}

ZVGroupedInventoryService::Flattened ZVGroupedInventoryService::flatten(const ZVGroupedDealerList& grouped) {
    Flattened result;
    result.list = ZVVehicleInventoryList::inventoryList();
    if (!grouped.groupedDealerList || grouped.groupedDealerList->empty()) {
        result.list->totalInventoryCount = 0;  // no new cars here: an empty success
        return result;
    }
    // This is the total of the whole search, so it can be far larger than the number of listings
    // added below.
    result.list->totalInventoryCount = grouped.totalGroupedInventoryCount.value_or(0);
    for (const auto& group : *grouped.groupedDealerList) {
        if (!group) continue;
        if (group->dealerId) {
            const std::string& id = *group->dealerId;
            // A repeated dealer keeps its first place and first count, though its listings are
            // still added. Groups A with 12, B with 5 and A with 3 give the order A, B and the
            // counts 12 and 5.
            if (std::find(result.dealers.begin(), result.dealers.end(), id) == result.dealers.end()) {
                result.dealers.push_back(id);
                result.counts[id] = group->totalInventoryCount.value_or(0);
            }
        }
        if (group->inventoryList)
            for (const auto& listing : *group->inventoryList) result.list->addInventory(listing);
    }
    return result;
}

void ZVGroupedInventoryService::getInventoryForVehicle(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageSize,
                                                       std::int64_t groupItemsSize, bool withFacets,
                                                       InventoryCallback callback) {
    // Must precede the load, which reads the flag while building the request. It is set on the
    // caller's own query and not cleared here, so later grouped requests with that query ask for
    // facets too.
    if (withFacets && query) query->isFaceting = true;
    os::make<ZVGroupedInventoryRepository>()->loadGroupedInventory(
        query, pageSize, groupItemsSize,
        [callback = std::move(callback)](bool success, os::Ref<ZVGroupedDealerList> grouped,
                                         std::optional<ZVFacetDictionary> facets) {
            if (!callback) return;
            // On failure every result is unset, which differs from a search without dealers: that
            // succeeds with empty containers and a total of 0.
            if (!success || !grouped) return callback(false, std::nullopt, std::nullopt, nullptr, std::nullopt);
            auto flat = flatten(*grouped);
            callback(true, std::move(flat.dealers), std::move(flat.counts), std::move(flat.list),
                     facets ? std::move(facets) : ZVFacetDictionary{});
        });
}

void ZVGroupedInventoryService::getDealerInventoryForVehicle(const os::Ref<ZVInventoryQuery>& query,
                                                             std::int64_t pageSize, std::int64_t groupItemsSize,
                                                             const std::string& dealerId,
                                                             DealerInventoryCallback callback) {
    os::make<ZVGroupedInventoryRepository>()->loadDealerInventory(
        query, pageSize, groupItemsSize, dealerId,
        [callback = std::move(callback)](bool success, os::Ref<ZVGroupedDealerInventoryList> reply) {
            if (!callback) return;
            if (!success || !reply) return callback(false, 0, nullptr);
            auto list = ZVVehicleInventoryList::inventoryList();
            // The list keeps an absent total as unset, while the callback's number below turns it
            // into 0.
            list->totalInventoryCount = reply->totalInventoryCount;
            // A reply without listings is still a success and brings an empty list, not null.
            if (reply->inventoryList)
                for (const auto& listing : *reply->inventoryList) list->addInventory(listing);
            callback(true, reply->totalInventoryCount.value_or(0), std::move(list));
        });
}

void ZVGroupedInventoryService::getFacetsForVehicle(const os::Ref<ZVInventoryQuery>& query, FacetsCallback callback) {
    os::make<ZVGroupedInventoryRepository>()->loadInventoryFacets(
        query, [callback = std::move(callback)](bool success, std::optional<ZVFacetDictionary> facets, std::int64_t total) {
            if (!callback) return;
            // Drops whatever came with a failure, so callers see no facets and a total of 0.
            if (!success) return callback(false, std::nullopt, 0);
            callback(true, std::move(facets), total);
        });
}
