/*
 * Serves two tracking interfaces from one set of values, which the constructor fills once and the
 * getters return without going back to the listing. There are no setters, and from() hands the
 * object out as a pointer to const.
 */
#pragma once
// What a tracking event reads of a listing, copied when the event is made.
#include "app/tracking/ZCTrackedInventory.h"
#include "app/tracking/ZCTrackedInventoryDetails.h"
#include "os/base/Object.h"

class ZVVehicleInventory;

class ZVListingTrackedInventory : public ZCTrackedInventory, public ZCTrackedInventoryDetails {
public:
    explicit ZVListingTrackedInventory(const ZVVehicleInventory& listing);
    static std::shared_ptr<const ZCTrackedInventory> from(const os::Ref<ZVVehicleInventory>& listing);

    Text make() const override { return make_; }
    Text model() const override { return model_; }
    Text year() const override { return year_; }
    Text submodel() const override { return submodel_; }
    Text submodelId() const override { return submodelId_; }
    bool isNew() const override { return isNew_; }
    Text modelLinkCode() const override { return modelLinkCode_; }
    Text inventoryId() const override { return inventoryId_; }
    // The same id is also inside dealer(). Both are empty for a listing without a dealer, but a
    // dealer without an id leaves only this one empty.
    Text dealerId() const override { return dealerId_; }
    std::optional<std::string> vin() const override { return vin_; }
    std::optional<ZCTrackingDealer> dealer() const override { return dealer_; }

private:
    Text make_, model_, year_, submodel_, submodelId_, modelLinkCode_, inventoryId_, dealerId_, vin_;
    bool isNew_ = false;
    std::optional<ZCTrackingDealer> dealer_;
};
