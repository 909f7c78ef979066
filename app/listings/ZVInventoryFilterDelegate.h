#pragma once
// The owner of the filter sheet: runs the query the sheet hands back, or drops its preset filters.
#include "os/base/Object.h"

class ZVInventoryQuery;

class ZVInventoryFilterDelegate {
public:
    virtual ~ZVInventoryFilterDelegate() = default;
    virtual void applyFiltersWithInventoryQuery(const os::Ref<ZVInventoryQuery>& query) = 0;
    virtual void clearFilters() = 0;
};
