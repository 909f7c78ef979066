#pragma once
// A cell that shows one listing: what its owner reads back from a tapped card.
#include "os/base/Object.h"

class ZVVehicleInventory;

class ZVInventoryCell {
public:
    virtual ~ZVInventoryCell() = default;
    virtual const os::Ref<ZVVehicleInventory>& vehicleInventory() const = 0;
};
