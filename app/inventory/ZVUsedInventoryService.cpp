/*
 * Passes listing and facet requests on to a SecondGo repository made for each request, and evens
 * out the replies so that a failure carries no data. Both methods accept an empty callback: the
 * request is still made and its reply dropped.
 */
#include "app/inventory/ZVUsedInventoryService.h"

#include "app/inventory/ZVSecondGoInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/base/Singleton.h"

os::Ref<ZVUsedInventoryService> ZVUsedInventoryService::usedInventoryServiceShared() {
    return os::sharedSingleton<ZVUsedInventoryService>();
}

void ZVUsedInventoryService::getInventoryForVehicle(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageSize,
                                                    InventoryCallback callback) {
    os::make<ZVSecondGoInventoryRepository>()->getInventories(
        query, pageSize, [callback = std::move(callback)](bool success, os::Ref<ZVVehicleInventoryList> list) {
            if (!callback) return;
            // Success without a list is turned into failure, so a caller told true can use the
            // list unchecked.
            if (!success || !list) return callback(false, nullptr);
            callback(true, std::move(list));
        });
}

void ZVUsedInventoryService::getFacetsForVehicle(const os::Ref<ZVInventoryQuery>& query, FacetsCallback callback) {
    // Counting starts at page 1 with an empty dictionary to which the repository adds.
    os::make<ZVSecondGoInventoryRepository>()->getInventoryPartialItems(
        query, 1, ZVFacetDictionary{},
        [callback = std::move(callback)](bool success, std::optional<ZVFacetDictionary> facets, std::int64_t total) {
            if (!callback) return;
            if (!success) return callback(false, std::nullopt, 0);
            callback(true, std::move(facets), total);
        });
}
