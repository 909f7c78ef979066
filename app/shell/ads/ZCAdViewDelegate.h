#pragma once
// What a banner tells its listener, and the listener's say over each load; all optional.
#include <optional>

#include "os/base/Error.h"
#include "os/base/Value.h"

class ZCAdView;

class ZCAdViewDelegate {
public:
    virtual ~ZCAdViewDelegate() = default;
    // nullopt: not implemented (the load goes ahead); false forbids the load.
    virtual std::optional<bool> adViewShouldLoadWithParams(ZCAdView& adView, const os::Dictionary& params) {
        (void)adView;
        (void)params;
        return std::nullopt;
    }
    virtual void adViewDidFailToReceiveAdWithError(ZCAdView& adView, const os::Error& error) {
        (void)adView;
        (void)error;
    }
    virtual void adViewDidReceiveAd(ZCAdView& adView) { (void)adView; }
    virtual void adViewWillPresentScreen(ZCAdView& adView) { (void)adView; }
    virtual void adViewWillDismissScreen(ZCAdView& adView) { (void)adView; }
    virtual void adViewDidDismissScreen(ZCAdView& adView) { (void)adView; }
    virtual void adViewWillLeaveApplication(ZCAdView& adView) { (void)adView; }
};
