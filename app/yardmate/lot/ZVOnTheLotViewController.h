/*
 * Declares a controller that is the data source and delegate of its own table and the delegate of
 * its search bar, alert and listing rows, so their events all come back to one object. The table's
 * list is a third reference, held apart from inventoryList and searchResultsList and replaced from
 * outside through a setter. A save change in a row and the answer to the remove question arrive as
 * separate callbacks, and selectedInventory carries the listing from one to the other.
 */
#pragma once
// Tab 1 of Yard Mate: the nearest dealer's new stock in one list, narrowed by free text, with the
// listing detail on a tap and saving or unsaving from each row. The text match runs off the main
// thread; only the latest search is applied.
#include <cstdint>
#include <optional>

#include "app/listings/ZVInventoryTVCDelegate.h"
#include "app/yardmate/ZVYardMateListViewController.h"
#include "app/yardmate/lot/ZVInventoryFilteringService.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/AlertView.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/SearchBar.h"
#include "os/ui/SearchBarDelegate.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

// Lists, listings and the repository are held here through os::Ref alone, so forward declarations
// are enough; code that calls into them must include their own headers.
class ZVDealer;
class ZVInventoryRepository;
class ZVVehicleInventory;
class ZVVehicleInventoryList;

class ZVOnTheLotViewController : public ZVYardMateListViewController,
                                 public os::TableViewDataSource,
                                 public os::TableViewDelegate,
                                 public os::SearchBarDelegate,
                                 public os::AlertViewDelegate,
                                 public ZVInventoryTVCDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "YardMateOnTheLot";
    static constexpr const char* kToolTipShownKey = "NearestDealerSelectionToolTipShown";
    static constexpr const char* kSavedBannerText = "Saved to Yard Mate\u2120";
    static constexpr const char* kRemoveTitle = "Remove from Yard Mate\u2120?";
    static void registerScene();
    // Static and fed by an optional name, so the text can be made without a screen and before a
    // dealer is known.
    static std::string noResultsText(const std::optional<std::string>& dealerName);

    os::Ref<ZVVehicleInventoryList> inventoryList, searchResultsList;
    os::Ref<ZVVehicleInventory> selectedInventory;  // the listing waiting for the remove question
    os::Ref<ZVInventoryRepository> inventoryRepository;
    os::Ref<ZVInventoryFilteringService> filteringService;
    os::Ref<os::ImageView> toolTipImageView;
    os::Ref<os::TapGestureRecognizer> tapGesture;
    os::Ref<os::TableView> tableView;
    os::Ref<os::SearchBar> searchBar;
    os::Ref<os::View> noContentView;
    os::Ref<os::Label> noResultsLabel;
    os::Ref<os::ActivityIndicatorView> activityIndicator;

    // Returns a reference to the field itself, not a copy: after the setter assigns another list,
    // a kept reference shows the new one. Copy the os::Ref to hold on to the old list.
    const os::Ref<ZVVehicleInventoryList>& tableDataSourceInventoryList() const { return tableDataSourceInventoryList_; }
    void setTableDataSourceInventoryList(os::Ref<ZVVehicleInventoryList> list);
    // The section header's text for what the table shows ("" for none).
    std::string headerText() const;

    ~ZVOnTheLotViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void syncUI() override;
    void nearestDealerChanged() override;
    void reloadData();
    void updateNoResultsLabel();
    void setupToolTip();
    void dismissToolTip();
    void startSearch(const std::string& text);

    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView& table, long section) override;
    void tableViewWillDisplayHeaderViewForSection(os::TableView&, os::View& view, long section) override;
    // The height is 40 for any section and whatever headerText() returns, so an empty text does
    // not by itself collapse the header strip.
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView&, long) override { return 40.0; }
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void scrollViewWillBeginDragging(os::ScrollView&) override;

    void searchBarTextDidChange(os::SearchBar& bar, const std::string& text) override;
    void searchBarSearchButtonClicked(os::SearchBar& bar) override;
    void searchBarCancelButtonClicked(os::SearchBar& bar) override;
    void searchBarTextDidBeginEditing(os::SearchBar& bar) override;
    void searchBarTextDidEndEditing(os::SearchBar& bar) override;

    void inventorySaveStateChanged(ZVVehicleInventoryTableViewCell& cell) override;
    // The alert arrives by reference and the answer as a bare index, so the listing in question
    // has to come from selectedInventory, which must stay set while the question is open.
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;

    std::string pageName() const { return "yard_mate_on_the_lot"; }
    void trackScreen();
    void trackInventorySelectedWithIndex(const os::Ref<ZVVehicleInventory>& listing, long index);
    void trackFavoritesChanged(const os::Ref<ZVVehicleInventory>& listing);

    std::string className() const override { return "ZVOnTheLotViewController"; }

private:
    void buildView();
    void showSavedBanner();
    os::Ref<ZVVehicleInventory> listingAtRow(long row) const;

    // Private, so code outside the class can swap the list only through
    // setTableDataSourceInventoryList().
    os::Ref<ZVVehicleInventoryList> tableDataSourceInventoryList_;
    // Unsigned and 64 bits wide, so counting up by one for a search will not wrap in practice.
    std::uint64_t searchNumber_ = 0;
    // An owning reference: the alert lives at least as long as this field points to it.
    os::Ref<os::AlertView> removeAlert_;
};
