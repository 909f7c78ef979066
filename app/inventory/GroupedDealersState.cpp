/*
 * Requests the one grouped page through the shared service and hands its dealer order, counts and
 * summed total to the handler, which passes them to later loads. The reply is moved to the main
 * queue before this phase, the query or the handler is touched. A success closes the phase and
 * moves the query on one page.
 */
#include "app/inventory/GroupedDealersState.h"

#include "app/core/ZCJSONUtility.h"
#include "app/inventory/GroupedStyleInventoryListingHandler.h"
#include "app/inventory/ZVGroupedInventoryService.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "os/runtime/DispatchQueue.h"

GroupedDealersState::GroupedDealersState(const os::Ref<GroupedStyleInventoryListingHandler>& parent)
    : parent_(parent), inventoryService_(ZVGroupedInventoryService::groupedInventoryServiceShared()) {}

void GroupedDealersState::load(const os::Ref<ZVInventoryQuery>& query, const DealerOrder&, const DealerCounts&,
                               LoadCallback callback) {
    os::Weak<GroupedDealersState> weak = self<GroupedDealersState>();
    inventoryService_->getInventoryForVehicle(
        query, pageSize_, 1, false,
        [weak, query, callback = std::move(callback)](bool success, std::optional<DealerOrder> dealers,
                                                      std::optional<DealerCounts> counts,
                                                      os::Ref<ZVVehicleInventoryList> page,
                                                      std::optional<ZVFacetDictionary>) {
            os::DispatchQueue::main()->async([=] {
                auto state = weak.lock();
                // A failure leaves the phase and the query's page number unchanged, so a retry
                // asks for the same page.
                if (!success || !state || !page) {
                    if (callback) callback(false, nullptr);
                    return;
                }
                state->initial_ = false;
                if (query) query->pageNum += 1;
                if (auto parent = state->parent_.lock()) {
                    // The handler's total: the listings of the dealers this page lists.
                    std::int64_t total = 0;
                    // Dealers with 12 and 30 listings give 42; the saturating add keeps huge
                    // counts from overflowing.
                    for (const auto& [id, count] : counts.value_or(DealerCounts{})) total = ZCJSONUtility::saturatingAdd(total, count);
                    // Must run before the callback, because the handler copies this total into its
                    // list there.
                    parent->updateGroupedResults(total, dealers.value_or(DealerOrder{}), counts.value_or(DealerCounts{}));
                }
                if (callback) callback(true, page);
            });
        });
}
