#pragma once
// The banner ad the tablet root hands on: the application delegate takes the banner and
// refreshes it after paging, rotating or reloading.
#include "os/base/Object.h"

namespace os {
class View;
}

class ZVShellAds {
public:
    static constexpr const char* kName = "ZVShellAds";
    virtual ~ZVShellAds() = default;
    virtual void setAdView(const os::Ref<os::View>& adView) = 0;
    virtual void refreshAd() = 0;
};
