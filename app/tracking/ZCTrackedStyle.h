#pragma once
// What an event made from a style reads of it: the vehicle it reaches through its trim, or, for
// tablet-era styles without one, a vehicle built from the style itself.
#include <memory>

#include "app/tracking/ZCTrackedVehicle.h"

class ZCTrackedStyle {
public:
    virtual ~ZCTrackedStyle() = default;
    virtual std::shared_ptr<const ZCTrackedVehicle> vehicle() const = 0;  // none without a trim
    // Tablet-era styles build one (make, model, year, submodel, model link code, state copied).
    virtual std::shared_ptr<const ZCTrackedVehicle> builtVehicle() const { return nullptr; }
};
