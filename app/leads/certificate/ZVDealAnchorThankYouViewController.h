#pragma once
// A listing's guaranteed-price certificate: the service's certificate page in a web view, the
// saved banner at each appearance (unless told not to), Done, and Share, which shortens the
// address off the main thread and offers the offer text and link in the share sheet. Scene
// "CertificateNavigationController" of "iPhone_Flexible" (this screen as its root).
#include <string>

#include "os/ui/ViewController.h"

namespace os {
class Button;
class WebView;
}  // namespace os

class ZVVehicleInventory;

class ZVDealAnchorThankYouViewController : public os::ViewController {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "CertificateNavigationController";
    static constexpr const char* kPageName = "new_model_car_inventory_form_thank_you_deal_anchor";
    // The Info.plist key of the content id the share log carries.
    static constexpr const char* kShareContentIdSetting = "Deal Anchor Share Content Id";
    static void registerScene();

    ZVDealAnchorThankYouViewController();

    os::Ref<os::WebView> webView() const { return webView_.lock(); }
    void setWebView(const os::Ref<os::WebView>& v) { webView_ = v; }
    os::Ref<os::Button> shareButton() const { return shareButton_.lock(); }
    const os::Ref<ZVVehicleInventory>& inventory() const { return inventory_; }
    void setInventory(os::Ref<ZVVehicleInventory> v);
    const std::string& bannerCode() const { return bannerCode_; }
    void setBannerCode(std::string v) { bannerCode_ = std::move(v); }
    const std::string& dealAnchorCertificateURL() const { return dealAnchorCertificateURL_; }
    void setDealAnchorCertificateURL(std::string v) { dealAnchorCertificateURL_ = std::move(v); }
    bool shouldShowSaveAlert() const { return shouldShowSaveAlert_; }
    void setShouldShowSaveAlert(bool on) { shouldShowSaveAlert_ = on; }
    // While the link is being shortened or the sheet is up, Share ignores taps.
    bool isSharing() const { return sharing_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void showSaveAlert();
    void doneButtonTapped();
    void shareButtonTapped();
    void trackScreen();
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    std::string className() const override { return "ZVDealAnchorThankYouViewController"; }

private:
    void presentShareSheet(const std::string& text, const std::string& link);

    os::Weak<os::WebView> webView_;
    os::Weak<os::Button> shareButton_;
    os::Ref<ZVVehicleInventory> inventory_;
    std::string bannerCode_;
    std::string dealAnchorCertificateURL_;
    bool shouldShowSaveAlert_ = true;
    bool sharing_ = false;
};
