#pragma once
// The launch screen shown from the window's first appearance until the first real screen replaces
// it: the launch image and the banner ad, tracked as the page "splashscreen". The phone uses
// ZVSplashscreenController_iPhone.
#include <cstdint>
#include <functional>
#include <string>

#include "os/device/Device.h"
#include "os/ui/ViewController.h"

namespace os {
class Image;
class ImageView;
}
class ZCAdView;

class ZVSplashscreenController : public os::ViewController {
public:
    os::Ref<os::ImageView> splashImageView() const { return splashImageView_.lock(); }
    void setSplashImageView(const os::Ref<os::ImageView>& view) { splashImageView_ = view; }
    os::Ref<ZCAdView> adView() const { return adView_.lock(); }
    void setAdView(const os::Ref<ZCAdView>& view) { adView_ = view; }

    // "Default-Landscape" for the landscape orientations, "Default-Portrait" otherwise.
    static std::string imageNameForOrientation(os::InterfaceOrientation orientation);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation orientation) const override;
    std::string className() const override { return "ZVSplashscreenController"; }

protected:
    void setImageForOrientation(os::InterfaceOrientation orientation) const;
    // Shows the image `find` gives, found and decoded off the main thread, then set on the main
    // thread; of several requests the latest one's image stays.
    void showLaunchImage(std::function<os::Ref<os::Image>()> find) const;
    os::Ref<os::ImageView> ownedImageView_;
    os::Weak<os::ImageView> splashImageView_;
    os::Weak<ZCAdView> adView_;
    mutable std::uint64_t launchImageRequest_ = 0;
};
