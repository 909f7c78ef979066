/*
 * Declares a screen that acts as its own table data source, table delegate and sort sheet
 * delegate, so rows, scrolling and sort choices all arrive at one object. Three pieces of state
 * drive it: the dealer, the sort order and the pager, which owns the loading flag and the footer
 * view that the getters here pass on. The repository and the tracker are reached through their
 * accessors, and the controls are held weakly and looked up each time.
 */
#pragma once
// A dealer's sales reviews: a header with the name, the average rating as stars and the total,
// then the reviews 25 a page as the shopper scrolls, in the order chosen on the sort sheet. The
// reviews live on the dealer; each visit starts again from page 0, most recent first.
#include <cstdint>
#include <string>

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/widgets/tables/ZVLoadMorePager.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

namespace os {
// Forward declarations are enough because these types appear here only inside os::Ref and
// os::Weak; a source file that calls into them needs their full headers.
class ActivityIndicatorView;
class Label;
class TableView;
}  // namespace os

class ZCAdView;
class ZCTrackingService;
class ZVDealerReviewTableViewCell;
class ZVReviewsRepository;

class ZVDealerReviewsViewController : public os::ViewController,
                                      public os::TableViewDataSource,
                                      public os::TableViewDelegate,
                                      public os::ActionSheetDelegate {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "DealerReviewsViewController";
    static constexpr const char* kOldRatingText =
        "These reviews are over 2 years old and not used to calculate dealer's rating.";
    static void registerScene();

    ZVDealerReviewsViewController() = default;

    const os::Ref<ZVDealer>& dealer() const { return dealer_; }
    // Only swaps the reference: no load and no redraw starts here, so a new dealer does not show
    // by itself on a screen already in view.
    void setDealer(os::Ref<ZVDealer> d) { dealer_ = std::move(d); }
    std::string cellIdentifier() const { return "DealerReviewTableViewCell"; }
    std::int32_t sortOrder() const { return sortOrder_; }
    // A different value clears the loaded reviews and loads page 0 in that order.
    void setSortOrder(std::int32_t order);
    bool isLoadingMore() const { return pager_.isLoadingMore(); }
    // With pages counted from 0, page n starts at row n * 25, so page 2 covers rows 50 to 74.
    long pageSize() const { return 25; }
    const os::Ref<os::View>& footerView() const { return pager_.footerView(); }
    std::string pageName() const { return "car_inventory_ddp_dealer_sales_review"; }
    // Not const, unlike the plain getters, because the member behind it starts null and may be
    // filled on the first call.
    os::Ref<ZVReviewsRepository> reviewsRepository();
    os::Ref<ZCTrackingService> trackingService();

    // Null before the view is built and again once it is gone, so test the result before use; the
    // same holds for the accessors below.
    os::Ref<os::TableView> tableView() const { return tableView_.lock(); }
    os::Ref<os::Label> dealerNameLabel() const { return dealerNameLabel_.lock(); }
    os::Ref<os::Label> averageRatingTextLabel() const { return averageRatingTextLabel_.lock(); }
    os::Ref<os::Label> starRatingLabel() const { return starRatingLabel_.lock(); }
    os::Ref<os::Label> reviewCountLabel() const { return reviewCountLabel_.lock(); }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    os::Ref<ZCAdView> adView() const { return adView_.lock(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(os::ScrollView& scrollView) override;
    void sort();
    void actionSheetClickedButtonAtIndex(os::ActionSheet&, long buttonIndex) override;
    void trackScreen();
    void trackSort();
    void trackLoadMore();

    std::string className() const override { return "ZVDealerReviewsViewController"; }

private:
    void buildView();
    void loadFirstPage();
    void refreshHeader();
    void fillCell(ZVDealerReviewTableViewCell& cell, long row) const;
    void track(const char* type, os::Dictionary added);

    os::Ref<ZVDealer> dealer_;
    // The order in force until another is chosen; setting 2 on a fresh screen is therefore no
    // change.
    std::int32_t sortOrder_ = 2;
    // A strong reference, unlike the controls below, so this cell lives as long as the screen
    // does.
    os::Ref<ZVDealerReviewTableViewCell> sizingCell_;
    os::Ref<ZVReviewsRepository> reviewsRepository_;
    os::Ref<ZCTrackingService> trackingService_;
    // Restarted on every sort change: a reply of an earlier order is dropped.
    ZVLoadMorePager pager_;

    // Weak, so these members never keep a control alive; something else, normally the view tree,
    // has to own it.
    os::Weak<os::TableView> tableView_;
    os::Weak<os::Label> dealerNameLabel_, averageRatingTextLabel_, starRatingLabel_, reviewCountLabel_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Weak<ZCAdView> adView_;
};
