#pragma once
// One saved listing as the account API returns it, with the listing rebuilt from the data saved
// alongside ("otherData").
#include <cstdint>
#include <optional>
#include <string>

#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "os/base/Value.h"

class ZCRemoteUserInventoryItem : public os::Object {
public:
    ZCRemoteUserInventoryItem() = default;
    explicit ZCRemoteUserInventoryItem(const os::Value& reply) { updateWithData(reply); }

    // Values of another kind than expected read as absent; a missing date reads as 1970.
    void updateWithData(const os::Value& reply);

    std::optional<std::string> itemId, inventoryId, userId;
    os::Date dateCreated, dateModified;
    bool deleted = false;
    std::uint32_t version = 0;
    std::optional<std::string> make, model, submodel, year, vin, franchiseId;
    os::Ref<ZVVehicleInventory> inventory;

    std::string className() const override { return "ZCRemoteUserInventoryItem"; }
};
