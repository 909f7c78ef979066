/*
 * Copies a listing's vehicle fields and dealer id into a saved-listing record; a null listing,
 * dealer or dealer id leaves the fields it would fill unset.
 */
#include "app/vehicles/account/ZVInventoryItem.h"

#include "app/vehicles/dealers/ZVDealer.h"

ZVInventoryItem::ZVInventoryItem(const os::Ref<ZVVehicleInventory>& listing) : inventory(listing) {
    if (!listing) return;
    make = listing->make;
    model = listing->model;
    subModel = listing->submodel;
    year = listing->year;
    vin = listing->vin;
    if (listing->dealer() && listing->dealer()->dealerId()) franchiseId = listing->dealer()->dealerId()->text();
}
