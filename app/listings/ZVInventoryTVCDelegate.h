#pragma once
// The owner of a result cell: told when the cell's save button was tapped.

class ZVVehicleInventoryTableViewCell;

class ZVInventoryTVCDelegate {
public:
    virtual ~ZVInventoryTVCDelegate() = default;
    virtual void inventorySaveStateChanged(ZVVehicleInventoryTableViewCell& cell) = 0;
};
