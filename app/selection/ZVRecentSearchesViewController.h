/*
 * Declares a list screen that acts as its own table's data source and delegate. The scene
 * registered by registerScene creates the controller and builds its views in code, after which the
 * table asks it for rows taken from recentVehicles_. The tracking service and the vehicle
 * repository can be set from outside and are reached through their accessors.
 */
#pragma once
// The recently viewed vehicles, newest first; a row opens the vehicle overview, a swipe deletes
// it from the stored list. Scene "RecentSearches" of "iPhone_Flexible".

#include <map>
#include <string>

#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "os/gfx/Image.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"

class ZVRecentSearchesViewController : public os::ViewController,
                                       public os::TableViewDataSource,
                                       public os::TableViewDelegate {
public:
    // The name under which buildView registers the prototype; dequeuing must use the same one.
    static constexpr const char* kCellIdentifier = "RecentSearchesTableViewCell";
    static constexpr const char* kPageName = "other_recently_viewed";
    static constexpr const char* kOverviewSegue = "VehicleOverviewSegue";
    static void registerScene();

    // These four views are null until buildView has run.
    os::Ref<os::TableView> tableView;
    os::Ref<os::Label> noContentLabel;
    os::Ref<os::ActivityIndicatorView> activityIndicator;
    os::Ref<os::View> adView;
    // Keyed by the photo's medium path. Entries stay as long as the controller does, apart from
    // those a failed download removes.
    std::map<std::string, os::Ref<os::Image>> photosCache;

    const std::vector<os::Ref<ZVVehicle>>& recentVehicles() const { return recentVehicles_; }
    void setRecentVehicles(std::vector<os::Ref<ZVVehicle>> vehicles);
    os::Ref<ZCTrackingService> trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }
    os::Ref<ZVVehicleRepository> vehicleRepository();
    // To take effect for a load, this must be set before the view appears, since viewWillAppear
    // fetches the repository then.
    void setVehicleRepository(os::Ref<ZVVehicleRepository> r) { vehicleRepository_ = std::move(r); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void setEditing(bool editing, bool animated) override;
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }
    void trackScreen();
    void trackEdit();

    // Ignores the section, as the table shows a single list.
    long tableViewNumberOfRowsInSection(os::TableView&, long) override { return static_cast<long>(recentVehicles_.size()); }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    bool respondsToCommitEditingStyle() const override { return true; }
    void tableViewCommitEditingStyleForRowAtIndexPath(os::TableView& table, os::TableViewCellEditingStyle style,
                                                      const os::IndexPath& path) override;
    // Must equal kHeight of the cell class, whose subviews are laid out for that height.
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override { return 80; }
    std::string className() const override { return "ZVRecentSearchesViewController"; }

private:
    void buildView();
    // The copy the table shows; row n is element n. Change it together with the table, through
    // setRecentVehicles or a row deletion.
    std::vector<os::Ref<ZVVehicle>> recentVehicles_;
    os::Ref<ZCTrackingService> trackingService_;
    os::Ref<ZVVehicleRepository> vehicleRepository_;
};
