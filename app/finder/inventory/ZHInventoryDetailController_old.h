/*
 * Declares one controller that answers for two tables: the list on the page and the sort menu in
 * the popover. Table callbacks arrive at the same overrides, and isMenuTable separates them by
 * comparing addresses. The selected segment decides which data source and which sort order apply
 * to the list, with the two tabs' state held in separate members. Load results come back through
 * the did... methods, and a ZIP change or a tap on a card arrives through the delegate overrides.
 * Links to the page, the scroll delegate and the menu table are weak, so each must be locked and
 * checked before use.
 */
#pragma once
// The list half of the tablet inventory page: listings (segment 0) and dealerships (segment 1) of
// the page's vehicle near the shopper, 25 a page with a load-more footer, a sort menu in a
// popover, the count, radius and ZIP code above the table. A dealer opens the tablet dealer page;
// a listing row expands into its detailed card.
#include <cstdint>
#include <string>
#include <vector>

#include "app/finder/map/ZVVehicleInventoryDelegate.h"
#include "app/pricing/screens/zip/ZVZipViewDelegate.h"
#include "app/research/detail/ZHStylePageController.h"
#include "os/ui/TableViewDataSource.h"

// Names alone are enough for the handles and references below; code that calls into these types
// needs their full headers.
class ZCLoadFailedView;

class ZHInventoryPage;
class ZVDealer;
class ZVDealerListTableController;
class ZVVehicle;
class ZVVehicleInventoryTableController_iPad_old;
class ZVZipView;
class ZVZipViewController;
namespace os {
class ActivityIndicatorView;
class Button;
class Label;
class PopoverController;
class SegmentedControl;
class TableView;
class Toolbar;
}  // namespace os

class ZHInventoryDetailController_old : public ZHStylePageController,
                                        public os::TableViewDataSource,
                                        public os::TableViewDelegate,
                                        public ZVVehicleInventoryDelegate,
                                        public ZVZipViewDelegate {
public:
    static constexpr const char* kSceneIdentifier = "InventoryDetailController";
    static constexpr const char* kSortSegue = "SortInventorySegue";
    static constexpr const char* kDealerSegue = "DealerDetailSegue";
    static constexpr const char* kDealerFromInventorySegue = "DealerDetailSegueFromInventory";
    // With 25 rows a page, 60 matches take three loads: 25, 25 and 10.
    static constexpr std::int32_t kPageSize = 25;
    static void registerScene(const std::string& storyboard);
    ZHInventoryDetailController_old();

    // ---- Links ----
    os::Ref<ZHInventoryPage> parentController() const { return parentController_.lock(); }
    // Held weakly, so this controller does not keep its page alive; parentController() comes back
    // empty once the page is gone.
    void setParentController(const os::Ref<ZHInventoryPage>& p) { parentController_ = p; }
    std::shared_ptr<os::ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    // The caller must keep its own shared_ptr to the delegate. One passed as a temporary with no
    // other owner expires at once, and delegate() then returns null.
    void setDelegate(const std::shared_ptr<os::ScrollViewDelegate>& d) { delegate_ = d; }
    // Returns a reference to the member itself, so it follows later reassignment; copy the Ref to
    // hold on to one vehicle.
    const os::Ref<ZVVehicle>& currentVehicle() const { return currentVehicle_; }

    // ---- State ----
    const std::vector<std::string>& invSorts() const { return invSorts_; }
    const std::vector<std::string>& dlrSorts() const { return dlrSorts_; }
    // Each tab has its own row in force, so sorting one leaves the other's choice alone. This one
    // is unsigned and its dealership counterpart signed, matching the arguments of sortListings
    // and sortDealerships.
    std::uint32_t invSortOrder() const { return invSortOrder_; }
    std::int32_t sortOrder() const { return sortOrder_; }
    const os::Ref<os::View>& tableSectionHeaderView() const { return tableSectionHeaderView_; }
    const os::Ref<os::PopoverController>& popoverController() const { return popoverController_; }

    // ---- Outlets ----
    const os::Ref<os::TableView>& table() const { return table_; }
    const os::Ref<os::SegmentedControl>& segmentedControl() const { return segmentedControl_; }
    const os::Ref<os::View>& summaryView() const { return summaryView_; }
    const os::Ref<os::View>& infoHeaderView() const { return infoHeaderView_; }
    const os::Ref<os::Label>& countLabel() const { return countLabel_; }
    const os::Ref<os::Label>& radiusLabel() const { return radiusLabel_; }
    const os::Ref<os::Button>& sortBy() const { return sortBy_; }
    const os::Ref<os::Label>& sortByLabel() const { return sortByLabel_; }
    const os::Ref<ZVZipView>& zipView() const { return zipView_; }
    const os::Ref<ZVZipViewController>& zipViewController() const { return zipViewController_; }
    const os::Ref<os::View>& loadMoreView() const { return loadMoreView_; }
    const os::Ref<os::View>& inventoryNoResultsView() const { return inventoryNoResultsView_; }
    const os::Ref<os::View>& dealerNoResultsView() const { return dealerNoResultsView_; }
    // Shown in place of the list when its first page could not be loaded and nothing is held;
    // "Try Again" asks again.
    static constexpr const char* kListingsLoadFailedText = "Listings could not be loaded.";
    static constexpr const char* kDealersLoadFailedText = "Dealerships could not be loaded.";
    const os::Ref<ZCLoadFailedView>& loadFailedView() const { return loadFailedView_; }
    const os::Ref<os::ActivityIndicatorView>& activitySpinner() const { return activitySpinner_; }
    // The one outlet with a setter, so the spinner can be supplied from outside. It is taken by
    // value and moved in, which spares a reference count change when the caller gives up its own
    // handle.
    void setActivitySpinner(os::Ref<os::ActivityIndicatorView> s) { activitySpinner_ = std::move(s); }
    const os::Ref<ZVVehicleInventoryTableController_iPad_old>& inventoryDataSource() const { return inventoryDataSource_; }
    const os::Ref<ZVDealerListTableController>& dealerDataSource() const { return dealerDataSource_; }
    long selectedSegment() const;

    // ---- Actions ----
    void switchView();
    void loadMore();
    void sort() {}
    void donePressed();
    void cancelPressed();
    // A refresh of saved listings takes the whole updateContent path instead of patching single
    // rows.
    void onSavedListingInventoryRefresh() { updateContent(); }

    // ---- Content ----
    void updateContent();
    // The source arrives as a plain object, so it has to be cast before its own members can be
    // used.
    void didLoadListings(const os::Ref<os::Object>& dataSource);
    void didLoadDealerships(const os::Ref<os::Object>& dataSource);
    // A failed first page: the spinner stops, the lists' rows stay, the counts say nothing new.
    void didFailToLoad(const os::Ref<os::Object>& dataSource);
    void didLoadMoreInventory();
    void didLoadMoreDealerships();
    void sortListings(std::uint32_t row);
    void sortDealerships(std::int32_t row);
    // Needs both rows, so read the old one before storing the new: going from row 0 to row 2 means
    // passing 0 and 2.
    void updateCheckmarkOnSortCurrent(long oldRow, long newRow);
    void startAnimating();
    void stopAnimating();
    void startAnimatingLoadMore();
    void stopAnimatingLoadMore();

    // ---- Tracking ----
    std::string pageNameForTracking() const override;
    void trackScreen() override;
    // The vector alone cannot tell where a batch stands in the full list: index 3 on the second
    // page has 25 + 3 = 28 listings ahead of it.
    void trackViewInventoryWithOffset(const std::vector<os::Ref<ZVVehicleInventory>>& listings, long offset);
    void trackViewDealersWithOffset(const std::vector<os::Ref<ZVDealer>>& dealers, long offset);
    void trackInventoryExpansion(const os::Ref<ZVVehicleInventory>& listing);
    void trackDealerSelectedWithIndex(const os::Ref<ZVDealer>& dealer, long number);
    void trackPictureSelected(const os::Ref<ZVVehicleInventory>& listing);
    void trackFavoritesChanged(const os::Ref<ZVVehicleInventory>& listing);
    void trackLoadMoreInventory();
    void trackLoadMoreDealers();
    void trackInventorySort();
    void trackDealerSort();

    // ---- Table (the main table's rows come from the tab's data source; the menu's from here) ----
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    // An empty optional differs from 0.0, which is an actual height.
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView& table, long section) override;
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView& table, long section) override;
    // Test isMenuTable before reading the path: row 1 is a sort choice in the menu but a listing
    // or a dealer in the main list.
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;

    // ---- Cards and ZIP ----
    void didSelectDealer(const os::Ref<ZVVehicleInventory>& listing) override;
    // The card callbacks pass the listing itself, not a row number, so they do not depend on where
    // it sits after a sort or another page.
    void didSelectPicture(const os::Ref<ZVVehicleInventory>& listing) override;
    void didToggleSavedStatus(const os::Ref<ZVVehicleInventory>& listing) override;
    void didExpandInventory(const os::Ref<ZVVehicleInventory>& listing) override;
    // Carries no ZIP code, so the new value has to be read from elsewhere.
    void didUpdateZipCode() override;

    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    // Layout can run many times, so work done here must bear repeating.
    void viewDidLayoutSubviews() override;
    std::string className() const override { return "ZHInventoryDetailController_old"; }

private:
    void buildView();
    void updateHeaderVisibility();
    // The sort button names the row in force of the tab on show.
    void updateSortTitle();
    // Whatever is not table_ counts as the menu. While table_ is still null that includes the main
    // table, so table_ must be assigned before its callbacks can be told apart.
    bool isMenuTable(const os::TableView& table) const { return &table != table_.get(); }
    os::Ref<os::TableView> menuTable() const;
    os::Dictionary contentAttributes(bool makeOnly) const;

    os::Weak<ZHInventoryPage> parentController_;
    std::weak_ptr<os::ScrollViewDelegate> delegate_;
    os::Ref<ZVVehicle> currentVehicle_;
    std::vector<std::string> invSorts_, dlrSorts_;
    // Both sort orders start at 0, the first row of their menus.
    std::uint32_t invSortOrder_ = 0;
    std::int32_t sortOrder_ = 0;
    os::Ref<os::View> tableSectionHeaderView_;
    os::Ref<os::PopoverController> popoverController_;
    // Weak, so this member never prolongs the menu table's life; it can expire while the
    // controller lives on.
    os::Weak<os::TableView> menuTable_;

    os::Ref<os::TableView> table_;
    os::Ref<os::SegmentedControl> segmentedControl_;
    os::Ref<os::View> summaryView_, infoHeaderView_, loadMoreView_, inventoryNoResultsView_, dealerNoResultsView_;
    os::Ref<ZCLoadFailedView> loadFailedView_;
    os::Ref<os::Label> countLabel_, radiusLabel_, sortByLabel_;
    os::Ref<os::Button> sortBy_, loadMoreButton_;
    os::Ref<os::ActivityIndicatorView> loadMoreIndicator_, activitySpinner_;
    os::Ref<ZVZipView> zipView_;
    os::Ref<ZVZipViewController> zipViewController_;
    os::Ref<os::Toolbar> keyboardToolbar_;
    // Both sources are held side by side, so changing tabs need not discard the rows the other has
    // loaded.
    os::Ref<ZVVehicleInventoryTableController_iPad_old> inventoryDataSource_;
    os::Ref<ZVDealerListTableController> dealerDataSource_;
};
