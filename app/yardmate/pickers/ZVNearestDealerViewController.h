#pragma once
// The modal question "which dealer lot are you on?": one row per nearby dealer; a tapped row
// becomes the user's nearest dealer, Cancel keeps the current one (both record the time of the
// choice). Scene "NearestDealerViewController" of "iPhone_AutoLayout".
#include <vector>

#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewCell.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

class ZVDealer;

class ZVNearestDealerTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "NearbyDealerCell";
    static os::Ref<ZVNearestDealerTableViewCell> prototype(double width);
    os::Ref<os::Label> dealerNameLabel, dealerMakeLabel, dealerAddressLabel, dealerDistanceLabel;
    std::string className() const override { return "ZVNearestDealerTableViewCell"; }
};

class ZVNearestDealerViewController : public os::ViewController,
                                      public os::TableViewDataSource,
                                      public os::TableViewDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_AutoLayout";
    static constexpr const char* kSceneIdentifier = "NearestDealerViewController";
    static void registerScene();

    std::vector<os::Ref<ZVDealer>> nearestDealers;
    os::Ref<os::TableView> tableView;
    os::Ref<os::Button> cancelButton;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override { return 76.0; }
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void cancelTapped();
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }
    std::string className() const override { return "ZVNearestDealerViewController"; }

private:
    void buildView();
};
