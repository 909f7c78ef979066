/*
 * Gives the back-end tests one vehicle and one listing with ready answers, and a short way to wrap
 * them in an event. Each fake implements both the plain tracked interface and its details
 * interface, so a single object can serve as either. The event takes both as pointers to const, so
 * a test that wants other values changes the fields through its own pointer.
 */
#pragma once
// Vehicles, listings and events for the back-end tests.
#include <memory>

#include "app/tracking/ZCTrackedInventoryDetails.h"
#include "app/tracking/ZCTrackedVehicleDetails.h"
#include "app/tracking/ZCTrackingEvent.h"

struct FakeVehicle : ZCTrackedVehicle, ZCTrackedVehicleDetails {
    using Text = ZCTrackedVehicle::Text;
    Text make_ = "Aurelia", model_ = "Solenne", year_ = "2015", submodel_ = "Sedan";
    Text stateName_ = "NEW", trim_ = "EX", styleId_ = "401";

    Text make() const override { return make_; }
    Text model() const override { return model_; }
    Text year() const override { return year_; }
    Text submodelName() const override { return submodel_; }
    Text submodelId() const override { return "8"; }
    int publicationState() const override { return 0; }
    Text modelLinkCode() const override { return "solenne"; }
    Text publicationStateName() const override { return stateName_; }
    Text selectedStyleTrimName() const override { return trim_; }
    Text selectedStyleIdString() const override { return styleId_; }
};

struct FakeListing : ZCTrackedInventory, ZCTrackedInventoryDetails {
    using Text = ZCTrackedInventory::Text;
    // Setting this to std::nullopt gives a listing without dealer details, while dealerId() still
    // answers "D1".
    std::optional<ZCTrackingDealer> dealer_ = ZCTrackingDealer{"D1", "Best Motors", "5550100", 3.25, "3.3"};

    Text make() const override { return "Aurelia"; }
    Text model() const override { return "Solenne"; }
    Text year() const override { return "2015"; }
    Text submodel() const override { return "Sedan"; }
    Text submodelId() const override { return "8"; }
    bool isNew() const override { return true; }
    // FakeVehicle answers "solenne" here, so a link code seen in a result cannot have come from
    // the listing.
    Text modelLinkCode() const override { return std::nullopt; }
    Text inventoryId() const override { return "INV9"; }
    Text dealerId() const override { return "D1"; }
    std::optional<std::string> vin() const override { return "1HGCM82633A004352"; }
    std::optional<ZCTrackingDealer> dealer() const override { return dealer_; }
};

// Page and type are required. A vehicle or listing left out is passed on as null, and the extras
// as std::nullopt rather than as an empty dictionary.
inline os::Ref<ZCTrackingEvent> trackingEvent(ZCTrackingName page, ZCTrackingName type,
                                              std::shared_ptr<const ZCTrackedVehicle> vehicle = nullptr,
                                              std::shared_ptr<const ZCTrackedInventory> listing = nullptr,
                                              std::optional<os::Dictionary> extra = std::nullopt) {
    return ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        std::move(page), std::move(type), std::move(vehicle), std::move(listing), std::move(extra));
}
