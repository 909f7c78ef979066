#pragma once
// The host of the vehicle card carousel.
#include "os/base/Object.h"

class ZVVehicle;

class ZVVehicleCarouselDelegate {
public:
    virtual ~ZVVehicleCarouselDelegate() = default;
    // The carousel reported a new page; the argument is the new current vehicle.
    virtual void didChangeVehicle(const os::Ref<ZVVehicle>& vehicle) = 0;
    // Optional: a card was tapped.
    virtual bool respondsToDidTapVehiclePhoto() const { return false; }
    virtual void didTapVehiclePhoto(const os::Ref<ZVVehicle>& vehicle) { (void)vehicle; }
};
