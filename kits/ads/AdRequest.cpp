/*
 * Renders an ad request's extras as text; empty extras give "<AdRequest extras={}>", since the
 * separator is written only before later pairs.
 */
#include "kits/ads/AdRequest.h"

namespace os::kit {

std::string AdRequest::description() const {
    std::string out = "<AdRequest extras={";
    bool first = true;
    for (const auto& [key, value] : extras_) {
        if (!first) out += ", ";
        first = false;
        out += key + "=" + value.description();
    }
    return out + "}>";
}

}  // namespace os::kit
