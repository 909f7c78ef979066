#pragma once
// The testers' admin screen (phone and tablet): server environments, analytics-session counts,
// the dealer-lot location simulation, the location debug and services caching switches, a
// forced crash, the log mail, and the way to the geofence listing, the A/B campaigns and the
// remote configuration. Sections and rows with behaviour are fixed (see the table in the .cpp).
#include <memory>
#include <optional>
#include <string>

#include "os/ui/AlertView.h"
#include "os/ui/MailComposeViewController.h"
#include "os/ui/TableViewController.h"

namespace os {
class Label;
class Switch;
class UserDefaults;
}  // namespace os
class ZCNetworkConfiguration;

class ZVAdminViewController : public os::TableViewController,
                              public os::AlertViewDelegate,
                              public os::MailComposeViewControllerDelegate {
public:
    static constexpr const char* kEnvironmentsDefaultKey = "EnvironmentsDefault";
    static constexpr const char* kSupportAddressSetting = "Support Email Address";
    static constexpr const char* kConfigSegue = "configView";
    static constexpr const char* kCampaignsSegue = "campaignsView";

    ZVAdminViewController();

    // Injected by the assembly.
    os::Ref<ZCNetworkConfiguration> networkConfig() const { return networkConfig_; }
    void setNetworkConfig(os::Ref<ZCNetworkConfiguration> c) { networkConfig_ = std::move(c); }
    os::Ref<os::UserDefaults> userDefaults() const { return userDefaults_; }
    void setUserDefaults(os::Ref<os::UserDefaults> d) { userDefaults_ = std::move(d); }

    // Outlets.
    os::Ref<os::Switch> locationDebugSwitch() const { return locationDebugSwitch_.lock(); }
    void setLocationDebugSwitch(const os::Ref<os::Switch>& v) { locationDebugSwitch_ = v; }
    os::Ref<os::Switch> servicesCachingSwitch() const { return servicesCachingSwitch_.lock(); }
    void setServicesCachingSwitch(const os::Ref<os::Switch>& v) { servicesCachingSwitch_ = v; }
    os::Ref<os::Label> locationDebugOutputLabel() const { return locationDebugOutputLabel_.lock(); }
    void setLocationDebugOutputLabel(const os::Ref<os::Label>& v) { locationDebugOutputLabel_ = v; }
    os::Ref<os::AlertView> forceCrashAlertView() const { return forceCrashAlertView_; }
    os::Ref<os::AlertView> simulateDealerAlertView() const { return simulateDealerAlertView_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // The switches and the nearest-dealer line from the settings, and the table reloaded.
    void refreshControls();
    std::string locationDebugString() const;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void toggleLocationDebugMode();
    void toggleServicesCachingSwitch();
    void simulateCrash();
    void emailLog();
    void showGeofenceDebugView();
    void resetNetworkConnections();
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;
    void mailComposeControllerDidFinishWithResult(os::MailComposeViewController& controller, os::MailComposeResult result,
                                                  std::optional<os::Error> error) override;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // Ends the process through the uncaught-exception path (index 3 of a two-element list).
    [[noreturn]] static void forceCrash() noexcept;

    // The scene "Admin" of "iPhone_Flexible" with its segues "configView" and "campaignsView".
    static void registerScene();

    std::string className() const override { return "ZVAdminViewController"; }

private:
    std::vector<std::string> environmentNames() const;
    std::string simulationRowText() const;
    std::shared_ptr<os::AlertViewDelegate> alertDelegate();

    os::Ref<ZCNetworkConfiguration> networkConfig_;
    os::Ref<os::UserDefaults> userDefaults_;
    os::Weak<os::Switch> locationDebugSwitch_;
    os::Weak<os::Switch> servicesCachingSwitch_;
    os::Weak<os::Label> locationDebugOutputLabel_;
    os::Ref<os::AlertView> forceCrashAlertView_;
    os::Ref<os::AlertView> simulateDealerAlertView_;
};
