#pragma once
// Banner sizes in points, and the text form the kit logs them in ("320x50").
#include <string>
#include <vector>

namespace os::kit {

struct AdSize {
    double width = 0;
    double height = 0;

    bool operator==(const AdSize& o) const { return width == o.width && height == o.height; }
    bool isValid() const;  // both finite and positive
    std::string description() const;

    static AdSize banner() { return {320, 50}; }
    static AdSize leaderboard() { return {728, 90}; }
    static AdSize portraitTabletBanner() { return {768, 90}; }
    static AdSize landscapeTabletBanner() { return {1024, 90}; }
    static AdSize smallTabletBanner() { return {512, 45}; }
    // The five sizes the banner is given, in that order.
    static std::vector<AdSize> standardSizes();
};

}  // namespace os::kit
