#pragma once
// What a banner tells its owner. Every method is optional; all run on the main thread.
#include "kits/ads/AdSize.h"
#include "os/base/Error.h"

namespace os::kit {

class BannerView;

class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void adViewDidReceiveAd(BannerView& banner) { (void)banner; }
    virtual void adViewDidFailToReceiveAdWithError(BannerView& banner, const Error& error) { (void)banner; (void)error; }
    virtual void adViewWillPresentScreen(BannerView& banner) { (void)banner; }
    virtual void adViewWillDismissScreen(BannerView& banner) { (void)banner; }
    virtual void adViewDidDismissScreen(BannerView& banner) { (void)banner; }
    virtual void adViewWillLeaveApplication(BannerView& banner) { (void)banner; }
};

class AdSizeDelegate {
public:
    virtual ~AdSizeDelegate() = default;
    // Before the banner takes a different size for the ad it received.
    virtual void adViewWillChangeAdSizeTo(BannerView& banner, AdSize size) = 0;
};

}  // namespace os::kit
