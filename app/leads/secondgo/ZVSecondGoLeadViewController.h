#pragma once
// The SecondGo offer flow: the sign-up form, the offer certificate and the confirmation, one at
// a time in an embedded page view that cannot be swiped, under a three-step indicator and a
// footer button ("Activate Offer" on the certificate, which sends the lead; "Ok, got it!" on the
// confirmation). The lead carries the "ts" of the last page view as its banner code. One lead is
// on its way at a time; an accepted one is recorded even when the flow was closed meanwhile.
// Scene "SecondGoLeadNavigationController" of "iPhone_Flexible" (this flow as its root).
#include <string>

#include "app/core/ZVOutlet.h"
#include "os/ui/PageViewController.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
class Button;
class Label;
struct Notification;
}  // namespace os

class ZCLeadRepository;
class ZVSecondGoConfirmationViewController;
class ZVSecondGoDetailViewController;
class ZVSecondGoSignUpViewController;
class ZVVehicleInventory;

class ZVSecondGoLeadViewController : public os::ViewController, public os::PageViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kNavigationScene = "SecondGoLeadNavigationController";
    static constexpr const char* kSceneIdentifier = "SecondGoLeadViewController";
    static constexpr const char* kPagesSegue = "SecondGoPagesEmbedSegue";
    static void registerScene();

    ZVSecondGoLeadViewController();
    ~ZVSecondGoLeadViewController() override;

    ZV_OUTLET(os::Label, firstLabel, FirstLabel)
    ZV_OUTLET(os::View, firstBarView, FirstBarView)
    ZV_OUTLET(os::Label, secondLabel, SecondLabel)
    ZV_OUTLET(os::View, secondBarView, SecondBarView)
    ZV_OUTLET(os::Label, thirdLabel, ThirdLabel)
    ZV_OUTLET(os::View, thirdBarView, ThirdBarView)
    ZV_OUTLET(os::Button, continueButton, ContinueButton)
    ZV_OUTLET(os::View, footerView, FooterView)
    ZV_OUTLET(os::ActivityIndicatorView, activityIndicator, ActivityIndicator)
    const os::Ref<os::PageViewController>& pageViewController() const { return pageViewController_; }
    const os::Ref<ZVVehicleInventory>& inventory() const { return inventory_; }
    void setInventory(os::Ref<ZVVehicleInventory> v);
    const os::Ref<ZVSecondGoSignUpViewController>& signUpViewController() const { return signUp_; }
    const os::Ref<ZVSecondGoDetailViewController>& detailViewController() const { return detail_; }
    const os::Ref<ZVSecondGoConfirmationViewController>& confirmationViewController() const { return confirmation_; }
    const os::Ref<os::ViewController>& currentViewController() const { return current_; }
    const std::string& bannerCode() const { return bannerCode_; }
    os::Ref<ZCLeadRepository> leadRepository();
    void setLeadRepository(os::Ref<ZCLeadRepository> r) { leadRepository_ = std::move(r); }
    bool isSending() const { return sending_; }

    static os::Color doneColor();
    static os::Color currentColor();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void continueButtonTapped();
    void cancel();
    void capturePageView(const os::Notification& notification);
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    std::string className() const override { return "ZVSecondGoLeadViewController"; }

private:
    void buildView();
    void layoutFlow();
    void showPage(const os::Ref<os::ViewController>& page, bool animated);
    void sendLead();
    void handleReply(bool accepted);

    os::Weak<os::Label> firstLabel_, secondLabel_, thirdLabel_;
    os::Weak<os::View> firstBarView_, secondBarView_, thirdBarView_, footerView_, pagesContainer_;
    os::Weak<os::Button> continueButton_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Ref<os::PageViewController> pageViewController_;
    os::Ref<ZVVehicleInventory> inventory_;
    os::Ref<ZVSecondGoSignUpViewController> signUp_;
    os::Ref<ZVSecondGoDetailViewController> detail_;
    os::Ref<ZVSecondGoConfirmationViewController> confirmation_;
    os::Ref<os::ViewController> current_;
    std::string bannerCode_;
    os::Ref<ZCLeadRepository> leadRepository_;
    bool sending_ = false;
};
