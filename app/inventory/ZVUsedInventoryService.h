#pragma once
// Used, certified and new-and-used listings and their facets through the SecondGo inventory
// API. Stateless; every request makes its own client and calls back exactly once.

#include <cstdint>
#include <functional>

#include "app/inventory/ZVInventoryService.h"

class ZVVehicleInventoryList;

class ZVUsedInventoryService : public os::Object, public ZVInventoryService {
public:
    using InventoryCallback = std::function<void(bool success, os::Ref<ZVVehicleInventoryList> list)>;

    static os::Ref<ZVUsedInventoryService> usedInventoryServiceShared();
    static os::Ref<ZVUsedInventoryService> sharedInstance() { return usedInventoryServiceShared(); }

    virtual void getInventoryForVehicle(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageSize,
                                        InventoryCallback callback);
    void getFacetsForVehicle(const os::Ref<ZVInventoryQuery>& query, FacetsCallback callback) override;

    std::string className() const override { return "ZVUsedInventoryService"; }
};
