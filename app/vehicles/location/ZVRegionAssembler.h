#pragma once
// A region from the city answer of the region service.

#include <optional>
#include <string>

#include "app/vehicles/location/ZVRegion.h"
#include "os/base/Value.h"

class ZVRegionAssembler : public os::Object {
public:
    static os::Ref<ZVRegionAssembler> sharedInstance();
    // The last entry of "regionsHolder" decides; nullptr for a value that is no dictionary.
    os::Ref<ZVRegion> createRegionFromRestZipCode(const os::Value* dictionary, const std::optional<std::string>& zip) const;
    std::string className() const override { return "ZVRegionAssembler"; }
};
