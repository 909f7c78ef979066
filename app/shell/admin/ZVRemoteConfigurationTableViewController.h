#pragma once
// The admin screen's read-only view of the remote configuration: one section per key, titled
// with the key, whose one row shows the value's description. Read once, on first use.
#include <optional>

#include "os/base/Value.h"
#include "os/ui/TableViewController.h"

class ZVRemoteConfigurationTableViewController : public os::TableViewController {
public:
    static constexpr const char* kCellIdentifier = "RemoteConfigurationCell";

    ZVRemoteConfigurationTableViewController() : os::TableViewController(os::TableViewStyle::Plain) {
        setTitle("Remote Configuration");
    }

    // The first read copies the application delegate's remote configuration (unwrapped); an
    // assignment replaces it and ends the lazy read.
    const std::optional<os::Dictionary>& configuration();
    void setConfiguration(std::optional<os::Dictionary> configuration);

    long numberOfSectionsInTableView(os::TableView& table) override;
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // The scene "RemoteConfiguration" of "iPhone_Flexible".
    static void registerScene();

    std::string className() const override { return "ZVRemoteConfigurationTableViewController"; }

private:
    std::optional<os::Dictionary> configuration_;
    bool loaded_ = false;
};
