#pragma once
// The incentives reply to incentive groups.

#include <string>

#include "app/pricing/ZVIncentiveGroups.h"
#include "os/base/Value.h"

class ZVIncentivesAssembler : public os::Object {
public:
    static os::Ref<ZVIncentivesAssembler> sharedInstance();
    // "REBATES" 0, "FINANCING" 1, "LEASING" 2, "DEALER" 3, anything else 4.
    static long incentiveGroupTypeFromString(const std::optional<std::string>& text);
    // nullptr for a value that is no dictionary.
    os::Ref<ZVIncentiveGroups> createIncentives(const os::Value* reply) const;
    os::Ref<ZVIncentive> createIncentive(const os::Value* dictionary) const;
    std::string className() const override { return "ZVIncentivesAssembler"; }
};
