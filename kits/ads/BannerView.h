#pragma once
// A banner ad view. It loads a request for its ad unit from the ad network and shows the ad it
// receives, here always the house banner, drawn in the view. A tap on a shown ad presents the
// ad's full-screen page over the root view controller; its "Visit" button leaves the
// application: the delegate hears it will, then the ad's page (kHouseAdURL) opens through the
// URL opener. The banner keeps everything it was given and sent, for tests.
#include <optional>
#include <string>
#include <vector>

#include "kits/ads/AdNetwork.h"
#include "kits/ads/AdRequest.h"
#include "kits/ads/AdSize.h"
#include "kits/ads/BannerViewDelegate.h"
#include "os/ui/View.h"

namespace os {
class ViewController;
}  // namespace os

namespace os::kit {


class BannerView : public View {
public:
    // The house banner's text.
    static constexpr const char* kHouseAdText = "Zemvale - find your next car";
    // The page the house ad's "Visit" opens.
    static constexpr const char* kHouseAdURL = "https://www.zemvale.com/";

    BannerView();
    explicit BannerView(const Rect& frame);
    ~BannerView() override;

    const std::vector<AdSize>& validAdSizes() const { return validAdSizes_; }
    // Invalid sizes are dropped.
    void setValidAdSizes(std::vector<AdSize> sizes);
    // The size of the ad shown (or last shown); nullopt before the first ad.
    std::optional<AdSize> adSize() const { return adSize_; }

    Ref<ViewController> rootViewController() const { return rootViewController_.lock(); }
    void setRootViewController(const Ref<ViewController>& c) { rootViewController_ = c; }
    const std::string& adUnitID() const { return adUnitID_; }
    void setAdUnitID(std::string unit) { adUnitID_ = std::move(unit); }

    Ref<BannerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const Ref<BannerViewDelegate>& d) { delegate_ = d; }
    Ref<AdSizeDelegate> adSizeDelegate() const { return adSizeDelegate_.lock(); }
    void setAdSizeDelegate(const Ref<AdSizeDelegate>& d) { adSizeDelegate_ = d; }

    // Sends the request for the current ad unit. The answer arrives later on the main queue; a
    // later load supersedes an earlier one whose answer has not arrived. A null request or an
    // empty ad unit fails (AdErrorInvalidRequest) the same way.
    void loadRequest(const Ref<AdRequest>& request);
    // What this banner sent, oldest first.
    const std::vector<AdLoad>& loads() const { return loads_; }
    bool hasAd() const { return hasAd_; }
    bool isShowingFullScreenAd() const { return presented_ != nullptr; }

    // The user's tap on the shown ad; without an ad or a root view controller it does nothing.
    void openAd();

    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    void deliver(unsigned long serial, std::optional<Error> failure);
    AdSize bestSize() const;
    void closeAdScreen();
    void leaveApplication();

    std::vector<AdSize> validAdSizes_;
    std::optional<AdSize> adSize_;
    Weak<ViewController> rootViewController_;
    std::string adUnitID_;
    Weak<BannerViewDelegate> delegate_;
    Weak<AdSizeDelegate> adSizeDelegate_;
    std::vector<AdLoad> loads_;
    unsigned long serial_ = 0;
    bool hasAd_ = false;
    Ref<ViewController> presented_;
};

}  // namespace os::kit
