/*
 * Copies the vehicle fields that tracking reads; from() turns a missing vehicle into a null
 * pointer, and a numeric submodel id is kept as text, or left empty when there is none.
 */
#include "app/listings/ZVListingTrackedVehicle.h"

#include "app/vehicles/catalogue/ZVVehicle.h"

ZVListingTrackedVehicle::ZVListingTrackedVehicle(const ZVVehicle& v)
    : make_(v.make()), model_(v.model()), year_(v.year()), submodelName_(v.submodelName()),
      modelLinkCode_(v.modelLinkCode()), publicationState_(v.publicationState()) {
    if (auto id = v.submodelId()) submodelId_ = std::to_string(*id);
}

std::shared_ptr<const ZCTrackedVehicle> ZVListingTrackedVehicle::from(const os::Ref<ZVVehicle>& vehicle) {
    if (!vehicle) return nullptr;
    return std::make_shared<const ZVListingTrackedVehicle>(*vehicle);
}
