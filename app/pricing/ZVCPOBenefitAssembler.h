#pragma once
// Certified benefits from the style-configuration reply and to and from the vehicle cache.

#include <optional>

#include "app/pricing/ZVCPOBenefits.h"
#include "os/base/Value.h"

class ZVCPOBenefitAssembler : public os::Object {
public:
    static os::Ref<ZVCPOBenefitAssembler> sharedInstance();

    // nullptr without a reply; else the known benefits of "cpoBenefits" (HTML removed from the
    // descriptions), possibly none.
    os::Ref<ZVCPOBenefits> createCPOBenefitsFromStyleConfig(const os::Value* reply) const;
    // nullptr for no list or an empty one; descriptions as stored.
    os::Ref<ZVCPOBenefits> createCPOBenefits(const os::Value* list) const;
    std::optional<os::Array> writeCPOBenefits(const os::Ref<ZVCPOBenefits>& benefits) const;

    std::string className() const override { return "ZVCPOBenefitAssembler"; }
};
