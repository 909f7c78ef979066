/*
 * Fetches a query page by page into one growing list, and each successful callback receives that
 * whole list, not just the new page. Wait for the callback before asking again, because the page
 * number moves on only when a page arrives. A failed page changes neither list nor number, so the
 * next call requests it again.
 */
#include "app/listings/ZVOlderInventoryListingHandler.h"

#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"

ZVOlderInventoryListingHandler::ZVOlderInventoryListingHandler(os::Ref<ZVInventoryQuery> query)
    : query_(std::move(query)), accumulated_(ZVVehicleInventoryList::inventoryList()) {}

bool ZVOlderInventoryListingHandler::handlesQuery(const ZVInventoryQuery& query) {
    return (query.dealerId && !query.dealerId->empty()) || (query.basicFilters() && !query.basicFilters()->empty());
}

bool ZVOlderInventoryListingHandler::hasMoreInventory() {
    if (exhausted_) return false;
    // The total is still 0 before page 1, so that page is let through by its number. Later, 25
    // gathered of 60 means more, and 60 of 60 ends it.
    return nextPage_ == 1 || accumulated_->inventoryCount() < total_;
}

void ZVOlderInventoryListingHandler::loadNextPage(PageCallback callback) {
    // Needs a handler owned by a shared_ptr. One released during the load gets no callback.
    std::weak_ptr<ZVOlderInventoryListingHandler> weak = shared_from_this();
    const std::int32_t page = nextPage_;
    query_->pageNum = page;
    ZVInventoryRepository::sharedInstance()->loadPageForInventoryQueryPageNumberCallback(
        *query_, page, [weak, page, callback](bool success, os::Ref<ZVVehicleInventoryList> list) {
            auto self = weak.lock();
            if (!self) return;
            if (!success || !list) {
                if (callback) callback(false, nullptr);
                return;
            }
            self->total_ = list->totalInventoryCount.value_or(0);
            std::int32_t before = self->accumulated_->inventoryCount();
            for (const auto& listing : list->listings()) self->accumulated_->addInventory(listing);
            self->accumulated_->totalInventoryCount = self->total_;
            // An empty page ends the paging, whatever the total says.
            if (list->listings().empty() || self->accumulated_->inventoryCount() == before) self->exhausted_ = true;
            self->nextPage_ = page + 1;
            if (callback) callback(true, self->accumulated_);
        });
}
