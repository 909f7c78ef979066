/*
 * Builds screen-view and event parameters as plain dictionaries, without a tracking id or a screen
 * name, which have to come from elsewhere.
 */
#include "kits/usage/UsageHitBuilder.h"

namespace os::kit {

const char* const kUsageFieldHitType = "&t";
const char* const kUsageFieldTrackingId = "&tid";
const char* const kUsageFieldScreenName = "&cd";
const char* const kUsageFieldAppId = "&aid";

Dictionary UsageHitBuilder::screenView() { return Dictionary{{kUsageFieldHitType, "screenview"}}; }

Dictionary UsageHitBuilder::event(const std::string& category, const std::string& action,
                                  std::optional<std::string> label, std::optional<std::int64_t> value) {
    Dictionary hit{{kUsageFieldHitType, "event"}, {"&ec", category}, {"&ea", action}};
    // An absent label or value leaves its key out, while an empty label or a value of 0 is still
    // written.
    if (label) hit.set("&el", *label);
    if (value) hit.set("&ev", std::to_string(*value));
    return hit;
}

std::string UsageHitBuilder::customDimension(int index) { return "&cd" + std::to_string(index); }

}  // namespace os::kit
