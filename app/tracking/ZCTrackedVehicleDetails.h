#pragma once
// Further vehicle data that the outside-kit back-ends read when the event's vehicle offers it
// (the data layer's adapter implements this next to ZCTrackedVehicle).
#include <optional>
#include <string>

class ZCTrackedVehicleDetails {
public:
    using Text = std::optional<std::string>;
    virtual ~ZCTrackedVehicleDetails() = default;
    virtual Text publicationStateName() const = 0;
    // The selected style's trim name; none without a selected style or trim.
    virtual Text selectedStyleTrimName() const = 0;
    // The selected style's id as text ("" when that style has no id); none without a selected style.
    virtual Text selectedStyleIdString() const = 0;
};
