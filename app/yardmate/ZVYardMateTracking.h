#pragma once
// One tracking event of a Yard Mate screen: page, type, the listing (or none) and parameters,
// handed to the shared tracking service.
#include <optional>

#include "app/listings/ZVListingTrackedInventory.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"

inline void zvYardMateTrackEvent(const char* page, const ZCTrackingName& type,
                                 const os::Ref<ZVVehicleInventory>& listing, std::optional<os::Dictionary> params) {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(page), type, nullptr, listing ? ZVListingTrackedInventory::from(listing) : nullptr,
        std::move(params)));
}

inline void zvYardMateSetTid(const std::string& tid) { ZCTrackingService::sharedInstance()->setTid(tid); }
