#pragma once
// The list half of the tablet saved-listings screen: every listing the shopper saved to the
// account, newest first, as listing cards under a count line and a price sort in a popover. The
// list reloads from the account each time it comes on screen; a card opens the dealer's page,
// expands (selecting the dealer's pin on the screen's map), shows its photos, or saves and unsaves.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/finder/map/ZVVehicleInventoryDelegate.h"
#include "app/research/detail/ZHViewController.h"
#include "app/widgets/activity/ZCActivitySpinnerDelegate.h"
#include "os/ui/TableViewDataSource.h"

class ZCLoadFailedView;
class ZCPhotoAsset;
class ZCActivitySpinner;
class ZHSavedInventoryController;
class ZVDealer;
class ZVVehicleInventoryList;
class ZVVehicleInventoryTableController_iPad_old;
namespace os {
class Button;
class ImageView;
class Label;
class PopoverController;
class TableView;
}  // namespace os

class ZHSavedInventoryDetailController_old : public ZHViewController,
                                             public os::TableViewDataSource,
                                             public os::TableViewDelegate,
                                             public ZVVehicleInventoryDelegate,
                                             public ZCActivitySpinnerDelegate {
public:
    static constexpr const char* kSceneIdentifier = "SavedInventoryDetailController";
    static constexpr const char* kSortSegue = "SavedInventorySort";
    static constexpr const char* kPageName = "saved_inventory";
    static void registerScene(const std::string& storyboard);

    // The price a listing sorts by: the MSRP text of a "NEW" listing, else the listed price;
    // a missing or unreadable price is 0.
    static double sortPrice(const ZVVehicleInventory& listing);
    // Reads a price text written by the service (fixed locale); nothing when it does not read.
    static std::optional<double> numberFromString(std::string_view text);
    static std::vector<os::Ref<ZCPhotoAsset>> convertInventoryPhotosToFlipperAssets(const ZVVehicleInventory& listing);

    os::Ref<ZHSavedInventoryController> parentController() const { return parentController_.lock(); }
    void setParentController(const os::Ref<ZHSavedInventoryController>& p) { parentController_ = p; }

    const os::Ref<ZVVehicleInventoryList>& inventoryList() const { return inventoryList_; }
    const std::vector<std::string>& invSorts() const { return invSorts_; }
    int currentSortOrder() const { return currentSortOrder_; }
    const os::Ref<os::TableView>& table() const { return table_; }
    const os::Ref<ZVVehicleInventoryTableController_iPad_old>& vehicleInventoryTableController() const {
        return vehicleInventoryTableController_;
    }
    const os::Ref<ZCActivitySpinner>& activityIndicator() const { return activityIndicator_; }
    static constexpr const char* kLoadFailedText = "Saved cars could not be loaded.";
    static constexpr const char* kNothingSavedText =
        "You have no saved cars.\nCars you save from an Inventory page show here.";
    // Shown by the list while it has no saved car.
    const os::Ref<os::Label>& noSavedView() const { return noSavedView_; }
    const os::Ref<ZCLoadFailedView>& loadFailedView() const { return loadFailedView_; }
    const os::Ref<os::Label>& numberOfReviews() const { return numberOfReviews_; }
    const os::Ref<os::View>& summaryView() const { return summaryView_; }
    const os::Ref<os::Button>& sortBy() const { return sortBy_; }
    const os::Ref<os::Label>& sortByLabel() const { return sortByLabel_; }
    const os::Ref<os::ImageView>& savedInventoryHeaderView() const { return savedInventoryHeaderView_; }
    const os::Ref<os::PopoverController>& popoverController() const { return popoverController_; }

    void loadSavedInventories();
    void updateContent();
    void sortSavedInventory(int type);

    // ---- Tracking ----
    std::string pageNameForTracking() const { return kPageName; }
    void trackScreen() override;
    void trackViewInventoryWithOffset(const std::vector<os::Ref<ZVVehicleInventory>>& listings, long offset);
    void trackInventorySort();
    void trackInventoryExpansion(const os::Ref<ZVVehicleInventory>& listing);
    void trackDealerSelectedWithIndex(const os::Ref<ZVDealer>& dealer, long number);
    void trackPictureSelected(const os::Ref<ZVVehicleInventory>& listing);
    void trackFavoritesChanged(const os::Ref<ZVVehicleInventory>& listing);

    // ---- Cards ----
    void didSelectDealer(const os::Ref<ZVVehicleInventory>& listing) override;
    void didSelectPicture(const os::Ref<ZVVehicleInventory>& listing) override;
    void didToggleSavedStatus(const os::Ref<ZVVehicleInventory>& listing) override;
    void didExpandInventory(const os::Ref<ZVVehicleInventory>& listing) override;
    bool isSavedInventoryList() const override { return true; }
    void activitySpinnerRetryTapped(ZCActivitySpinner& spinner) override;

    // ---- Sort popover ----
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;

    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void didRotateFromInterfaceOrientation(os::InterfaceOrientation from) override;
    std::string className() const override { return "ZHSavedInventoryDetailController_old"; }

private:
    void buildView();
    void updateCheckmarkOnSortCurrent(long oldRow, long newRow);
    // Rows follow the listings: a listing expanded keeps its card open wherever it now stands.
    void syncExpandedRows();
    long positionOf(const os::Ref<ZVVehicleInventory>& listing) const;

    os::Weak<ZHSavedInventoryController> parentController_;
    os::Ref<ZVVehicleInventoryList> inventoryList_;
    std::vector<std::string> invSorts_;
    int currentSortOrder_ = 0;
    os::Ref<os::TableView> table_;
    os::Ref<ZVVehicleInventoryTableController_iPad_old> vehicleInventoryTableController_;
    os::Ref<ZCActivitySpinner> activityIndicator_;
    os::Ref<ZCLoadFailedView> loadFailedView_;
    os::Ref<os::Label> noSavedView_;
    os::Ref<os::Label> numberOfReviews_, sortByLabel_;
    os::Ref<os::View> summaryView_;
    os::Ref<os::Button> sortBy_;
    os::Ref<os::PopoverController> popoverController_;
    os::Weak<os::TableView> menuTable_;
    os::Ref<os::ImageView> savedInventoryHeaderView_;
    // Loads started and not yet answered: only the newest answer is shown.
    unsigned loadGeneration_ = 0;
};
