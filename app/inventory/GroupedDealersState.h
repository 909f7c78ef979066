#pragma once
// The grouped phase: one page of 25 dealers with one listing each, giving the dealer order, the
// dealers' counts and their sum as the handler's total. A failed page leaves the phase open, so
// the next load asks again.

#include "app/inventory/GroupedListingState.h"

class GroupedStyleInventoryListingHandler;
class ZVGroupedInventoryService;

class GroupedDealersState : public os::Object, public GroupedListingState {
public:
    static constexpr const char* kName = "grouped";

    explicit GroupedDealersState(const os::Ref<GroupedStyleInventoryListingHandler>& parent);

    os::Ref<GroupedStyleInventoryListingHandler> parent() const { return parent_.lock(); }
    std::string name() const override { return kName; }
    std::int64_t pageSize() const override { return pageSize_; }
    void setPageSize(std::int64_t pageSize) override { pageSize_ = pageSize; }
    const os::Ref<ZVGroupedInventoryService>& inventoryService() const { return inventoryService_; }

    void load(const os::Ref<ZVInventoryQuery>& query, const DealerOrder& dealers, const DealerCounts& dealerCounts,
              LoadCallback callback) override;
    // True until the grouped page has been answered successfully.
    bool hasMoreInventory() override { return initial_; }

    std::string className() const override { return "GroupedDealersState"; }

private:
    os::Weak<GroupedStyleInventoryListingHandler> parent_;
    std::int64_t pageSize_ = 25;
    bool initial_ = true;
    os::Ref<ZVGroupedInventoryService> inventoryService_;
};
