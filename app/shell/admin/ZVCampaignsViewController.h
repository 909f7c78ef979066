/*
 * Declares a plain view controller that serves as both data source and delegate of a table it
 * refers to only weakly. The scene builder creates the views and passes them in through the
 * setters, and viewDidLoad fills the test collection that the table methods read.
 */
#pragma once
// The admin screen's A/B tests: one section per campaign with its recipes, a check mark on the
// assigned one; a tap assigns that recipe for the run, and "Restart" rebuilds the interface.
#include <map>

#include "app/shell/abtests/ZCABTestingService.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
}
class ZCRemoteConfiguration;

class ZVCampaignsViewController : public os::ViewController,
                                  public os::TableViewDataSource,
                                  public os::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "CampaignsCell";

    ZVCampaignsViewController();

    long viewType = 0;
    // Returns null once the table has been destroyed, so callers test the result before using it.
    os::Ref<os::TableView> campaignsTableView() const { return campaignsTableView_.lock(); }
    void setCampaignsTableView(const os::Ref<os::TableView>& v) { campaignsTableView_ = v; }
    os::Ref<os::ActivityIndicatorView> configActivity() const { return configActivity_.lock(); }
    void setConfigActivity(const os::Ref<os::ActivityIndicatorView>& v) { configActivity_ = v; }
    const ZCABTestingService::Tests& abTests() const { return abTests_; }
    // Replaces the whole collection without reloading the table, and a later viewDidLoad
    // overwrites it with the service's tests.
    void setAbTests(ZCABTestingService::Tests tests) { abTests_ = std::move(tests); }
    os::Dictionary currentCampaignConfiguration;

    void viewDidLoad() override;
    long numberOfSectionsInTableView(os::TableView& table) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView& table, long section) override;
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    // Runs the application delegate's showMainController again.
    void restartApplication();
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // The scene "Campaigns" of "iPhone_Flexible".
    static void registerScene();

    std::string className() const override { return "ZVCampaignsViewController"; }

private:
    // Null for a negative section or one at or past the number of tests.
    os::Ref<ZCABTest> testAt(long section) const;

    os::Ref<ZCRemoteConfiguration> remoteConfiguration_;
    // The root view owns the table and the activity indicator; weak references here avoid holding
    // them beyond it.
    os::Weak<os::TableView> campaignsTableView_;
    os::Weak<os::ActivityIndicatorView> configActivity_;
    // Its iteration order defines the section numbers, so a change while the table is shown calls
    // for a reload.
    ZCABTestingService::Tests abTests_;
};
