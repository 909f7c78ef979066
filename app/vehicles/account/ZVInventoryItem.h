#pragma once
// A saved-listing record on the user-item base. Nothing in the system makes one: saved listings
// travel as ZCRemoteUserInventoryItem.
#include "app/vehicles/account/ZCUserItem.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"

class ZVInventoryItem : public ZCUserItem {
public:
    ZVInventoryItem() = default;
    explicit ZVInventoryItem(const os::Ref<ZVVehicleInventory>& listing);

    std::optional<std::string> make, model, subModel, year, vin, franchiseId, inventoryId;
    os::Ref<ZVVehicleInventory> inventory;

    std::string className() const override { return "ZVInventoryItem"; }
};
