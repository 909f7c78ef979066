#pragma once
// The tablet's settings table: ZIP code with city and state, the near-me switch, the search
// radius, the version, feedback, rating, and the five legal pages (storyboard segues to the
// document screen).
#include <memory>
#include <string>

#include "os/ui/AlertView.h"
#include "os/ui/TableViewController.h"
#include "os/ui/TextFieldDelegate.h"

namespace os {
class Label;
class Slider;
class Switch;
class TextField;
}  // namespace os
class ZCActivityGear;
class ZHSettingsController;

class ZHSettingsTableViewController : public os::TableViewController,
                                      public os::TextFieldDelegate,
                                      public os::AlertViewDelegate {
public:
    static constexpr const char* kAboutBaseSetting = "About Base URL";

    ZHSettingsTableViewController();
    ~ZHSettingsTableViewController() override;

    // Outlets.
    os::Ref<os::Switch> nearMeSwitch() const { return nearMeSwitch_.lock(); }
    void setNearMeSwitch(const os::Ref<os::Switch>& v) { nearMeSwitch_ = v; }
    os::Ref<os::TextField> zipTextField() const { return zipTextField_.lock(); }
    void setZipTextField(const os::Ref<os::TextField>& v) { zipTextField_ = v; }
    os::Ref<os::Label> cityStateLabel() const { return cityStateLabel_.lock(); }
    void setCityStateLabel(const os::Ref<os::Label>& v) { cityStateLabel_ = v; }
    os::Ref<os::Label> distanceLabel() const { return distanceLabel_.lock(); }
    void setDistanceLabel(const os::Ref<os::Label>& v) { distanceLabel_ = v; }
    os::Ref<os::Slider> distanceSlider() const { return distanceSlider_.lock(); }
    void setDistanceSlider(const os::Ref<os::Slider>& v) { distanceSlider_ = v; }
    os::Ref<os::Label> versionLabel() const { return versionLabel_.lock(); }
    void setVersionLabel(const os::Ref<os::Label>& v) { versionLabel_ = v; }
    os::Ref<ZCActivityGear> activity() const { return activity_.lock(); }
    void setActivity(const os::Ref<ZCActivityGear>& v) { activity_ = v; }
    os::Ref<ZHSettingsController> parentController() const { return parentController_.lock(); }
    void setParentController(const os::Ref<ZHSettingsController>& v) { parentController_ = v; }
    bool viewDissapeared() const { return viewDissapeared_; }
    void setViewDissapeared(bool on) { viewDissapeared_ = on; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void updateFromLocationService();
    bool textFieldShouldChangeCharactersInRange(os::TextField& field, os::TextRange range,
                                                const std::string& replacement) override;
    bool textFieldShouldReturn(os::TextField& field) override;
    void textFieldDidBeginEditing(os::TextField& field) override;
    void keyboardDonePressed();
    void validateAndUpdateWithZip(const std::string& zip);
    void showInvalidZipAlert();
    // Five digits the service does not know: the same buttons, worded for that.
    void showZipNotFoundAlert();
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;
    void nearMeSwitchChanged();
    void updateLocationSwitch(bool on);
    void showLocationServiceAccessAlert();
    void trackNearMeSwitch(bool on);
    void distanceSliderChanged();
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void sendFeedback();
    void rateOntheAppStore();
    std::string trackingPageName() const { return "other_settings"; }
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;

    // An edit starting before position 5 that deletes, is exactly "0", or is all digits reading
    // as a number of at least 1.
    static bool acceptsZipEdit(os::TextRange range, const std::string& replacement);
    // The radius a slider value stores: steps of 10 below 50, else 25, halves away from zero.
    static long radiusForSliderValue(float value);

    // The scene "SettingsTable" of "iPad" with its six segues.
    static void registerScene();

    std::string className() const override { return "ZHSettingsTableViewController"; }

private:
    void showZipAlert(const std::string& title, const std::string& message);
    void stopObserving();
    std::shared_ptr<os::AlertViewDelegate> alertDelegate();

    os::Weak<os::Switch> nearMeSwitch_;
    os::Weak<os::TextField> zipTextField_;
    os::Weak<os::Label> cityStateLabel_;
    os::Weak<os::Label> distanceLabel_;
    os::Weak<os::Slider> distanceSlider_;
    os::Weak<os::Label> versionLabel_;
    os::Weak<ZCActivityGear> activity_;
    os::Weak<ZHSettingsController> parentController_;
    bool viewDissapeared_ = true;
    std::vector<os::Ref<os::Object>> observers_;
};
