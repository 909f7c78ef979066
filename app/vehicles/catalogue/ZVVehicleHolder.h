#pragma once
// A screen that is handed the vehicle it shows before it loads (the vehicle overview).

#include "app/vehicles/catalogue/ZVVehicle.h"

class ZVVehicleHolder {
public:
    virtual ~ZVVehicleHolder() = default;
    virtual void setVehicle(os::Ref<ZVVehicle> vehicle) = 0;
};
