/*
 * Builds the parameters that are specific to a screen or event hit. UsageTracker::send lays them
 * over the tracker's own fields, which supply the tracking id and anything else that was set
 * there.
 */
#include "kits/usage/UsageHit.h"

namespace os::kit {

const char* const kUsageFieldHitType = "&type";
const char* const kUsageFieldTrackingId = "&tracker";
const char* const kUsageFieldScreenName = "&cd";
const char* const kUsageFieldAppId = "&aid";

Dictionary UsageHit::screen() { return Dictionary{{kUsageFieldHitType, "screen"}}; }

Dictionary UsageHit::event(const std::string& category, const std::string& action,
                                  std::optional<std::string> label, std::optional<std::int64_t> value) {
    Dictionary hit{{kUsageFieldHitType, "event"}, {"&category", category}, {"&action", action}};
    if (label) hit.set("&label", *label);
    // The number is stored as decimal text, so 5 becomes "5".
    if (value) hit.set("&value", std::to_string(*value));
    return hit;
}

std::string UsageHit::dimensionField(int index) { return "&dimension" + std::to_string(index); }

}  // namespace os::kit
