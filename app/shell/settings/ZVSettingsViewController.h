#pragma once
// The phone's settings: the ZIP code with its city and state, the use-current-location switch and
// the search radius (written through the location provider), then feedback, rating, the
// introduction, four legal pages and the version. A pinch on the navigation bar opens the admin
// screen once per appearance.
#include <memory>
#include <string>

#include "os/ui/AlertView.h"
#include "os/ui/TableViewController.h"
#include "os/ui/TextFieldDelegate.h"

namespace os {
class GestureRecognizer;
class Label;
class Slider;
class Switch;
class TextField;
}  // namespace os
class ZVLogSliderService;

class ZVSettingsViewController : public os::TableViewController,
                                 public os::TextFieldDelegate,
                                 public os::AlertViewDelegate {
public:
    static constexpr const char* kZipUpdatedNotification = "ZVLocationNotificationTypeZipUdated";
    static constexpr const char* kRegionUpdatedNotification = "ZVLocationNotificationTypeRegionUdated";
    static constexpr const char* kLookupFailedNotification = "ZVLocationNotificationTypeLookupFailed";
    // Under an empty ZIP code, when the device position could not be looked up.
    static constexpr const char* kLookupFailedText = "Lookup failed";
    static constexpr const char* kSwipeNotification = "ZV_SWIPE_NOTIFICATION";
    static constexpr const char* kLegalSegue = "ShowLegalInfoSegue";
    static constexpr const char* kAboutBaseSetting = "About Base URL";
    static constexpr const char* kAppStoreURLSetting = "AppStoreURL";

    ZVSettingsViewController();
    ~ZVSettingsViewController() override;

    const std::string& zipCodeErrorTitle() const { return zipCodeErrorTitle_; }
    const std::string& zipCodeErrorMessage() const { return zipCodeErrorMessage_; }
    const std::string& baseURL() const { return baseURL_; }
    bool pinched() const { return pinched_; }

    // Outlets.
    os::Ref<os::Switch> currentLocationSwitch() const { return currentLocationSwitch_.lock(); }
    void setCurrentLocationSwitch(const os::Ref<os::Switch>& v) { currentLocationSwitch_ = v; }
    os::Ref<os::TextField> zipCodeTextField() const { return zipCodeTextField_.lock(); }
    void setZipCodeTextField(const os::Ref<os::TextField>& v) { zipCodeTextField_ = v; }
    os::Ref<os::Label> cityStateLabel() const { return cityStateLabel_.lock(); }
    void setCityStateLabel(const os::Ref<os::Label>& v) { cityStateLabel_ = v; }
    os::Ref<os::Label> searchRadiusLabel() const { return searchRadiusLabel_.lock(); }
    void setSearchRadiusLabel(const os::Ref<os::Label>& v) { searchRadiusLabel_ = v; }
    os::Ref<os::Slider> searchRadiusSlider() const { return searchRadiusSlider_.lock(); }
    void setSearchRadiusSlider(const os::Ref<os::Slider>& v) { searchRadiusSlider_ = v; }
    os::Ref<os::Label> versionLabel() const { return versionLabel_.lock(); }
    void setVersionLabel(const os::Ref<os::Label>& v) { versionLabel_ = v; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void syncUI();
    void setupKeyboardAccessoryView();
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void dismissKeyboard();
    void validateAndUpdateRegion(const std::string& text);
    void showInvalidZipAlert();
    // Five digits the service does not know: the same buttons, worded for that.
    void showZipNotFoundAlert();
    void showLocationServiceAccessAlert();
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;
    bool textFieldShouldChangeCharactersInRange(os::TextField& field, os::TextRange range,
                                                const std::string& replacement) override;
    // Return on the ZIP field confirms it as "Done" does.
    bool textFieldShouldReturn(os::TextField& field) override;
    void textFieldDidBeginEditing(os::TextField& field) override;
    void navBarPinched(const os::Ref<os::GestureRecognizer>& recognizer);
    void distanceSliderChanged();
    void currentLocationSwitchToggled();
    void scrollViewWillBeginDragging(os::ScrollView& scrollView) override;
    std::string trackingPageName() const { return "other_settings"; }
    void trackCurrentLocationSwitch(bool on);
    void trackSearchRadiusChange(long miles);
    void trackZipChange(bool valid);
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // The ZIP field's edit rule: an edit starting before position 5 that deletes or inserts a
    // whole number from 0 to 2147483647 (an optional leading "+").
    static bool acceptsZipEdit(os::TextRange range, const std::string& replacement);

    // The scene "Settings" of "iPhone_Flexible" with its static table and the legal-page segue.
    static void registerScene();

    std::string className() const override { return "ZVSettingsViewController"; }

private:
    void showZipAlert(const std::string& title, const std::string& message);
    void stopObserving();
    std::shared_ptr<os::AlertViewDelegate> alertDelegate();

    std::string zipCodeErrorTitle_;
    std::string zipCodeErrorMessage_;
    std::string baseURL_;
    bool pinched_ = false;
    bool pinchInstalled_ = false;
    os::Weak<os::Switch> currentLocationSwitch_;
    os::Weak<os::TextField> zipCodeTextField_;
    os::Weak<os::Label> cityStateLabel_;
    os::Weak<os::Label> searchRadiusLabel_;
    os::Weak<os::Slider> searchRadiusSlider_;
    os::Weak<os::Label> versionLabel_;
    os::Ref<ZVLogSliderService> rangeSliderService_;
    std::vector<os::Ref<os::Object>> observers_;
};
