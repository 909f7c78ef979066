/*
 * Walks through the inventory of a list of dealers, one dealer at a time and page by page. Each
 * load first moves the position, then requests that page, and the reply lowers the count still
 * expected from the dealer. When that count reaches zero the next load goes on to the following
 * dealer at page 1. A failed request puts the position back. The result reaches the caller through
 * the main queue, after load() has queued it.
 */
#include "app/inventory/DealerInventoryState.h"

#include "app/inventory/GroupedStyleInventoryListingHandler.h"
#include "app/inventory/ZVGroupedInventoryService.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/runtime/DispatchQueue.h"

namespace {

// A dealer without an entry counts as having no inventory.
std::int64_t countFor(const GroupedListingState::DealerCounts& counts, const std::string& id) {
    auto it = counts.find(id);
    return it == counts.end() ? 0 : it->second;
}

}  // namespace

DealerInventoryState::DealerInventoryState(const os::Ref<GroupedStyleInventoryListingHandler>& parent)
    : parent_(parent),
      inventoryService_(parent && parent->inventoryService() ? parent->inventoryService()
                                                               : ZVGroupedInventoryService::groupedInventoryServiceShared()) {}

// With dealers of 30 and 10 vehicles and pages of 25, the calls give dealer 1 page 1, dealer 1
// page 2, then dealer 2 page 1.
void DealerInventoryState::advanceToNextPage(const DealerOrder& dealers, const DealerCounts& dealerCounts,
                                             ZVInventoryQuery* query) {
    const auto count = static_cast<std::int64_t>(dealers.size());
    totalDealers_ = count;
    // currentDealer_ counts from 1, and 0 means not started. The walk starts only once there are
    // as many counts as dealers.
    if (currentDealer_ == 0 && count > 0 && static_cast<std::int64_t>(dealerCounts.size()) == count) {
        if (query) query->pageNum = 1;
        currentDealer_ = 1;
        currentDealerInventoryRemaining_ = countFor(dealerCounts, dealers[0]);
    } else if (currentDealer_ > 0 && currentDealerInventoryRemaining_ == 0 && currentDealer_ < count) {
        if (query) query->pageNum = 1;
        currentDealer_ += 1;
        currentDealerInventoryRemaining_ = countFor(dealerCounts, dealers[static_cast<std::size_t>(currentDealer_ - 1)]);
    } else if (query) {
        query->pageNum += 1;
    }
    initial_ = false;
}

bool DealerInventoryState::hasMoreInventory() {
    // True before the first load, when no dealers are known yet, and also while later dealers
    // remain, even if the current one is used up.
    return initial_ || (currentDealer_ > 0 && currentDealer_ < totalDealers_) || currentDealerInventoryRemaining_ > 0;
}

void DealerInventoryState::load(const os::Ref<ZVInventoryQuery>& query, const DealerOrder& dealers,
                                const DealerCounts& dealerCounts, LoadCallback callback) {
    struct Position {
        std::int32_t pageNum;
        std::int64_t dealer, remaining;
        bool initial;
    };
    // Taken before the advance, so that a failure can restore the page number along with the
    // dealer position.
    const Position before{query ? query->pageNum : 0, currentDealer_, currentDealerInventoryRemaining_, initial_};
    advanceToNextPage(dealers, dealerCounts, query.get());
    // The advance is kept here, so a dealer with a count of zero yields an empty result and the
    // next load moves past it.
    if (currentDealerInventoryRemaining_ <= 0 || currentDealer_ < 1 ||
        currentDealer_ > static_cast<std::int64_t>(dealers.size())) {
        // Nothing to request: an empty success, so that the caller can finish.
        os::DispatchQueue::main()->async([callback = std::move(callback)] {
            if (callback) callback(true, ZVVehicleInventoryList::inventoryList());
        });
        return;
    }
    // A pending request does not keep this object alive. If it is gone when the reply comes, the
    // callback still runs, reporting failure.
    os::Weak<DealerInventoryState> weak = self<DealerInventoryState>();
    inventoryService_->getDealerInventoryForVehicle(
        query, pageSize_, 1, dealers[static_cast<std::size_t>(currentDealer_ - 1)],
        [weak, query, before, callback = std::move(callback)](bool success, std::int64_t,
                                                              os::Ref<ZVVehicleInventoryList> page) {
            os::DispatchQueue::main()->async([=] {
                auto state = weak.lock();
                if (!success || !state || !page) {
                    // A failed page is asked for again by the next load, not skipped.
                    if (state) {
                        if (query) query->pageNum = before.pageNum;
                        state->currentDealer_ = before.dealer;
                        state->currentDealerInventoryRemaining_ = before.remaining;
                        state->initial_ = before.initial;
                    }
                    if (callback) callback(false, nullptr);
                    return;
                }
                // An empty page ends the dealer even when its count says more.
                if (page->inventoryCount() == 0) state->currentDealerInventoryRemaining_ = 0;
                else state->currentDealerInventoryRemaining_ -= page->inventoryCount();
                if (callback) callback(true, page);
            });
        });
}
