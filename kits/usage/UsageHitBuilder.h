#pragma once
// Hit parameters of the usage-analytics kit, and the builders of screen-view and event hits.
#include <cstdint>
#include <optional>
#include <string>

#include "os/base/Value.h"

namespace os::kit {

extern const char* const kUsageFieldHitType;     // "&t"
extern const char* const kUsageFieldTrackingId;  // "&tid"
extern const char* const kUsageFieldScreenName;  // "&cd"
extern const char* const kUsageFieldAppId;       // "&aid"

class UsageHitBuilder {
public:
    static Dictionary screenView();  // {"&t": "screenview"}
    static Dictionary event(const std::string& category, const std::string& action,
                            std::optional<std::string> label = std::nullopt,
                            std::optional<std::int64_t> value = std::nullopt);
    // The field of custom dimension `index` (1 and up): "&cd1", "&cd2", ...
    static std::string customDimension(int index);
};

}  // namespace os::kit
