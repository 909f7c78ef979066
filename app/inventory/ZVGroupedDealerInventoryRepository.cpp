/*
 * Flattens dealer groups into a single listing list by walking the groups in order, and hands out
 * the shared instance of the repository.
 */
#include "app/inventory/ZVGroupedDealerInventoryRepository.h"

#include "app/inventory/ZVGroupedDealerList.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/base/Singleton.h"

os::Ref<ZVGroupedDealerInventoryRepository> ZVGroupedDealerInventoryRepository::sharedInstance() {
    return os::sharedSingleton<ZVGroupedDealerInventoryRepository>();
}

os::Ref<ZVVehicleInventoryList> ZVGroupedDealerInventoryRepository::convertGroupedInventoriesToInventoryList(
    const os::Ref<ZVGroupedDealerList>& groupedList) {
    // A missing or empty group array gives null, whereas groups that hold no listings give an
    // empty list, so callers can tell the two apart.
    if (!groupedList || !groupedList->groupedDealerList || groupedList->groupedDealerList->empty()) return nullptr;
    auto list = ZVVehicleInventoryList::inventoryList();
    for (const auto& group : *groupedList->groupedDealerList) {
        if (!group || !group->inventoryList) continue;
        for (const auto& listing : *group->inventoryList) list->addInventory(listing);
    }
    return list;
}
