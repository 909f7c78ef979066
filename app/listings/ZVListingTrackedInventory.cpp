/*
 * Copies a listing's identifying fields, and those of its dealer if it has one, for use by
 * tracking; from() turns a missing listing into a null pointer.
 */
#include "app/listings/ZVListingTrackedInventory.h"

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"

ZVListingTrackedInventory::ZVListingTrackedInventory(const ZVVehicleInventory& l)
    : make_(l.make), model_(l.model), year_(l.year), submodel_(l.submodel), modelLinkCode_(l.modelLinkCode),
      inventoryId_(l.inventoryId), vin_(l.vin), isNew_(l.isNew()) {
    if (l.submodelId) submodelId_ = std::to_string(*l.submodelId);
    if (auto d = l.dealer()) {
        // Set before dealer_ is built, because the same id goes into it.
        if (d->dealerId()) dealerId_ = d->dealerId()->text();
        std::string distance = d->formattedDistance();
        // An empty distance text is stored as no value, so a reader need not tell blank from
        // absent.
        dealer_ = ZCTrackingDealer{dealerId_, d->name(), d->talkRowPhoneNumber(), d->distance(),
                                   distance.empty() ? std::nullopt : std::optional<std::string>(distance)};
    }
}

std::shared_ptr<const ZCTrackedInventory> ZVListingTrackedInventory::from(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return nullptr;
    return std::make_shared<const ZVListingTrackedInventory>(*listing);
}
