#pragma once
// The floor's drawing of an ad banner: with no ad loaded it draws nothing.
#include "bench/common/DirectDraw.h"
#include "kits/ads/BannerView.h"

namespace zvbench {

inline bool emptyAdBanner(const os::View& view, const os::Rect&, std::vector<DrawItem>&) {
    auto banner = dynamic_cast<const os::kit::BannerView*>(&view);
    return banner && !banner->hasAd();
}

// Once a process, before any frame is flattened.
inline void knowAdBanners() {
    static const bool known = (viewDrawings().push_back(emptyAdBanner), true);
    (void)known;
}

}  // namespace zvbench
