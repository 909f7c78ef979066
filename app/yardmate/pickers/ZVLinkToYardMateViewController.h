#pragma once
// The modal notice that the shopper seems to be on a dealer's lot: one dealer is chosen in
// advance, several must be picked from; "Launch" opens the Yard Mate section for that dealer.
// Every way out records the dealer as the user's nearest dealer. Scene
// "LinkToYardMateViewController" of "iPhone_AutoLayout".
#include <optional>
#include <vector>

#include "app/yardmate/pickers/ZVDealerPickerViewController.h"
#include "os/ui/ImageView.h"

class ZVLinkToYardMateTableViewCell : public os::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "OutsideNearbyDealerCell";
    static os::Ref<ZVLinkToYardMateTableViewCell> prototype(double width);
    os::Ref<os::Label> dealerNameLabel, dealerAddressLabel, dealerMakeLabel;
    std::string className() const override { return "ZVLinkToYardMateTableViewCell"; }
};

class ZVLinkToYardMateViewController : public ZVDealerPickerViewController {
public:
    static constexpr const char* kStoryboard = "iPhone_AutoLayout";
    static constexpr const char* kSceneIdentifier = "LinkToYardMateViewController";
    static constexpr const char* kSingleDealerHeading = "It appears you're at:";
    static constexpr const char* kOffersFormat = "Yard Mate\u2120 has unlocked all Deal Anchor\u00ae special offers at %@.";
    static void registerScene();
    static std::string offersText(const std::optional<std::string>& dealerName);

    os::Ref<os::Label> tableHeaderLabel, dealerOffersLabel;
    os::Ref<os::Button> launchYardMateButton, dismissButton;
    os::Ref<os::ImageView> noHaggleTagImage;
    std::optional<os::IndexPath> selectedIndexPath;

    void viewWillAppear(bool animated) override;
    void syncUI();
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override { return 64.0; }
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void dismissTapped();
    void launchYardMateTapped();
    std::string trackingPageName() const { return "on_the_lot_alert"; }
    void trackScreen();
    void trackTapWithName(const std::string& name);
    std::string className() const override { return "ZVLinkToYardMateViewController"; }

private:
    void buildView();
    os::Ref<ZVDealer> chosenDealer() const;
};
