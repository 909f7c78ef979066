#pragma once
// The modal question "which dealer lot are you on?": one row per nearby dealer; a tapped row
// becomes the user's nearest dealer, Cancel keeps the current one (both record the time of the
// choice). Scene "NearestDealerViewController" of "iPhone_AutoLayout".
#include <vector>

#include "app/yardmate/pickers/ZVDealerPickerViewController.h"

class ZVNearestDealerTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "NearbyDealerCell";
    static os::Ref<ZVNearestDealerTableViewCell> prototype(double width);
    os::Ref<os::Label> dealerNameLabel, dealerMakeLabel, dealerAddressLabel, dealerDistanceLabel;
    std::string className() const override { return "ZVNearestDealerTableViewCell"; }
};

class ZVNearestDealerViewController : public ZVDealerPickerViewController {
public:
    static constexpr const char* kStoryboard = "iPhone_AutoLayout";
    static constexpr const char* kSceneIdentifier = "NearestDealerViewController";
    static void registerScene();

    os::Ref<os::Button> cancelButton;

    void viewDidAppear(bool animated) override;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override { return 76.0; }
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void cancelTapped();
    std::string className() const override { return "ZVNearestDealerViewController"; }

private:
    void buildView();
};
