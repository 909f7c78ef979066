#pragma once
// The base of the phone's lists of finder styles (the finder's result list, the pinned vehicles):
// one row per style, sortable by name, year, price or fuel economy. A row tap makes the style a
// vehicle, puts it first among the recents, loads its details when missing, makes sure of a ZIP
// code and opens the vehicle overview.
#include <memory>
#include <optional>
#include <vector>

#include "app/selection/ZVStyleCell.h"
#include "app/selection/ZVZipSelectionController.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

class ZHStyle;
class ZVVehicle;

class ZVStyleListController : public os::ViewController,
                              public os::TableViewDataSource,
                              public os::TableViewDelegate,
                              public os::ActionSheetDelegate {
public:
    static constexpr const char* kOverviewComponent = "vehicleOverviewViewController";
    static constexpr const char* kSortPageName = "cars_srp";

    ZVStyleListController() = default;
    // The list's view: the table with its "Style" prototype, the spinner and a "Sort" button.
    static void buildView(ZVStyleListController& controller);

    os::Ref<os::TableView> table() const { return table_.lock(); }
    void setTable(const os::Ref<os::TableView>& t) { table_ = t; }
    os::Ref<os::ActivityIndicatorView> activitySpinner() const { return activitySpinner_.lock(); }
    void setActivitySpinner(const os::Ref<os::ActivityIndicatorView>& s) { activitySpinner_ = s; }
    virtual std::vector<os::Ref<ZHStyle>>& styles() { return styles_; }
    void setStyles(std::vector<os::Ref<ZHStyle>> styles) { styles_ = std::move(styles); }
    const os::Ref<ZVZipSelectionController>& zipSelectionController() const { return zipSelectionController_; }
    void setZipSelectionController(os::Ref<ZVZipSelectionController> c) { zipSelectionController_ = std::move(c); }
    bool isLoadingVehicle() const { return isLoadingVehicle_; }
    bool isReloading() const { return reloading_; }

    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(os::InterfaceOrientation o) const override;

    long numberOfSectionsInTableView(os::TableView&) override;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView&, long section) override;
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView&, long section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath&) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;

    void proceedToVehicleCardWithStyle(const os::Ref<ZHStyle>& style);
    void didAddVehicle(const os::Ref<ZVVehicle>& vehicle);
    void didLoadVehicleSummaryForVehicle(const os::Ref<ZVVehicle>& vehicle);
    void navigateToVehicleViewControllerWithVehicle(const os::Ref<ZVVehicle>& vehicle);
    void validateZipCode(std::function<void()> completion);
    // With YES: the old rows go and the spinner turns; the list reports no section until
    // finishReload() (the subclass's, once its content is there).
    virtual void reloadAnimated(bool animated);
    void finishReload();
    void startActivityIndicator();
    void stopActivityIndicator();
    void sortButtonTapped();
    void actionSheetDidDismissWithButtonIndex(os::ActionSheet&, long buttonIndex) override;
    void sort(unsigned type);

    std::string className() const override { return "ZVStyleListController"; }

private:
    os::Weak<os::TableView> table_;
    os::Weak<os::ActivityIndicatorView> activitySpinner_;
    std::vector<os::Ref<ZHStyle>> styles_;
    os::Ref<ZVZipSelectionController> zipSelectionController_;
    bool isLoadingVehicle_ = false;
    bool reloading_ = false;
};
