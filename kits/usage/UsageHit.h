#pragma once
// Hit parameters of the usage-analytics kit, and the parameters of screen and event hits.
#include <cstdint>
#include <optional>
#include <string>

#include "os/base/Value.h"

namespace os::kit {

extern const char* const kUsageFieldHitType;     // "&type"
extern const char* const kUsageFieldTrackingId;  // "&tracker"
extern const char* const kUsageFieldScreenName;  // "&cd"
extern const char* const kUsageFieldAppId;       // "&aid"

class UsageHit {
public:
    static Dictionary screen();  // {"&type": "screen"}
    static Dictionary event(const std::string& category, const std::string& action,
                            std::optional<std::string> label = std::nullopt,
                            std::optional<std::int64_t> value = std::nullopt);
    // The field of custom dimension `index` (1 and up): "&dimension1", "&dimension2", ...
    static std::string dimensionField(int index);
};

}  // namespace os::kit
