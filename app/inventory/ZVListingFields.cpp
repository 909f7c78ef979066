/*
 * Copies the fields common to two inventory replies from one JSON item into a listing and a dealer
 * supplied by the caller. Both assemblers call it first and then add or overwrite fields of their
 * own, so it must run before those steps.
 */
#include "app/inventory/ZVListingFields.h"

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"

void zvinventory::readSharedListingFields(const os::Value& item, const os::Ref<ZVVehicleInventory>& listing,
                                          const os::Ref<ZVDealer>& dealer) {
    using zvjson::text;
    listing->setGuaranteedPrice(text(item, "guaranteedPrice"));
    listing->setGuaranteedPriceExpirationDate(text(item, "guaranteedPriceExpireDate"));
    listing->vin = text(item, "vin");
    listing->make = text(item, "make");
    listing->model = text(item, "model");
    listing->submodel = text(item, "submodel");
    listing->year = text(item, "year");
    // Read once, because the same text serves as MSRP here and as inventory price below.
    auto price = text(item, "price");
    listing->setMsrpPrice(price);
    listing->setMileage(text(item, "mileage"));
    listing->setInventoryType(text(item, "type"));
    listing->trim = text(item, "trim");
    listing->styleId = text(item, "styleId");
    listing->setExteriorColorParts(text(item, "extColor"));
    listing->setInteriorColorParts(text(item, "intColor"));
    listing->setInventoryPrice(price);
    // Distance and identifier are set only when present, so the dealer otherwise keeps what it
    // had; the name is passed on even when absent.
    if (auto distance = text(item, "dealerDistance")) dealer->setDistance(os::leadingDouble(*distance));
    if (auto id = text(item, "franchiseId")) dealer->setDealerId(ZVDealerId(*id));
    dealer->setName(text(item, "dealerName"));
}
