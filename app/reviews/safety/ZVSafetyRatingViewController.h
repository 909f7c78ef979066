/*
 * Declares a controller that is its own table data source, table delegate and ad delegate, so the
 * callbacks all work on the one vehicle it holds. The vehicle has to be set before the view loads,
 * because that is when the header is filled and the ratings are requested; setting it later stores
 * it without a refresh. Views are held weakly and belong to the view tree, so their accessors can
 * return null.
 */
#pragma once
// The phone screen of a vehicle's crash-test ratings: the NHTSA stars and the IIHS grades as the
// two sections of one table under the vehicle's name and photo, with a banner below. The ratings
// are loaded once per vehicle and kept on it.
#include <string>

#include "app/shell/ads/ZCAdViewDelegate.h"
#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
class ImageView;
class Label;
class TableView;
}  // namespace os

class ZCAdView;

class ZVSafetyRatingViewController : public os::ViewController,
                                     public os::TableViewDataSource,
                                     public os::TableViewDelegate,
                                     public ZCAdViewDelegate,
                                     public ZVVehicleHolder {
public:
    // registerScene files the screen under this pair, so code that opens it has to use the same
    // two strings.
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "SafetyRatingViewController";
    static void registerScene();

    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(os::Ref<ZVVehicle> v) override { vehicle_ = std::move(v); }
    std::string pageName() const;
    // These four have to match the names under which buildView registers the prototypes; a
    // mismatch leaves the table without the cell or header it asks for.
    const std::string NHTSACellIdentifier = "NHTSATableViewCell";
    const std::string IIHSCellIdenitifer = "IIHSTableViewCell";
    const std::string NHTSAHeaderIdentifier = "NHTSAHeaderView";
    const std::string IIHSHeaderIdentifier = "IIHSHeaderView";

    os::Ref<os::TableView> tableView() const { return tableView_.lock(); }
    os::Ref<os::ImageView> vehicleImage() const { return vehicleImage_.lock(); }
    os::Ref<os::Label> modelNameLabel() const { return modelNameLabel_.lock(); }
    os::Ref<os::Label> noContentLabel() const { return noContentLabel_.lock(); }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    os::Ref<ZCAdView> adView() const { return adView_.lock(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    // Fixed at two, so a section keeps its place and header even when its list is empty.
    long numberOfSectionsInTableView(os::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView&, long section) override;
    // The heights repeat those of the header prototypes, 33 for NHTSA and 60 for IIHS, and have to
    // change with them.
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView&, long section) override {
        return section == 0 ? 33.0 : 60.0;
    }
    void scrollViewWillBeginDragging(os::ScrollView&) override;
    std::optional<bool> adViewShouldLoadWithParams(ZCAdView&, const os::Dictionary&) override { return true; }
    void trackScreen();
    bool shouldAutorotate() const override { return false; }
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }

    std::string className() const override { return "ZVSafetyRatingViewController"; }

private:
    void buildView();
    void fillHeader();
    void ratingsLoaded();

    os::Ref<ZVVehicle> vehicle_;
    os::Weak<os::TableView> tableView_;
    os::Weak<os::ImageView> vehicleImage_;
    os::Weak<os::Label> modelNameLabel_, noContentLabel_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Weak<ZCAdView> adView_;
};
