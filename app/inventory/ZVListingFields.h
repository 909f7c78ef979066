#pragma once
// The listing fields the grouped and the SecondGo inventory replies share, each read as a JSON
// string (another type reads as absent).

#include "os/base/Object.h"

class ZVDealer;
class ZVVehicleInventory;

namespace zvinventory {

// The guaranteed price and its expiry, VIN, make, model, submodel, year, "price" (as both the
// MSRP and the inventory price), mileage, type, trim, style identifier and colours of `item` into
// `listing`; the dealer's distance, franchise and name into `dealer`.
void readSharedListingFields(const os::Value& item, const os::Ref<ZVVehicleInventory>& listing,
                             const os::Ref<ZVDealer>& dealer);

}  // namespace zvinventory
