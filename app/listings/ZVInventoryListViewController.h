#pragma once
// The paged results of one inventory query for one vehicle. An embedding screen makes itself the
// delegate, sets the vehicle and then the query; every assignment of a query starts over: facets
// when none are loaded or the location changed, then the first page. Scrolling past the end asks
// for the next page. Rows save and unsave their listing (with a banner and a confirmation), a
// tapped available listing opens its detail screen, and the list reports its page, taps, saves
// and page loads to tracking.
//
// Queries are numbered: a facet or page reply of an earlier query is dropped untouched, and a new
// query never waits for an earlier query's page. A query that names a dealer or carries basic
// filters pages through the older inventory API, which sends both.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/inventory/ZVInventoryFacet.h"
#include "app/listings/ZVInventoryDelegate.h"
#include "app/listings/ZVInventoryTVCDelegate.h"
#include "os/ui/AlertView.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/TransitioningDelegate.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
class Label;
class TableView;
}

class ZCLoadFailedView;
class ZCTrackingService;
class ZVInventoryListingHandler;
class ZVInventoryQuery;
class ZVInventoryRepository;
class ZVInventoryService;
class ZVUnlockedAlertAnimating;
class ZVVehicle;
class ZVVehicleInventory;
class ZVVehicleInventoryList;
class ZVVehicleInventoryTableViewCell;

class ZVInventoryListViewController : public os::ViewController,
                                      public os::TableViewDataSource,
                                      public os::TableViewDelegate,
                                      public os::AlertViewDelegate,
                                      public os::TransitioningDelegate,
                                      public ZVInventoryTVCDelegate {
public:
    using Block = std::function<void()>;

    static constexpr double kStandardRowHeight = 372;
    static constexpr double kOfferRowHeight = 391;
    static constexpr const char* kSwipeNotification = "ZV_SWIPE_NOTIFICATION";
    static constexpr const char* kSavedBannerText = "Saved to Yard Mate\u2120";
    static constexpr const char* kRemoveTitle = "Remove from Yard Mate\u2120?";

    ZVInventoryListViewController();
    ~ZVInventoryListViewController() override;

    os::Ref<os::TableView> tableView() const { return tableView_.lock(); }
    void setTableView(const os::Ref<os::TableView>& v) { tableView_ = v; }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    void setActivityIndicator(const os::Ref<os::ActivityIndicatorView>& v) { activityIndicator_ = v; }
    const os::Ref<ZVInventoryQuery>& inventoryQuery() const { return inventoryQuery_; }
    // Restarts the list, also for the same query object.
    void setInventoryQuery(const os::Ref<ZVInventoryQuery>& query);
    const os::Ref<ZVVehicleInventoryList>& inventoryList() const { return inventoryList_; }
    void setInventoryList(os::Ref<ZVVehicleInventoryList> list) { inventoryList_ = std::move(list); }
    os::Ref<ZVInventoryRepository> inventoryRepository() const;
    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(os::Ref<ZVVehicle> v) { vehicle_ = std::move(v); }
    os::Ref<ZVVehicleInventoryTableViewCell> selectedInventoryTableViewCell() const {
        return selectedInventoryTableViewCell_.lock();
    }
    void setSelectedInventoryTableViewCell(const os::Ref<ZVVehicleInventoryTableViewCell>& cell) {
        selectedInventoryTableViewCell_ = cell;
    }
    long initialDealAnchorCount() const { return initialDealAnchorCount_; }
    void setInitialDealAnchorCount(long n) { initialDealAnchorCount_ = n; }
    const os::Ref<ZVUnlockedAlertAnimating>& unlockedAlertAnimationController() const {
        return unlockedAlertAnimationController_;
    }
    std::shared_ptr<ZVInventoryDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVInventoryDelegate>& d) { delegate_ = d; }
    bool isLoadingInventory() const { return isLoadingInventory_; }
    bool isFacetsLoaded() const { return isFacetsLoaded_; }
    const os::Ref<os::View>& footerView() const { return footerView_; }
    // Shown over the empty table when the first page of a search failed; "Try Again" runs the
    // search again.
    static constexpr const char* kLoadFailedText = "Vehicles for sale could not be loaded.";
    const os::Ref<ZCLoadFailedView>& loadFailedView() const { return loadFailedView_; }
    // Shown over the empty table when a search found nothing.
    static constexpr const char* kNoMatchText = "No vehicles match your search. Try other filters or a wider radius.";
    os::Ref<os::Label> noMatchLabel() const { return noMatchLabel_.lock(); }
    std::string inventoryCellIdentifier() const { return "StandardTableViewCell"; }
    std::string dealAnchorExclusiveCellIdentifier() const { return "DealAnchorAndExclusiveTableViewCell"; }
    // The page in flight belongs to the current query (tests and the embedding screens).
    std::shared_ptr<ZVInventoryListingHandler> groupedListingHandler() const { return groupedListingHandler_; }

    // ---- Tracking ----
    std::string pageName() const;
    os::Ref<ZCTrackingService> trackingService();
    void trackScreen();
    void trackSelectedInventory(const os::Ref<ZVVehicleInventory>& inventory);
    void trackFavoritesChangedWithInventoryIndex(const os::Ref<ZVVehicleInventory>& inventory, long index);
    void trackInventorySeenWithOffset(long offset);
    void trackLoadMoreWithIndex(long index);

    // ---- View life cycle ----
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    // ---- Loading ----
    void load();
    // True when a page request was started; the completion runs once its reply was handled.
    bool loadNextPage(Block completion);
    void loadFacets(Block completion);
    static ZVInventoryDelegate::FilterNames flattenFacetsToNames(const ZVFacetDictionary& facets);

    // ---- Table and scrolling ----
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(os::ScrollView& scrollView) override;

    // ---- Saving and the unlocked-prices alert ----
    void inventorySaveStateChanged(ZVVehicleInventoryTableViewCell& cell) override;
    void alertViewClickedButtonAtIndex(os::AlertView& alert, long buttonIndex) override;
    void abTestPriceUnlockAlert();
    os::Ref<os::AnimatedTransitioning> animationControllerForPresentedController(
        const os::Ref<os::ViewController>& presented, const os::Ref<os::ViewController>& presenting,
        const os::Ref<os::ViewController>& source) override;
    os::Ref<os::AnimatedTransitioning> animationControllerForDismissedController(
        const os::Ref<os::ViewController>& dismissed) override;

    std::string className() const override { return "ZVInventoryListViewController"; }

protected:
    // The paging handler and the facet service a query needs (by its publication state).
    virtual std::shared_ptr<ZVInventoryListingHandler> makeListingHandler(const os::Ref<ZVInventoryQuery>& query);
    virtual std::shared_ptr<ZVInventoryService> inventoryServiceForQuery(const ZVInventoryQuery& query);

private:
    static bool usesOfferRow(const ZVVehicleInventory& inventory);
    void showSavedBanner();
    void observeSavedChanges();

    os::Weak<os::TableView> tableView_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    std::shared_ptr<ZVInventoryListingHandler> groupedListingHandler_;
    os::Ref<ZVInventoryQuery> inventoryQuery_;
    os::Ref<ZVVehicleInventoryList> inventoryList_;
    os::Ref<ZVVehicle> vehicle_;
    os::Weak<ZVVehicleInventoryTableViewCell> selectedInventoryTableViewCell_;
    long initialDealAnchorCount_ = 0;
    os::Ref<ZVUnlockedAlertAnimating> unlockedAlertAnimationController_;
    std::weak_ptr<ZVInventoryDelegate> delegate_;
    bool isLoadingInventory_ = false;
    bool isFacetsLoaded_ = false;
    os::Ref<os::View> footerView_;
    os::Ref<ZCLoadFailedView> loadFailedView_;
    os::Weak<os::Label> noMatchLabel_;
    bool lastPageFailed_ = false;
    os::Ref<ZCTrackingService> trackingService_;
    std::uint64_t queryNumber_ = 0;
    bool observing_ = false;
};
