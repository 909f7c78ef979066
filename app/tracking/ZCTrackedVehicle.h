#pragma once
// What the tracking pipeline reads of a vehicle. The vehicle record of the data layer provides
// it (directly or through an adapter); tests give their own.
#include <optional>
#include <string>

class ZCTrackedVehicle {
public:
    using Text = std::optional<std::string>;
    // Publication states: 0 new, 1 used, 2 certified, 3 new and used.
    virtual ~ZCTrackedVehicle() = default;
    virtual Text make() const = 0;
    virtual Text model() const = 0;
    virtual Text year() const = 0;
    virtual Text submodelName() const = 0;  // none when the vehicle has no submodel
    virtual Text submodelId() const = 0;
    virtual int publicationState() const = 0;
    virtual Text modelLinkCode() const = 0;
};
