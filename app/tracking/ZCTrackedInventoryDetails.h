#pragma once
// Further listing data that the outside-kit back-ends read when the event's listing offers it
// (the data layer's adapter implements this next to ZCTrackedInventory).
#include <optional>
#include <string>

#include "app/tracking/ZCTrackingDealer.h"

class ZCTrackedInventoryDetails {
public:
    virtual ~ZCTrackedInventoryDetails() = default;
    virtual std::optional<std::string> vin() const = 0;
    virtual std::optional<ZCTrackingDealer> dealer() const = 0;
};
