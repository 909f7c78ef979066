#pragma once
// Reads an affordability reply: the three values copied as they come.

#include "app/core/ZCDownloadQueueItem.h"
#include "app/pricing/calculator/ZVAffordability.h"

class ZVAffordabilityAssembler : public os::Object {
public:
    static os::Ref<ZVAffordabilityAssembler> sharedInstance();
    os::Ref<ZVAffordability> getAffordabilityResult(const os::Ref<ZCDownloadQueueItem>& item) const;
    // The same from a parsed reply (no dictionary: an empty record).
    os::Ref<ZVAffordability> affordabilityFromReply(const os::Value& reply) const;

    std::string className() const override { return "ZVAffordabilityAssembler"; }
};
