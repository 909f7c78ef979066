#pragma once
// The safety service's JSON to a vehicle's ZVSafetyRating and back (the "safetyRatings" entry of
// the recent-vehicles document). Stateless; a value of another kind than expected reads as absent.

#include <optional>

#include "app/vehicles/safety/ZVSafetyRating.h"
#include "os/base/Value.h"

class ZVSafetyRatingAssembler : public os::Object {
public:
    static os::Ref<ZVSafetyRatingAssembler> sharedInstance();

    // Every field read from the dictionary, for no vehicle yet; nullptr for none or an empty one.
    os::Ref<ZVSafetyRating> createSafetyRating(const os::Value* dictionary) const;
    // Gives the vehicle the results, or overwrites every field of those it holds; nothing for nullptr.
    void applyToVehicle(const os::Ref<ZVVehicle>& vehicle, const os::Ref<ZVSafetyRating>& rating) const;
    void updateVehicleWithSafetyRating(const os::Ref<ZVVehicle>& vehicle, const os::Value* dictionary) const;
    std::optional<os::Dictionary> writeSafetyRating(const os::Ref<ZVSafetyRating>& rating) const;
    // A number as it is; a text by its first character "5" ... "0"; anything else nullopt.
    static std::optional<double> nhtsaRatingFromString(const os::Value* value);

    std::string className() const override { return "ZVSafetyRatingAssembler"; }
};
