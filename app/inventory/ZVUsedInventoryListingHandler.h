/*
 * Declares a listing handler that keeps its query, its accumulated list and the service it loads
 * from. Each load reads the query and, on success, changes both the query and the list, so whoever
 * shares them sees the change.
 */
#pragma once
// Used, certified and new-and-used listings in flat pages of 25 through the used service.

#include "app/inventory/ZVInventoryListingHandler.h"

class ZVDealerList;
class ZVInventoryQuery;
class ZVUsedInventoryService;

class ZVUsedInventoryListingHandler : public os::Object, public ZVInventoryListingHandler {
public:
    static constexpr std::int64_t kPageSize = 25;

    explicit ZVUsedInventoryListingHandler(os::Ref<ZVInventoryQuery> query);

    const os::Ref<ZVInventoryQuery>& inventoryQuery() const { return inventoryQuery_; }
    const os::Ref<ZVUsedInventoryService>& inventoryService() const { return inventoryService_; }
    // Takes effect at the next loadNextPage, which calls the service without a null check.
    void setInventoryService(os::Ref<ZVUsedInventoryService> service) { inventoryService_ = std::move(service); }
    const os::Ref<ZVVehicleInventoryList>& inventoryList() const { return inventoryList_; }
    bool hasLoadedFirstPage() const { return hasLoadedFirstPage_; }
    const os::Ref<ZVDealerList>& dealers() const { return dealers_; }
    std::int64_t minimumInPage() const { return minimumInPage_; }

    std::int64_t totalInventoryCount() const override { return totalInventoryCount_; }
    void loadNextPage(PageCallback callback) override;
    // True at the first call (before any request); then whether the list holds fewer listings
    // than its total.
    bool hasMoreInventory() override;

    std::string className() const override { return "ZVUsedInventoryListingHandler"; }

private:
    // Shared with the caller, and its pageNum moves on by one with each page loaded.
    os::Ref<ZVInventoryQuery> inventoryQuery_;
    os::Ref<ZVUsedInventoryService> inventoryService_;
    // The same object goes to each successful callback, so a list received earlier grows with
    // later pages.
    os::Ref<ZVVehicleInventoryList> inventoryList_;
    // Copied from the list after a page is appended; stays 0 until a total is known.
    std::int64_t totalInventoryCount_ = 0;
    bool hasLoadedFirstPage_ = false;
    os::Ref<ZVDealerList> dealers_;
    std::int64_t minimumInPage_ = 5;
};
