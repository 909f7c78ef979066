/*
 * Loads used listings page by page into one growing list and reports each result on the main
 * queue. A successful load appends the page, refreshes the total and advances the query's page
 * number, so the next load asks for the page after it. Callers alternate hasMoreInventory and
 * loadNextPage.
 */
#include "app/inventory/ZVUsedInventoryListingHandler.h"

#include "app/inventory/ZVUsedInventoryService.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/base/Log.h"
#include "os/runtime/DispatchQueue.h"

ZVUsedInventoryListingHandler::ZVUsedInventoryListingHandler(os::Ref<ZVInventoryQuery> query)
    : inventoryQuery_(std::move(query)),
      inventoryService_(ZVUsedInventoryService::usedInventoryServiceShared()),
      inventoryList_(ZVVehicleInventoryList::inventoryList()),
      dealers_(os::make<ZVDealerList>()) {}

bool ZVUsedInventoryListingHandler::hasMoreInventory() {
    if (!hasLoadedFirstPage_) {
        hasLoadedFirstPage_ = true;
        return true;
    }
    // With no total reported yet the answer is no. With 25 listings held of 60 it is yes, at 60 of
    // 60 no.
    const auto& total = inventoryList_->totalInventoryCount;
    return total && inventoryList_->inventoryCount() < *total;
}

void ZVUsedInventoryListingHandler::loadNextPage(PageCallback callback) {
    // The weak reference lets the handler go while a request is pending; the callback then gets
    // false.
    os::Weak<ZVUsedInventoryListingHandler> weak = self<ZVUsedInventoryListingHandler>();
    inventoryService_->getInventoryForVehicle(
        inventoryQuery_, kPageSize,
        [weak, callback = std::move(callback)](bool success, os::Ref<ZVVehicleInventoryList> page) {
            // The list and query are changed on the main queue only, so they need no lock here.
            os::DispatchQueue::main()->async([weak, callback, success, page] {
                auto handler = weak.lock();
                if (!success || !page || !handler) {
                    if (callback) callback(false, nullptr);
                    return;
                }
                handler->inventoryList_->appendInventoryList(*page);
                if (const auto& total = handler->inventoryList_->totalInventoryCount)
                    handler->totalInventoryCount_ = *total;
                os::log(os::LogLevel::Info, "Retrieved inventory: " + handler->inventoryList_->description());
                // Advanced only after success, so a load after a failure asks for the same page
                // again.
                if (handler->inventoryQuery_) handler->inventoryQuery_->pageNum += 1;
                if (callback) callback(true, handler->inventoryList_);
            });
        });
}
