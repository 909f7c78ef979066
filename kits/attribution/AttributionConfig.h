#pragma once
// How the install-attribution kit is set up before its instance is made.
#include <optional>
#include <string>

#include "os/base/Value.h"

namespace os::kit {

struct AttributionConfig {
    // Parameters added to every event the kit sends (an event's own parameters win).
    Dictionary globalParameters;
    std::optional<std::string> deviceIdentifier;
    bool sendsInstallEvent = true;
    bool sendsOpenEvent = true;

    static AttributionConfig defaultConfig() { return {}; }
};

}  // namespace os::kit
