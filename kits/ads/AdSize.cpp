/*
 * Checks, prints and lists banner sizes.
 */
#include "kits/ads/AdSize.h"

#include <cmath>
#include <sstream>

namespace os::kit {

// NaN and infinity fail isfinite, and a default AdSize (0 by 0) fails the comparisons with zero.
bool AdSize::isValid() const { return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0; }

std::string AdSize::description() const {
    std::ostringstream out;
    out << width << "x" << height;
    return out.str();
}

std::vector<AdSize> AdSize::standardSizes() {
    return {banner(), leaderboard(), portraitTabletBanner(), landscapeTabletBanner(), smallTabletBanner()};
}

}  // namespace os::kit
