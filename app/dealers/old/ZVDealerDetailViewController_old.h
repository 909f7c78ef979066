#pragma once
// The older phone page of one dealer: under a pinned block (the dealer header, the review-count
// message with the sort control, one call-or-text button and the "Reviews" strip) the dealer's
// sales reviews ten a page, more on the footer's button. The texting-number lookup and the first
// review page are asked for together and fill their own parts of the page in either order.
// Whoever presents the page sets `dealer` (and `hideDealerDistance`) before its view loads.
#include <cstdint>
#include <string>

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVDealerHolder.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/MessageComposeViewController.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class LayoutConstraint;
class TableView;
}  // namespace os

class ZCScrollViewDelegate;
class ZCTrackingService;
class ZVDealerDetailHeaderView;
class ZVDealerSalesReviewTableController;
class ZVReviewsRepository;
class ZVTalkrowSMSRepository;

class ZVDealerDetailViewController_old : public os::ViewController,
                                         public os::TableViewDelegate,
                                         public os::ActionSheetDelegate,
                                         public os::MessageComposeViewControllerDelegate,
                                         public ZVDealerHolder {
public:
    static constexpr const char* kStoryboard = "iPhone";
    static constexpr const char* kSceneIdentifier = "DealerDetails";
    static constexpr const char* kOldReviewsMessage =
        "These reviews are over 2 years old and not used to calculate dealer's rating.";
    static constexpr long kPageSize = 10;
    static void registerScene();

    ZVDealerDetailViewController_old();

    const os::Ref<ZVDealer>& dealer() const { return dealer_; }
    void setDealer(os::Ref<ZVDealer> d) override { dealer_ = std::move(d); }
    bool hideDealerDistance() const { return hideDealerDistance_; }
    void setHideDealerDistance(bool on) { hideDealerDistance_ = on; }
    // The review order: 0 highest rating first, 1 lowest rating first, 2 most recent first.
    std::int32_t sortOrder() const { return sortOrder_; }
    std::string pageName() const { return "car_inventory_ddp_sales_reviews_summary"; }

    // Services: a new texting lookup for each refresh, the shared ones made on first use.
    os::Ref<ZVTalkrowSMSRepository> newTalkrowRepository();
    os::Ref<ZVReviewsRepository> reviewsRepository();
    os::Ref<ZCTrackingService> trackingService();

    // Outlets.
    const os::Ref<os::TableView>& table() const { return table_; }
    const os::Ref<os::View>& tableHeaderView() const { return tableHeaderView_; }
    const os::Ref<os::View>& headerView() const { return headerView_; }
    const os::Ref<os::View>& summaryView() const { return summaryView_; }
    const os::Ref<os::Label>& numberOfReviews() const { return numberOfReviews_; }
    const os::Ref<os::Button>& sortBy() const { return sortBy_; }
    const os::Ref<os::Label>& sortByLabel() const { return sortByLabel_; }
    os::Ref<os::ImageView> asteriskImageView() const { return asteriskImageView_.lock(); }
    const os::Ref<os::ActivityIndicatorView>& activityIndicator() const { return activityIndicator_; }
    const os::Ref<os::ActivityIndicatorView>& loadMoreActivityIndicator() const { return loadMoreActivityIndicator_; }
    const os::Ref<os::Button>& loadMore() const { return loadMore_; }
    const os::Ref<os::View>& loadMoreView() const { return loadMoreView_; }
    const os::Ref<os::View>& reviewsView() const { return reviewsView_; }
    const os::Ref<os::Label>& reviewsLabel() const { return reviewsLabel_; }
    os::Ref<os::Button> callButton() const { return callButton_.lock(); }
    os::Ref<os::Button> phoneNumberButton() const { return phoneNumberButton_.lock(); }
    os::Ref<os::LayoutConstraint> phoneNumberHeight() const { return phoneNumberHeight_.lock(); }
    os::Ref<os::View> loadingView() const { return loadingView_.lock(); }
    const os::Ref<ZCScrollViewDelegate>& scrollViewDelegate() const { return scrollViewDelegate_; }
    const os::Ref<ZVDealerSalesReviewTableController>& dealerSalesReviewsController() const { return dealerSalesReviewsController_; }
    const os::Ref<ZVDealerDetailHeaderView>& dealerHeaderView() const { return dealerHeaderView_; }
    // Set by the header nib.
    void setDealerHeaderView(os::Ref<ZVDealerDetailHeaderView> v) { dealerHeaderView_ = std::move(v); }
    const os::Ref<os::View>& scrollTopView() const { return scrollTopView_; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    // Both requests again: the texting lookup and the first review page.
    void updateContent();
    void updateTalkrowSMSView();
    void didLoadReviews();
    void didLoadMoreReviews();
    void displayReviewCountMessageHideAsteriskAndHideSort(const std::string& message, bool hideAsterisk, bool hideSort);
    void sortDealerReviews(long sortCode);
    void sendTalkrowSMS();

    // Actions.
    void loadMoreAction();
    void updateSort();
    void callOrTextDealer();
    void callDealer();
    void didSelectMap();

    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;
    void actionSheetDidDismissWithButtonIndex(os::ActionSheet& sheet, long buttonIndex) override;
    void messageComposeViewControllerDidFinishWithResult(os::MessageComposeViewController& controller,
                                                         os::MessageComposeResult result) override;

    void trackScreen();
    void trackDealerReviewExpansion(long row);
    void trackDialed();
    void trackReviewSort();
    void trackReviewsLoadMore();
    void trackMapSelected();
    void trackTalkrowClick();
    void trackTalkrowMessageSent();
    static std::string reviewSortCriteriaName(long sortCode);

    std::string className() const override { return "ZVDealerDetailViewController_old"; }

private:
    void buildView();
    // Places the rows of the block under the dealer header by what is shown, and sizes the block
    // and the table's spacer to match.
    void layoutHeaderBlock();
    void setFooter(bool moreComing);
    void track(const char* type, os::Dictionary added);

    os::Ref<ZVDealer> dealer_;
    bool hideDealerDistance_ = false;
    std::int32_t sortOrder_ = 2;
    double headerHeight_ = 0;
    // Requests out: leaving the page cancels them, and a first page cut off so is asked again on return.
    bool firstPagePending_ = false, morePending_ = false, reloadOnAppear_ = false;
    os::Ref<ZVTalkrowSMSRepository> talkrowRepository_;
    os::Ref<ZVReviewsRepository> reviewsRepository_;
    os::Ref<ZCTrackingService> trackingService_;

    os::Ref<os::TableView> table_;
    os::Ref<os::View> tableHeaderView_, headerView_, summaryView_;
    os::Ref<os::Label> numberOfReviews_;
    os::Ref<os::Button> sortBy_;
    os::Ref<os::Label> sortByLabel_;
    os::Weak<os::ImageView> asteriskImageView_;
    os::Ref<os::ActivityIndicatorView> activityIndicator_, loadMoreActivityIndicator_;
    os::Ref<os::Button> loadMore_;
    os::Ref<os::View> loadMoreView_, reviewsView_;
    os::Ref<os::Label> reviewsLabel_;
    os::Weak<os::Button> callButton_, phoneNumberButton_;
    os::Weak<os::LayoutConstraint> phoneNumberHeight_;
    os::Weak<os::View> loadingView_;
    os::Ref<ZCScrollViewDelegate> scrollViewDelegate_;
    os::Ref<ZVDealerSalesReviewTableController> dealerSalesReviewsController_;
    os::Ref<ZVDealerDetailHeaderView> dealerHeaderView_;
    os::Ref<os::View> scrollTopView_;
};
