/*
 * Keeps the state of one page that has to answer for two tables: its own table_ and the sort table
 * inside a popover, told apart by address in isContentTable. The opener hands in the dealer, the
 * vehicle and two flags through setters that only store, so nothing on screen changes by setting
 * them. The header view arrives by another route: the header's nib passes it to its owner through
 * setDealerHeaderView. Loaded listings come back with the controller that holds them, because new
 * and used listings use two instances of the same class.
 */
#pragma once
// The tablet page of one dealer, over the inventory page it was opened from: the dealer header,
// three segments (sales reviews, new listings, used listings; two when opened from a listing:
// reviews and "Listings"), a summary line with the count message and the sort popover, and one
// table with the selected segment's rows, paged with a load-more footer. Each list has its own
// controller and its own sort order; every step is tracked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/dealers/tablet/ZVDealerDetailHeaderView_iPad.h"
#include "app/finder/map/ZHDealerMapPage.h"
#include "app/finder/map/ZVVehicleInventoryDelegate.h"
#include "app/research/detail/ZHStylePageController.h"
#include "app/tracking/ZCTrackingName.h"
#include "os/ui/TableViewDataSource.h"

// The shown members name these classes only through references, os::Ref or os::Weak, so
// declarations are enough here. Code that calls into an object returned by one of the getters has
// to include that class's own header.
class ZCCamoflageView;
class ZVDealer;
class ZVDealerSalesReviewTableController;
class ZVVehicle;
class ZVVehicleInventoryList;
class ZVVehicleInventoryTableController_iPad_old;
namespace os {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class PopoverController;
class SegmentedControl;
class TableView;
}  // namespace os

// ZVDealerDetailHeaderOwner has to stay among the bases. The header's nib finds its owner by a
// dynamic cast to that interface and skips the hand-over without an error when the cast fails,
// which would leave dealerHeaderView_ null.
class ZHDealerDetailController_old : public ZHStylePageController,
                                     public os::TableViewDataSource,
                                     public os::TableViewDelegate,
                                     public ZVVehicleInventoryDelegate,
                                     public ZVDealerDetailHeaderOwner {
public:
    static constexpr const char* kSceneIdentifier = "DealerDetailController";
    static constexpr const char* kSortSegue = "DealerDetailSortSegue";
    static constexpr std::int32_t kListingPageSize = 25;
    static constexpr long kReviewPageSize = 10;
    // The two sort orders are separate values of different types, signed for reviews and unsigned
    // for listings. Each of these constants initialises its own member, so changing one start
    // value leaves the other list alone.
    static constexpr std::int32_t kReviewSortAtStart = 2;
    static constexpr std::uint32_t kListingSortAtStart = 4;
    static void registerScene(const std::string& storyboard);
    ZHDealerDetailController_old();
    ~ZHDealerDetailController_old() override;

    // ---- Set by the opener before the view loads ----
    const os::Ref<ZVDealer>& dealer() const { return dealer_; }
    // Takes over the reference and shares the dealer object with the opener; it is not copied. No
    // view is touched here, and a null dealer is stored like any other value.
    void setDealer(os::Ref<ZVDealer> d) { dealer_ = std::move(d); }
    // Returns null once the map page has been destroyed, so the result has to be checked on each
    // use rather than kept as a known good pointer.
    std::shared_ptr<ZHDealerMapPage> parentController() const { return parentController_.lock(); }
    // Stored as a weak pointer, so this page does not keep the map page alive and the two cannot
    // form an ownership cycle through this link.
    void setParentController(const std::shared_ptr<ZHDealerMapPage>& p) { parentController_ = p; }
    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(os::Ref<ZVVehicle> v) { vehicle_ = std::move(v); }
    bool fromSavedInventory() const { return fromSavedInventory_; }
    void setFromSavedInventory(bool v) { fromSavedInventory_ = v; }
    bool hideDealerDistance() const { return hideDealerDistance_; }
    void setHideDealerDistance(bool v) { hideDealerDistance_ = v; }

    // ---- State ----
    bool isReady() const { return ready_; }
    std::int32_t reviewSortOrder() const { return reviewSortOrder_; }
    std::uint32_t listingSortOrder() const { return listingSortOrder_; }
    const std::vector<std::string>& listingSorts() const { return listingSorts_; }
    const std::vector<std::string>& reviewSorts() const { return reviewSorts_; }
    // Null until a popover has been stored, so it cannot be used to reach the sort table without a
    // check.
    const os::Ref<os::PopoverController>& popoverController() const { return popoverController_; }
    long selectedSegment() const;

    // ---- Outlets and scene objects ----
    const os::Ref<ZVVehicleInventoryTableController_iPad_old>& vehicleInventoryController() const { return vehicleInventoryController_; }
    const os::Ref<ZVVehicleInventoryTableController_iPad_old>& usedInventoryController() const { return usedInventoryController_; }
    const os::Ref<ZVDealerSalesReviewTableController>& dealerSalesReviewsController() const { return dealerSalesReviewsController_; }
    const os::Ref<ZVDealerDetailHeaderView_iPad>& dealerHeaderView() const { return dealerHeaderView_; }
    // Runs inside the nib's factory, before the instantiation returns. The header handed over
    // already has its labels and its connected button, but no dealer yet: initWithDealer and then
    // updateView still have to run on it. A second load replaces the header held here without
    // removing the earlier one from any superview.
    void setDealerHeaderView(const os::Ref<ZVDealerDetailHeaderView_iPad>& header) override { dealerHeaderView_ = header; }
    const os::Ref<ZCCamoflageView>& camouflageView() const { return camouflageView_; }
    const os::Ref<os::TableView>& table() const { return table_; }
    const os::Ref<os::SegmentedControl>& selector() const { return selector_; }
    const os::Ref<os::View>& tableHeaderView() const { return tableHeaderView_; }
    const os::Ref<os::View>& summaryView() const { return summaryView_; }
    const os::Ref<os::Label>& numberOfReviews() const { return numberOfReviews_; }
    const os::Ref<os::ImageView>& asterisk() const { return asterisk_; }
    const os::Ref<os::Button>& sortBy() const { return sortBy_; }
    const os::Ref<os::Label>& sortByLabel() const { return sortByLabel_; }
    const os::Ref<os::View>& notAvailableView() const { return notAvailableView_; }
    const os::Ref<os::View>& noReviewFound() const { return noReviewFound_; }
    const os::Ref<os::View>& noListingFound() const { return noListingFound_; }
    const os::Ref<os::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const os::Ref<os::ActivityIndicatorView>& loadMoreActivityIndicator() const { return loadMoreActivityIndicator_; }
    const os::Ref<os::Button>& loadMoreButton() const { return loadMore_; }
    const os::Ref<os::View>& loadMoreView() const { return loadMoreView_; }
    const os::Ref<os::Button>& back() const { return back_; }

    // ---- Actions ----
    void switchDetailView();
    void switchDetailViewAndTrack(bool);
    void loadMore();
    void goBack();
    void sortDealerReviews(long row);
    void sortListings(long row);
    void updateCheckmarkOnSortCurrent(long oldRow, long newRow);

    // ---- Content ----
    void updateContent();
    // The sort button names the sort in force of the segment shown.
    void updateSortTitle();
    void didLoadReviews();
    // The controller argument tells which of the two listing controllers has finished. A result
    // may belong to the segment that is not showing, so the controller matters as much as the
    // list.
    void didLoadListingsForInventoryController(const os::Ref<ZVVehicleInventoryList>& list,
                                               const os::Ref<ZVVehicleInventoryTableController_iPad_old>& controller,
                                               bool success);
    void didLoadMoreReviews();
    void didLoadMoreInventoryForInventoryController(const os::Ref<ZVVehicleInventoryList>& list,
                                                    const os::Ref<ZVVehicleInventoryTableController_iPad_old>& controller);
    void displayReviewCountMessageHideAsteriskAndHideSort(const std::string& message, bool hideAsterisk, bool hideSort);
    double statusBarOverlap() const;
    void resizeHeader();

    // ---- Tracking ----
    std::string pageNameForTracking() const override;
    void trackScreen() override;
    void trackViewDealerReviews();
    void trackViewInventoryWithOffset(const std::vector<os::Ref<ZVVehicleInventory>>& listings, long offset);
    void trackDealerReviewExpansion(long row);
    void trackInventoryExpansion(const os::Ref<ZVVehicleInventory>& listing);
    void trackReviewSort();
    void trackListingSort();
    void trackReviewsLoadMore();
    void trackInventoryLoadMore();
    void trackPictureSelected(const os::Ref<ZVVehicleInventory>& listing);
    void trackFavoritesChanged(const os::Ref<ZVVehicleInventory>& listing);
    os::Dictionary extraTrackingParams() const;

    // ---- Listing cards ----
    void didSelectDealer(const os::Ref<ZVVehicleInventory>& listing) override;
    void didSelectPicture(const os::Ref<ZVVehicleInventory>& listing) override;
    void didToggleSavedStatus(const os::Ref<ZVVehicleInventory>& listing) override;
    void didExpandInventory(const os::Ref<ZVVehicleInventory>& listing) override;

    // ---- Tables: the content table's rows come from the segment's controller, the popover's from here ----
    long numberOfSectionsInTableView(os::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(os::TableView& table, long section) override;
    os::Ref<os::View> tableViewViewForHeaderInSection(os::TableView& table, long section) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;

    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didRotateFromInterfaceOrientation(os::InterfaceOrientation from) override;
    std::string className() const override { return "ZHDealerDetailController_old"; }

private:
    void buildView();
    // Compares addresses, not contents. While table_ is still null the result is false for every
    // table, since a reference has no null address; a callback arriving that early is therefore
    // treated as coming from the popover's table.
    bool isContentTable(const os::TableView& table) const { return &table == table_.get(); }
    os::Ref<ZVVehicleInventoryTableController_iPad_old> listingControllerForSegment(long segment) const;
    os::Ref<ZVVehicleInventoryList> listingListForSegment(long segment) const;
    os::Dictionary listingQueryParameters() const;
    void setFooterForListings(const os::Ref<ZVVehicleInventoryList>& list);
    void setContentDataSource(const os::Ref<os::Object>& controller);
    long listingPosition(const os::Ref<ZVVehicleInventory>& listing) const;
    os::Dictionary contentAttributes() const;
    void send(const ZCTrackingName& type, const os::Ref<ZVVehicleInventory>& listing, os::Dictionary added);
    os::Ref<os::TableView> sortTable() const;

    os::Ref<ZVDealer> dealer_;
    // The only member here that points back to the page's opener, and the only one held by
    // std::weak_ptr; the dealer and the vehicle are owned jointly through os::Ref.
    std::weak_ptr<ZHDealerMapPage> parentController_;
    os::Ref<ZVVehicle> vehicle_;
    bool fromSavedInventory_ = false;
    bool hideDealerDistance_ = false;
    bool ready_ = false;
    bool observing_ = false;
    std::int32_t reviewSortOrder_ = kReviewSortAtStart;
    std::uint32_t listingSortOrder_ = kListingSortAtStart;
    os::Ref<os::View> sectionHeaderView_;
    std::vector<std::string> listingSorts_, reviewSorts_;
    os::Ref<os::PopoverController> popoverController_;
    // Weak because the table belongs to the popover's content and goes away with it. Any use has
    // to lock it first and cope with null, which is the state before a popover is shown and after
    // it is gone.
    os::Weak<os::TableView> sortTable_;

    // Both controllers are held strongly, so the one whose segment is not selected keeps its
    // loaded list and can be shown again without being rebuilt.
    os::Ref<ZVVehicleInventoryTableController_iPad_old> vehicleInventoryController_, usedInventoryController_;
    os::Ref<ZVDealerSalesReviewTableController> dealerSalesReviewsController_;
    // This reference is strong, whereas the header holds its own phone label, content view and
    // button weakly and relies on its subviews to keep them alive.
    os::Ref<ZVDealerDetailHeaderView_iPad> dealerHeaderView_;
    os::Ref<ZCCamoflageView> camouflageView_;
    os::Ref<os::TableView> table_;
    os::Ref<os::SegmentedControl> selector_;
    // Strong references keep these views alive while they are outside the view tree, so a message
    // view or the footer can be taken off the table and put back later.
    os::Ref<os::View> tableHeaderView_, summaryView_, notAvailableView_, noReviewFound_, noListingFound_, loadMoreView_;
    os::Ref<os::Label> numberOfReviews_, sortByLabel_;
    os::Ref<os::ImageView> asterisk_;
    os::Ref<os::Button> sortBy_, loadMore_, back_, save_, share_;
    os::Ref<os::ActivityIndicatorView> activityIndicator_, loadMoreActivityIndicator_;
};
