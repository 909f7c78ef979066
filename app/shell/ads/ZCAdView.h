#pragma once
// The banner ad: wraps the ads kit's banner and loads a new ad after every page view
// ("ZCSessionTrackerNotification"), every swipe ("ZV_SWIPE_NOTIFICATION") and every change of
// its own size, named after the vehicle on screen and targeted with the page view's parameters
// and the shopper's market area, state and ZIP code. No ads in the ad-free bucket's first two
// sessions, nor on a screen that is not in front. A failed load hides the banner.
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/shell/ads/ZCAdViewDelegate.h"
#include "kits/ads/BannerView.h"
#include "kits/ads/BannerViewDelegate.h"
#include "os/ui/View.h"

namespace os {
class ViewController;
struct Notification;
}  // namespace os

class ZCAdView : public os::View, public os::kit::BannerViewDelegate, public os::kit::AdSizeDelegate {
public:
    static constexpr const char* kSwipeNotification = "ZV_SWIPE_NOTIFICATION";
    static constexpr const char* kPublisherCodeSetting = "Ad Publisher Code";

    using os::View::View;
    ~ZCAdView() override;

    // A strip in `frame` at the foot of `root` as the screens build it: it keeps the width and the
    // bottom edge, is added to `root` and woken for `controller`; `delegate` hears of its height.
    static os::Ref<ZCAdView> addStrip(os::View& root, const os::Rect& frame,
                                      const os::Ref<os::ViewController>& controller,
                                      const std::string& accessibilityLabel = {},
                                      const std::shared_ptr<ZCAdViewDelegate>& delegate = nullptr);

    os::Ref<os::ViewController> viewController() const { return viewController_.lock(); }
    void setViewController(const os::Ref<os::ViewController>& c);
    std::shared_ptr<ZCAdViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZCAdViewDelegate>& d) { delegate_ = d; }
    os::Ref<os::kit::BannerView> internalAdView() const;
    const std::optional<os::Dictionary>& pageLoadParams() const { return pageLoadParams_; }
    os::Ref<os::kit::AdRequest> lastRequest() const { return lastRequest_; }
    const std::optional<std::string>& lastMake() const { return lastMake_; }

    // Observes the two notifications and makes the kit's banner; no ad is requested yet.
    void awakeFromNib() override;
    void layoutSubviews() override;
    void pageViewed(const os::Notification& notification);
    void userSwiped(const os::Notification& notification);
    bool isAdAllowedWithParams(const os::Dictionary& params);
    void reloadAds();
    os::Ref<os::kit::AdRequest> buildAdRequest();
    os::Dictionary getAdDiagnosticData() const;

    // Kit callbacks.
    void adViewDidReceiveAd(os::kit::BannerView& banner) override;
    void adViewDidFailToReceiveAdWithError(os::kit::BannerView& banner, const os::Error& error) override;
    void adViewWillPresentScreen(os::kit::BannerView& banner) override;
    void adViewWillDismissScreen(os::kit::BannerView& banner) override;
    void adViewDidDismissScreen(os::kit::BannerView& banner) override;
    void adViewWillLeaveApplication(os::kit::BannerView& banner) override;
    void adViewWillChangeAdSizeTo(os::kit::BannerView& banner, os::kit::AdSize size) override;

    std::string className() const override { return "ZCAdView"; }

private:
    os::Weak<os::ViewController> viewController_;
    std::weak_ptr<ZCAdViewDelegate> delegate_;
    mutable std::mutex bannerMutex_;
    os::Ref<os::kit::BannerView> internalAdView_;
    std::optional<os::Dictionary> pageLoadParams_;
    os::Ref<os::kit::AdRequest> lastRequest_;
    std::optional<std::string> lastMake_;
    double layoutWidth_ = 0;
    double layoutHeight_ = 0;
    bool awake_ = false;
};
