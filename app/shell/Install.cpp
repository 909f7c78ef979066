// The shell's own providers: the application delegate takes the tablet root's banner; the
// tool-tip repository, the feedback prompt, the tracking service's kit back-ends and the A/B
// assignment tracker are the shell's; the palette and the skin come from the shared views, which
// the shell links (they cannot reach the installer themselves).
#include "app/shell/help/ZCFeedbackManager.h"
#include "app/shell/abtests/ZCRemoteConfiguration.h"
#include "app/shell/tracking-kits/ZCTrackingKitBackends.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/introduction/ZVToolTipRepository.h"
#include "app/shell/services/ZVShellAds.h"
#include "app/shell/services/ZVShellAppearance.h"
#include "app/shell/services/ZVShellFeedback.h"
#include "app/shell/services/ZVShellToolTips.h"
#include "app/widgets/categories/ColorExtra.h"
#include "app/widgets/ZVAppearanceSkin.h"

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

class RepositoryToolTips : public ZVShellToolTips {
public:
    bool shouldShowWhatIsNewSlides() override { return ZVToolTipRepository::sharedInstance()->shouldShowWhatIsNewSlides(); }
    void updateLastVersionIntroduced() override { ZVToolTipRepository::sharedInstance()->updateLastVersionIntroduced(); }
    bool shouldShowWhatIsNewAlert() override { return ZVToolTipRepository::sharedInstance()->shouldShowWhatIsNewAlert(); }
    bool toolTipsShown() override { return ZVToolTipRepository::sharedInstance()->toolTipsShown(); }
    void setToolTipsShown() override { ZVToolTipRepository::sharedInstance()->setToolTipsShown(); }
};

class ManagerFeedback : public ZVShellFeedback {
public:
    void initializeWithOwner(const os::Ref<os::ViewController>& owner) override {
        ZCFeedbackManager::sharedInstance()->initializeWithOwner(owner);
    }
};

class WidgetsAppearance : public ZVShellAppearance {
public:
    void setUpColourPalette() override { initializeNamedColors(); }
    void applySkin(int skin) override { ZVAppearanceSkin::sharedInstance()->applySkin(skin); }
};

}  // namespace

void zvInstallShell(ZVInstaller& installer) {
    installer.provide<ZVShellAds>(os::make<DelegateAds>());
    installer.provide<ZVShellToolTips>(os::make<RepositoryToolTips>());
    installer.provide<ZVShellFeedback>(os::make<ManagerFeedback>());
    installer.provide<ZCTrackingKitBackendProvider>(std::make_shared<ZCTrackingKitBackends>());
    installer.provide<ZCAssignmentTracker>(std::make_shared<ZCMarketingAssignmentTracker>());
    installer.provide<ZVShellAppearance>(os::make<WidgetsAppearance>());
}
