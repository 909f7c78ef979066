#pragma once
// What the saved-cars screen keeps for one saved listing: the listing, its vehicle, the loan and
// lease shown (and handed to the calculator), the on-lot counts (none: not asked or not known)
// and the listing's place in the saved list.
#include <cstdint>
#include <optional>

#include "app/pricing/calculator/ZVLease.h"
#include "app/pricing/calculator/ZVLoan.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"

class ZVYardMateViewModel : public os::Object {
public:
    os::Ref<ZVVehicleInventory> inventory;
    os::Ref<ZVVehicle> vehicle;
    os::Ref<ZVLoan> loan;
    os::Ref<ZVLease> lease;
    std::optional<long> onLotInventoryCount;
    std::optional<long> onLotDealAnchorInventoryCount;
    std::optional<long> nearbyInventoryCount;
    bool isRecommended = false;
    std::uint64_t order = 0;
    std::string className() const override { return "ZVYardMateViewModel"; }
};
