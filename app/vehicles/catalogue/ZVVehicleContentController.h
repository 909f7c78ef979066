#pragma once
// A screen that is handed the vehicle it shows, and optionally the vehicles offered beside it,
// before it loads (the pricing screen).

#include <vector>

#include "app/vehicles/catalogue/ZVVehicle.h"

class ZVVehicleContentController {
public:
    virtual ~ZVVehicleContentController() = default;
    virtual void setCurrentVehicle(const os::Ref<ZVVehicle>& vehicle) = 0;
    // Optional.
    virtual void setVehicles(std::vector<os::Ref<ZVVehicle>> vehicles) { (void)vehicles; }
};
