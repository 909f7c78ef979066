#pragma once
// Pages a query that names a dealer or carries basic filters through the older inventory API,
// which sends both ("dealerId", "basicFilter"); 25 listings a page, from page 1.
#include <cstdint>
#include <memory>

#include "app/inventory/ZVInventoryListingHandler.h"
#include "os/base/Object.h"

class ZVInventoryQuery;
class ZVVehicleInventoryList;

class ZVOlderInventoryListingHandler : public ZVInventoryListingHandler,
                                       public std::enable_shared_from_this<ZVOlderInventoryListingHandler> {
public:
    static constexpr std::int32_t kPageSize = 25;
    explicit ZVOlderInventoryListingHandler(os::Ref<ZVInventoryQuery> query);
    // Whether a query goes this way: it has a dealer id or a basic filter.
    static bool handlesQuery(const ZVInventoryQuery& query);

    std::int64_t totalInventoryCount() const override { return total_; }
    void loadNextPage(PageCallback callback) override;
    bool hasMoreInventory() override;

private:
    os::Ref<ZVInventoryQuery> query_;
    os::Ref<ZVVehicleInventoryList> accumulated_;
    std::int32_t nextPage_ = 1;
    std::int64_t total_ = 0;
    bool exhausted_ = false;
};
