// The shell's own providers: the application delegate takes the tablet root's banner.
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellAds.h"

namespace {

class DelegateAds : public ZVShellAds {
public:
    void setAdView(const os::Ref<os::View>& adView) override {
        if (auto delegate = ZVAppDelegate::sharedInstance()) delegate->setAdView(adView);
    }
    void refreshAd() override {
        if (auto delegate = ZVAppDelegate::sharedInstance()) delegate->refreshAd();
    }
};

}  // namespace

void zvInstallShell(ZVInstaller& installer) { installer.provide<ZVShellAds>(os::make<DelegateAds>()); }
