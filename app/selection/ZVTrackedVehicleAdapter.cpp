/*
 * Wraps a vehicle for tracking and turns its numeric submodel id into text, keeping a missing id
 * missing.
 */
#include "app/selection/ZVTrackedVehicleAdapter.h"

std::shared_ptr<const ZCTrackedVehicle> ZVTrackedVehicleAdapter::wrap(const os::Ref<ZVVehicle>& vehicle) {
    if (!vehicle) return nullptr;
    return std::make_shared<ZVTrackedVehicleAdapter>(vehicle);
}

ZCTrackedVehicle::Text ZVTrackedVehicleAdapter::submodelId() const {
    auto id = vehicle_->submodelId();
    if (!id) return std::nullopt;
    return std::to_string(*id);
}
