/*
 * Turns a downloaded affordability reply into a record by copying three values under fixed keys,
 * with no conversion or type check. The download item's JSON is handed to
 * affordabilityFromReply(), and a null item is treated as an empty value.
 */
#include "app/pricing/calculator/ZVAffordabilityAssembler.h"

#include "os/base/Singleton.h"

os::Ref<ZVAffordabilityAssembler> ZVAffordabilityAssembler::sharedInstance() {
    return os::sharedSingleton<ZVAffordabilityAssembler>();
}

os::Ref<ZVAffordability> ZVAffordabilityAssembler::getAffordabilityResult(const os::Ref<ZCDownloadQueueItem>& item) const {
    return affordabilityFromReply(item ? item->jsonObjectValue() : os::Value());
}

os::Ref<ZVAffordability> ZVAffordabilityAssembler::affordabilityFromReply(const os::Value& reply) const {
    auto result = ZVAffordability::affordability();
    // A missing key yields an empty value for that field alone, so a partial reply still fills the
    // others.
    auto take = [&](const char* key) {
        const os::Value* v = reply.isDictionary() ? reply.find(key) : nullptr;
        return v ? *v : os::Value();
    };
    result->affordableMinimumPrice = take("affordableMinimumPrice");
    result->affordableMaximumPrice = take("affordableMaximumPrice");
    result->affordablePrice = take("affordablePrice");
    return result;
}
