#pragma once
// One query's listings, page by page. The caller keeps at most one page in flight: it asks
// hasMoreInventory, then loadNextPage, and waits for the callback. Each loadNextPage calls back
// exactly once, on the main queue, after the handler's list, counts and the query's page number
// have been changed there.

#include <cstdint>
#include <functional>

#include "os/base/Object.h"

class ZVVehicleInventoryList;

class ZVInventoryListingHandler {
public:
    // (success, the handler's accumulated list or nothing on failure).
    using PageCallback = std::function<void(bool success, os::Ref<ZVVehicleInventoryList> list)>;

    virtual ~ZVInventoryListingHandler() = default;
    virtual std::int64_t totalInventoryCount() const = 0;
    virtual void loadNextPage(PageCallback callback) = 0;
    // May change the handler's state.
    virtual bool hasMoreInventory() = 0;
};
