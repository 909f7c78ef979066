#pragma once
// New-car listings in two phases: a page of dealers with one listing each, then each of those
// dealers' listings in pages of 25. A page that brings fewer than 5 listings is topped up with
// the next one before the caller hears back.

#include <map>
#include <string>
#include <vector>

#include "app/inventory/GroupedListingState.h"
#include "app/inventory/ZVInventoryListingHandler.h"

class ZVGroupedInventoryService;
class ZVInventoryQuery;

class GroupedStyleInventoryListingHandler : public os::Object, public ZVInventoryListingHandler {
public:
    static os::Ref<GroupedStyleInventoryListingHandler> create(os::Ref<ZVInventoryQuery> query);
    explicit GroupedStyleInventoryListingHandler(os::Ref<ZVInventoryQuery> query);

    const os::Ref<GroupedListingState>& currentState() const { return currentState_; }
    const os::Ref<ZVInventoryQuery>& inventoryQuery() const { return inventoryQuery_; }
    const os::Ref<ZVVehicleInventoryList>& inventoryList() const { return inventoryList_; }
    const GroupedListingState::DealerOrder& dealers() const { return dealers_; }
    const GroupedListingState::DealerCounts& dealerCounts() const { return dealerCounts_; }
    std::int64_t minimumInPage() const { return minimumInPage_; }
    void setMinimumInPage(std::int64_t v) { minimumInPage_ = v; }
    // Used by the dealer phase when set before it starts.
    const os::Ref<ZVGroupedInventoryService>& inventoryService() const { return inventoryService_; }
    void setInventoryService(os::Ref<ZVGroupedInventoryService> service) { inventoryService_ = std::move(service); }

    std::int64_t totalInventoryCount() const override { return totalInventoryCount_; }
    void loadNextPage(PageCallback callback) override;
    bool hasMoreInventory() override;
    // From the grouped phase to the dealer phase, once.
    bool switchToDealerState();
    void updateGroupedResults(std::int64_t totalInventoryCount, GroupedListingState::DealerOrder dealers,
                              GroupedListingState::DealerCounts dealerCounts);

    std::string className() const override { return "GroupedStyleInventoryListingHandler"; }

private:
    os::Ref<GroupedListingState> currentState_;
    os::Ref<ZVInventoryQuery> inventoryQuery_;
    os::Ref<ZVVehicleInventoryList> inventoryList_;
    std::int64_t totalInventoryCount_ = 0;
    GroupedListingState::DealerOrder dealers_;
    GroupedListingState::DealerCounts dealerCounts_;
    std::int64_t minimumInPage_ = 5;
    os::Ref<ZVGroupedInventoryService> inventoryService_;
};
