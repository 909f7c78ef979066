#pragma once
// The owner reviews of a vehicle on the phone: a header with photo, name, average stars and the
// total, then the reviews 10 a page as the shopper pulls past the end, in the order chosen on the
// sort sheet. The reviews live in the vehicle's ZVReviews; each visit starts again from page 0,
// most recent first. A row opens the review's detail screen.
#include <cstdint>
#include <string>

#include "app/vehicles/catalogue/ZVVehicleHolder.h"
#include "app/widgets/tables/ZVLoadMorePager.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/TableViewDataSource.h"
#include "os/ui/ViewController.h"

namespace os {
class ActivityIndicatorView;
class ImageView;
class Label;
class TableView;
}  // namespace os

class ZCAdView;
class ZCLoadFailedView;
class ZCTrackingService;
class ZVConsumerReviewTableViewCell;
class ZVReviewsRepository;

class ZVConsumerReviewsViewController : public os::ViewController,
                                        public os::TableViewDataSource,
                                        public os::TableViewDelegate,
                                        public os::ActionSheetDelegate,
                                        public ZVVehicleHolder {
public:
    static constexpr const char* kStoryboard = "iPhone_Flexible";
    static constexpr const char* kSceneIdentifier = "ConsumerReviewsViewController";
    static constexpr const char* kDetailSceneIdentifier = "ConsumerReviewDetailViewController";
    // The prototype cell's segue to the detail scene.
    static constexpr const char* kDetailSegue = "ConsumerReviewDetailSegue";
    static void registerScenes();

    const os::Ref<ZVVehicle>& vehicle() const { return vehicle_; }
    void setVehicle(os::Ref<ZVVehicle> v) override { vehicle_ = std::move(v); }
    std::string cellIdentifier() const { return "ConsumerReviewTableViewCell"; }
    long pageSize() const { return 10; }
    bool isLoadingMore() const { return pager_.isLoadingMore(); }
    std::int32_t sortOrder() const { return sortOrder_; }
    // Every assignment, of the same value too, reloads from page 0 in that order; requests still
    // out for the earlier order are cancelled.
    void setSortOrder(std::int32_t order);
    const os::Ref<os::View>& footerView() const { return pager_.footerView(); }
    // Shown in place of the list when the first page brought no review though some exist (or
    // no total came): "Try Again" asks for the first page again.
    static constexpr const char* kLoadFailedText = "Consumer reviews could not be loaded.";
    os::Ref<ZCLoadFailedView> loadFailedView() const { return loadFailedView_.lock(); }
    os::Ref<ZVReviewsRepository> reviewsRepository();
    void setReviewsRepository(os::Ref<ZVReviewsRepository> r) { reviewsRepository_ = std::move(r); }
    os::Ref<ZCTrackingService> trackingService();
    void setTrackingService(os::Ref<ZCTrackingService> s) { trackingService_ = std::move(s); }

    os::Ref<os::TableView> tableView() const { return tableView_.lock(); }
    os::Ref<os::ImageView> vehicleImage() const { return vehicleImage_.lock(); }
    os::Ref<os::Label> modelNameLabel() const { return modelNameLabel_.lock(); }
    os::Ref<os::Label> starRatingLabel() const { return starRatingLabel_.lock(); }
    os::Ref<os::Label> reviewCountLabel() const { return reviewCountLabel_.lock(); }
    os::Ref<os::ActivityIndicatorView> activityIndicator() const { return activityIndicator_.lock(); }
    os::Ref<ZCAdView> adView() const { return adView_.lock(); }

    void viewDidLoad() override;
    long tableViewNumberOfRowsInSection(os::TableView&, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override;
    void scrollViewDidScroll(os::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(os::ScrollView& scrollView) override;
    void actionSheetClickedButtonAtIndex(os::ActionSheet&, long buttonIndex) override;
    void sort();
    void prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) override;
    void trackScreen();
    void trackLoadMore();
    void trackSort();
    std::string trackingPageName() const;
    unsigned supportedInterfaceOrientations() const override { return os::InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }

    std::string className() const override { return "ZVConsumerReviewsViewController"; }

private:
    void buildView();
    void loadFirstPage();
    void firstPageLoaded();
    void refreshView();
    void fillCell(ZVConsumerReviewTableViewCell& cell, long row) const;

    os::Ref<ZVVehicle> vehicle_;
    std::int32_t sortOrder_ = 2;
    // Restarted on every sort change: a reply queued for an earlier order is dropped.
    ZVLoadMorePager pager_;
    os::Ref<ZVConsumerReviewTableViewCell> sizingCell_;
    os::Ref<ZVReviewsRepository> reviewsRepository_;
    os::Ref<ZCTrackingService> trackingService_;

    os::Weak<os::TableView> tableView_;
    os::Weak<os::ImageView> vehicleImage_;
    os::Weak<os::Label> modelNameLabel_, starRatingLabel_, reviewCountLabel_;
    os::Weak<os::ActivityIndicatorView> activityIndicator_;
    os::Weak<ZCLoadFailedView> loadFailedView_;
    os::Weak<ZCAdView> adView_;
};
