/*
 * Declares a portrait-only screen that acts as the data source and delegate of its own table. The
 * categories live in one vector and the section count is read straight from its size, so the table
 * has no sections while that vector is empty. The vehicle, the repository and the tracking service
 * arrive through setters that store the value and do nothing more, so setting one of them does not
 * by itself reload or redraw the screen.
 */
#pragma once
// The standard features and colours of the vehicle's current style, one section per feature
// category, colours first. Scene "FeaturesViewController" of "iPhone_Flexible".

#include <vector>

#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/styles/ZVFeaturesRepository.h"
#include "app/vehicles/styles/ZVStyleFeatureCategory.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"

class ZVFeaturesViewController : public os::ViewController,
                                 public ZVVehicleHolder,
                                 public os::TableViewDataSource,
                                 public os::TableViewDelegate {
public:
    // A prototype is found only under the exact string it was registered with, so registration and
    // dequeuing need to share these two constants.
    static constexpr const char* kColorCellIdentifier = "ColorCell";
    static constexpr const char* kFeatureCellIdentifier = "FeatureCell";
    static void registerScene();

    os::Ref<os::TableView> tableView;
    os::Ref<os::ImageView> vehicleImage;
    os::Ref<os::Label> modelNameLabel, styleNameLabel;
    os::Ref<os::ActivityIndicatorView> activityIndicator;
    // Shown while a load has failed.
    os::Ref<os::Label> failedLabel;
    os::Ref<os::View> adView;

    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(os::Ref<ZVVehicle> v) override { vehicle_ = std::move(v); }
    const std::vector<os::Ref<ZVStyleFeatureCategory>>& featureCategories() const { return featureCategories_; }
    os::Ref<ZVFeaturesRepository> featuresRepository();
    void setFeaturesRepository(os::Ref<ZVFeaturesRepository> r) { featuresRepository_ = std::move(r); }
    os::Ref<ZCTrackingService> trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }
    std::string pageName() const;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void trackScreen();
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    // The table counts in signed long while size() is unsigned, hence the cast.
    long numberOfSectionsInTableView(os::TableView&) override { return static_cast<long>(featureCategories_.size()); }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    std::optional<std::string> tableViewTitleForHeaderInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    // Colour rows and feature rows get the same 44 points, so no cell has to be filled and
    // measured to learn its height.
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override { return 44.0; }
    void tableViewWillDisplayHeaderViewForSection(os::TableView&, os::View& view, long section) override;
    void scrollViewWillBeginDragging(os::ScrollView&) override;
    std::string className() const override { return "ZVFeaturesViewController"; }

private:
    void buildView();
    void loadFeatures();
    os::Ref<ZVVehicle> vehicle_;
    // Section numbers are positions in this vector. After entries are added, removed or reordered
    // the table has to be reloaded, or it goes on asking with the old positions.
    std::vector<os::Ref<ZVStyleFeatureCategory>> featureCategories_;
    bool loaded_ = false;
    os::Ref<ZVFeaturesRepository> featuresRepository_;
    os::Ref<ZCTrackingService> trackingService_;
};
