/*
 * Presents a vehicle through the tracking interface by forwarding each getter to the vehicle it
 * holds, so values are read at the time of the call and not when the adapter is made.
 */
#pragma once
// What the tracking pipeline reads of a ZVVehicle.

#include "app/tracking/ZCTrackedVehicle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"

class ZVTrackedVehicleAdapter : public ZCTrackedVehicle {
public:
    // Takes a non-null vehicle, since the getters dereference it unchecked; wrap keeps to that
    // rule.
    explicit ZVTrackedVehicleAdapter(os::Ref<ZVVehicle> vehicle) : vehicle_(std::move(vehicle)) {}
    // nullptr for no vehicle.
    static std::shared_ptr<const ZCTrackedVehicle> wrap(const os::Ref<ZVVehicle>& vehicle);

    Text make() const override { return vehicle_->make(); }
    Text model() const override { return vehicle_->model(); }
    Text year() const override { return vehicle_->year(); }
    Text submodelName() const override { return vehicle_->submodelName(); }
    Text submodelId() const override;
    int publicationState() const override { return vehicle_->publicationState(); }
    Text modelLinkCode() const override { return vehicle_->modelLinkCode(); }

private:
    os::Ref<ZVVehicle> vehicle_;
};
