#pragma once
// Vehicle dictionaries (the vehicle summary and the recently viewed vehicles document) to
// vehicles and back. Nested parts go to the assembler that owns their format.

#include <optional>
#include <vector>

#include "app/pricing/ZVCPOBenefitAssembler.h"
#include "app/pricing/ZVPriceAssembler.h"
#include "app/vehicles/styles/ZVStyleAssembler.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/media/ZVVehicleMediaAssembler.h"
#include "app/vehicles/reviews/ZVReviewsAssembler.h"
#include "app/vehicles/safety/ZVSafetyRatingAssembler.h"
#include "os/base/Value.h"

class ZVVehicleAssembler : public os::Object {
public:
    ZVVehicleAssembler();
    static os::Ref<ZVVehicleAssembler> sharedInstance();

    std::optional<os::Array> writeVehicles(const std::optional<std::vector<os::Ref<ZVVehicle>>>& vehicles) const;
    std::optional<os::Dictionary> writeVehicle(const os::Ref<ZVVehicle>& vehicle) const;
    // nullopt for a value that is no array; entries that give no vehicle are skipped.
    std::optional<std::vector<os::Ref<ZVVehicle>>> createVehicles(const os::Value& list) const;
    // nullptr for a value that is no dictionary.
    os::Ref<ZVVehicle> createVehicle(const os::Value& dictionary) const;
    // Applies a vehicle summary; nothing for a value that is no dictionary.
    void updateVehicleWithSummary(ZVVehicle& vehicle, const os::Value* summary) const;

    std::string className() const override { return "ZVVehicleAssembler"; }

private:
    os::Ref<ZVPriceAssembler> priceAssembler_;
    os::Ref<ZVStyleAssembler> styleAssembler_;
    os::Ref<ZVCPOBenefitAssembler> cpoBenefitAssembler_;
    os::Ref<ZVReviewsAssembler> reviewsAssembler_;
    os::Ref<ZVSafetyRatingAssembler> safetyRatingAssembler_;
    os::Ref<ZVVehicleMediaAssembler> vehicleMediaAssembler_;
};
