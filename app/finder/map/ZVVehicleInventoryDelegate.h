#pragma once
// What a tap on a listing card means to the screen that shows the list.
#include "os/base/Object.h"

class ZVVehicleInventory;

class ZVVehicleInventoryDelegate {
public:
    virtual ~ZVVehicleInventoryDelegate() = default;
    virtual void didSelectDealer(const os::Ref<ZVVehicleInventory>& listing) = 0;
    virtual void didSelectPicture(const os::Ref<ZVVehicleInventory>& listing) = 0;
    virtual void didToggleSavedStatus(const os::Ref<ZVVehicleInventory>& listing) = 0;
    virtual void didExpandInventory(const os::Ref<ZVVehicleInventory>& listing) = 0;
    // The saved-listings list collapses a listing it unsaves.
    virtual bool isSavedInventoryList() const { return false; }
};
