/*
 * Runs the current phase's load, appends each page to one growing list and hands that same list to
 * the caller. The grouped phase fills the dealer order, counts and total held here, and later
 * loads receive the order and counts. The move to the dealer phase happens inside
 * hasMoreInventory, not in loadNextPage, so callers ask for more before each further page.
 */
#include "app/inventory/GroupedStyleInventoryListingHandler.h"

#include "app/inventory/DealerInventoryState.h"
#include "app/inventory/GroupedDealersState.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"

os::Ref<GroupedStyleInventoryListingHandler> GroupedStyleInventoryListingHandler::create(os::Ref<ZVInventoryQuery> query) {
    auto handler = os::make<GroupedStyleInventoryListingHandler>(std::move(query));
    // Set after construction because the phase needs a reference to the finished handler; it keeps
    // a weak one, which avoids an ownership cycle.
    handler->currentState_ = os::make<GroupedDealersState>(handler);
    return handler;
}

GroupedStyleInventoryListingHandler::GroupedStyleInventoryListingHandler(os::Ref<ZVInventoryQuery> query)
    : inventoryQuery_(std::move(query)), inventoryList_(ZVVehicleInventoryList::inventoryList()) {}

bool GroupedStyleInventoryListingHandler::switchToDealerState() {
    if (!currentState_ || currentState_->name() != GroupedDealersState::kName) return false;
    currentState_ = os::make<DealerInventoryState>(self<GroupedStyleInventoryListingHandler>());
    return true;
}

// Not a plain query: once the grouped phase is done, asking also replaces it with the dealer
// phase.
bool GroupedStyleInventoryListingHandler::hasMoreInventory() {
    if (!currentState_) currentState_ = os::make<GroupedDealersState>(self<GroupedStyleInventoryListingHandler>());
    if (currentState_->hasMoreInventory()) return true;
    if (switchToDealerState()) return currentState_->hasMoreInventory();
    return false;
}

void GroupedStyleInventoryListingHandler::updateGroupedResults(std::int64_t totalInventoryCount,
                                                               GroupedListingState::DealerOrder dealers,
                                                               GroupedListingState::DealerCounts dealerCounts) {
    totalInventoryCount_ = totalInventoryCount;
    dealers_ = std::move(dealers);
    dealerCounts_ = std::move(dealerCounts);
}

void GroupedStyleInventoryListingHandler::loadNextPage(PageCallback callback) {
    if (!currentState_) currentState_ = os::make<GroupedDealersState>(self<GroupedStyleInventoryListingHandler>());
    os::Weak<GroupedStyleInventoryListingHandler> weak = self<GroupedStyleInventoryListingHandler>();
    // The state lives only as long as the handler; a reply after either is gone is a failure.
    currentState_->load(inventoryQuery_, dealers_, dealerCounts_,
                [weak, callback](bool success, os::Ref<ZVVehicleInventoryList> page) mutable {
                    auto handler = weak.lock();
                    if (!success || !handler) {
                        if (callback) callback(false, nullptr);
                        return;
                    }
                    std::int64_t received = 0;
                    if (page) {
                        handler->inventoryList_->appendInventoryList(*page);
                        // Counts this page's own listings, not the length of the accumulated list.
                        received = page->inventoryCount();
                    }
                    handler->inventoryList_->totalInventoryCount = handler->totalInventoryCount_;
                    // With a minimum of 5, pages of 3 and then 4 listings still lead to a third
                    // request, although 7 have arrived. If a further page fails, the caller hears
                    // a failure, but the listings already appended stay in the list.
                    if (received < handler->minimumInPage_ && handler->hasMoreInventory()) {
                        handler->loadNextPage(std::move(callback));
                        return;
                    }
                    if (callback) callback(true, handler->inventoryList_);
                });
}
