#pragma once
// The dealer phase: each dealer of the grouped page in order, in pages of 25 of its listings,
// moving on when the dealer's count is reached or a page comes back empty.

#include "app/inventory/GroupedListingState.h"

class GroupedStyleInventoryListingHandler;
class ZVGroupedInventoryService;

class DealerInventoryState : public os::Object, public GroupedListingState {
public:
    static constexpr const char* kName = "dealers";

    explicit DealerInventoryState(const os::Ref<GroupedStyleInventoryListingHandler>& parent);

    os::Ref<GroupedStyleInventoryListingHandler> parent() const { return parent_.lock(); }
    std::string name() const override { return kName; }
    std::int64_t pageSize() const override { return pageSize_; }
    void setPageSize(std::int64_t pageSize) override { pageSize_ = pageSize; }
    std::int64_t currentDealer() const { return currentDealer_; }
    std::int64_t currentDealerInventoryRemaining() const { return currentDealerInventoryRemaining_; }
    std::int64_t totalDealers() const { return totalDealers_; }
    const os::Ref<ZVGroupedInventoryService>& inventoryService() const { return inventoryService_; }

    // With nothing left to request it calls back (true, an empty page).
    void load(const os::Ref<ZVInventoryQuery>& query, const DealerOrder& dealers, const DealerCounts& dealerCounts,
              LoadCallback callback) override;
    void advanceToNextPage(const DealerOrder& dealers, const DealerCounts& dealerCounts, ZVInventoryQuery* query);
    bool hasMoreInventory() override;

    std::string className() const override { return "DealerInventoryState"; }

private:
    bool initial_ = true;
    std::int64_t pageSize_ = 25;
    std::int64_t currentDealer_ = 0;
    std::int64_t currentDealerInventoryRemaining_ = 0;
    std::int64_t totalDealers_ = 0;
    os::Weak<GroupedStyleInventoryListingHandler> parent_;
    os::Ref<ZVGroupedInventoryService> inventoryService_;
};
