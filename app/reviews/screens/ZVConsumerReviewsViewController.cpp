/*
 * Shows a vehicle's owner reviews as a paged, sortable table under a header with photo, name,
 * stars and total. The vehicle's own reviews object holds the loaded rows, and the repository
 * callbacks carry no data, so each completion rereads that object and reloads the table. The first
 * load hides the table until it ends; later pages are requested while scrolling. Changing the sort
 * order cancels pending requests, restarts the pager and clears the list before page 0 is loaded
 * again. Both kinds of load capture the pager's generation so that outdated replies can be
 * dropped.
 */
#include "app/reviews/screens/ZVConsumerReviewsViewController.h"

#include <cmath>

#include "app/core/ZCInjected.h"
#include "app/reviews/ZVReviewsRepository.h"
#include "app/reviews/screens/ZVConsumerReviewDetailViewController.h"
#include "app/reviews/screens/ZVConsumerReviewTableViewCell.h"
#include "app/reviews/screens/ZVReviewText.h"
#include "app/selection/ZCImageViewLoading.h"
#include "app/selection/ZVTrackedVehicleAdapter.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "app/widgets/activity/ZCSpinner.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/gfx/Font.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/TableView.h"

namespace {

constexpr double kListHeaderHeight = 96;
constexpr double kListAdHeight = 50;
// The sort sheet's options, in the order of the sort values 0, 1 and 2.
const std::vector<std::string> kSortOptions{"Highest Rating", "Lowest Rating", "Most Recent"};

// The tracking value of a sort order.
const char* sortParent(std::int32_t order) {
    // Order 2 and any unexpected value share the default, so both are reported as most recent
    // first.
    switch (order) {
        case 0: return "rating-desc";
        case 1: return "rating-asc";
        default: return "date-desc";
    }
}

}  // namespace

// The detail scene is registered in the same storyboard because the push segue names its
// destination by that scene's identifier.
void ZVConsumerReviewsViewController::registerScenes() {
    zcscene::registerCodeScene<ZVConsumerReviewsViewController>(
        kStoryboard, kSceneIdentifier, [](ZVConsumerReviewsViewController& screen, const os::Rect&) { screen.buildView(); },
        {{.identifier = kDetailSegue, .kind = os::SegueKind::Push, .destination = kDetailSceneIdentifier}});
    ZVConsumerReviewDetailViewController::registerScene(kStoryboard, kDetailSceneIdentifier);
}

os::Ref<ZVReviewsRepository> ZVConsumerReviewsViewController::reviewsRepository() {
    return zcinject::orShared(reviewsRepository_);
}

os::Ref<ZCTrackingService> ZVConsumerReviewsViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

void ZVConsumerReviewsViewController::buildView() {
    auto bounds = os::Device::currentDevice()->screenBounds();
    // The frames below are worked out from this reduced height. On a screen 568 points high, H is
    // 504, the table is 408 high and the ad strip starts at 454.
    double W = bounds.size.width, H = bounds.size.height - 64;
    auto root = makeRootView(os::Rect(0, 0, W, H));
    root->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    auto me = self<ZVConsumerReviewsViewController>();

    auto header = os::make<os::View>(os::Rect(0, 0, W, kListHeaderHeight));
    header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    header->setBackgroundColor(os::Color::white());
    auto photo = os::make<os::ImageView>(os::Rect(8, 8, 120, 80));
    photo->setContentMode(os::ContentMode::ScaleAspectFit);
    photo->setAccessibilityLabel("Vehicle Photo");
    auto name = os::make<os::Label>(os::Rect(136, 10, W - 144, 22));
    name->setFont(os::Font::boldSystemFont(16));
    name->setTextColor(os::Color::fromHex(0x333333));
    name->setLineBreakMode(os::LineBreakMode::TruncateTail);
    name->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto stars = os::make<os::Label>(os::Rect(136, 34, 100, 24));
    stars->setFont(os::Font::systemFont(20));
    stars->setTextColor(os::Color::fromRGB255(255, 153, 0));
    auto count = os::make<os::Label>(os::Rect(136, 60, 120, 18));
    count->setFont(os::Font::systemFont(13));
    count->setTextColor(os::Color::fromHex(0x666666));
    // The button belongs to the screen's own view, so a strong capture in its handler could keep
    // the screen alive through itself.
    os::Weak<ZVConsumerReviewsViewController> weak = me;
    auto sortButton = ZVLoadMorePager::sortButton(os::Rect(W - 72, 56, 64, 28), this, [weak] {
        if (auto s = weak.lock()) s->sort();
    });
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{photo, name, stars, count, sortButton}) header->addSubview(v);
    root->addSubview(header);

    auto table = os::make<os::TableView>(os::Rect(0, kListHeaderHeight, W, H - kListHeaderHeight));
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setAccessibilityLabel("Consumer Reviews List");
    // The table keeps this factory, so capturing the table strongly would make it own itself. The
    // width 320 is used only if the table is already gone.
    os::Weak<os::TableView> weakTable = table;
    table->registerPrototypeCell(ZVConsumerReviewTableViewCell::kReuseIdentifier, [weakTable]() -> os::Ref<os::TableViewCell> {
        auto t = weakTable.lock();
        return ZVConsumerReviewTableViewCell::prototype(t ? t->bounds().size.width : 320);
    });
    table->setDataSource(me);
    table->setDelegate(me);
    root->addSubview(table);

    auto spinner = zcspinner::add(*root, os::Point{W / 2, kListHeaderHeight + 60});

    auto failed = os::make<ZCLoadFailedView>(os::Rect(0, kListHeaderHeight, W, 160));
    failed->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    // Added after the table so that it is drawn above it.
    root->addSubview(failed);
    loadFailedView_ = failed;

    auto ad = ZCAdView::addStrip(*root, os::Rect(0, H - kListAdHeight, W, kListAdHeight), me, "Consumer Reviews Ad");

    setView(root);
    tableView_ = table;
    vehicleImage_ = photo;
    modelNameLabel_ = name;
    starRatingLabel_ = stars;
    reviewCountLabel_ = count;
    activityIndicator_ = spinner;
    adView_ = ad;
}

void ZVConsumerReviewsViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    auto table = tableView();
    if (table) {
        auto ad = adView();
        // The ad strip lies over the bottom of the table, so an inset of the strip's height lets
        // the last row scroll clear of it. Without an ad the inset is zero.
        table->setContentInset(os::EdgeInsets{0, 0, ad ? ad->frame().size.height : 0, 0});
    }
    // The footer has to exist before the first load ends, because refreshView attaches it when
    // more pages are coming.
    pager_.makeFooter(view()->frame().size.width);
    // Each visit starts from page 0 in the screen's order, whatever an earlier visit loaded.
    if (vehicle_ && vehicle_->reviews()) vehicle_->reviews()->clearConsumerReviews();
    loadFirstPage();
}

// Serves the first visit, the retry from the failure view and a change of sort order, which is why
// it begins by dismissing an earlier failure message. The table stays hidden and the spinner runs
// until firstPageLoaded settles both.
void ZVConsumerReviewsViewController::loadFirstPage() {
    if (auto f = loadFailedView()) f->dismiss();
    if (auto t = tableView()) t->setHidden(true);
    if (auto s = activityIndicator()) s->startAnimating();
    os::Weak<ZVConsumerReviewsViewController> weak = self<ZVConsumerReviewsViewController>();
    // Taken when the request starts and compared when it ends. A reply from before a pager restart
    // then leaves the table and spinner to the newer request.
    std::uint64_t generation = pager_.generation();
    // The last argument makes the screen itself the cancellation key, the same key setSortOrder
    // cancels with.
    reviewsRepository()->loadConsumerReviewForVehiclePagePageSizeSortOrderWithCallbackAndCancellationKey(
        vehicle_, 0, pageSize(), sortOrder_,
        [weak, generation] {
            auto self = weak.lock();
            if (self && self->pager_.isCurrent(generation)) self->firstPageLoaded();
        },
        self<os::Object>());
}

void ZVConsumerReviewsViewController::firstPageLoaded() {
    refreshView();
    if (auto s = activityIndicator()) s->stopAnimating();
    auto reviews = vehicle_ ? vehicle_->reviews() : nullptr;
    auto total = reviews ? reviews->totalConsumerReviewCount() : std::nullopt;
    // Failure is inferred from the data, since the callback reports no error. No rows with a total
    // of 0 is a valid empty list, while no rows with an unknown total, or with a total of 12,
    // counts as failed. Without a vehicle nothing is treated as failed.
    bool failed = vehicle_ && (!reviews || reviews->consumerReviewsCount() == 0) && !(total && *total == 0);
    if (auto t = tableView()) {
        t->setHidden(failed);
        // The refreshView call above may just have attached the loading footer, so it is taken off
        // again here.
        if (failed) t->setTableFooterView(nullptr);
    }
    if (auto f = loadFailedView(); f && failed) {
        os::Weak<ZVConsumerReviewsViewController> weak = self<ZVConsumerReviewsViewController>();
        // Retrying goes back through loadFirstPage, which dismisses this message and requests page
        // 0 in the current order.
        f->showMessage(kLoadFailedText, [weak] {
            if (auto s = weak.lock()) s->loadFirstPage();
        });
    }
}

// Redraws the header and table from the vehicle's current state after the first page and after
// each further one. Without a vehicle it returns early and sends no tracking either.
void ZVConsumerReviewsViewController::refreshView() {
    if (!vehicle_) return;
    if (auto l = modelNameLabel()) l->setText(vehicle_->name());
    if (auto photo = vehicleImage()) {
        const auto& media = vehicle_->photo();
        ZCImageViewLoading::showImageInView(*ZCImageRepository::sharedInstance(),
                                            media ? media->mediumPath() : std::nullopt, photo,
                                            self<ZVConsumerReviewsViewController>());
    }
    // A vehicle with no average rating is drawn as a rating of 0.
    if (auto l = starRatingLabel()) l->setText(zvreviews::starText(vehicle_->averageRating().value_or(0)));
    auto reviews = vehicle_->reviews();
    auto total = reviews ? reviews->totalConsumerReviewCount() : std::nullopt;
    // The finite and size checks come before the cast, because converting a NaN or an out-of-range
    // floating value to long long is undefined. A total of 12 reads "(12 TOTAL)".
    if (auto l = reviewCountLabel()) {
        // Before any total the label stays empty.
        if (total && std::isfinite(*total) && std::fabs(*total) < 1e15)
            l->setText("(" + std::to_string(static_cast<long long>(*total)) + " TOTAL)");
        else
            l->setText("");
    }
    if (auto t = tableView()) {
        // The footer stays attached only while more pages are expected; passing null removes it
        // after the last one.
        t->setTableFooterView(reviews && reviews->moreComing() ? pager_.footerView() : nullptr);
        t->reloadData();
    }
    // Sent on each refresh, so a further page reports page_enter just as the first does.
    trackScreen();
}

long ZVConsumerReviewsViewController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    auto reviews = vehicle_ ? vehicle_->reviews() : nullptr;
    // Until a total is known the table has no rows, matching the empty count label in the header.
    if (!reviews || !reviews->totalConsumerReviewCount()) return 0;
    return reviews->consumerReviewsCount();
}

// Fills both the visible cells and the off-screen sizing cell, so the measured text is the text
// shown. A missing title, body or date is written as an empty string, because a reused cell would
// otherwise keep the previous row's text.
void ZVConsumerReviewsViewController::fillCell(ZVConsumerReviewTableViewCell& cell, long row) const {
    auto reviews = vehicle_ ? vehicle_->reviews() : nullptr;
    auto review = reviews ? reviews->consumerReviewWithIndex(row) : nullptr;
    if (!review) return;
    if (auto l = cell.titleLabel()) l->setText(review->userReviewTitle().value_or(""));
    if (auto l = cell.trimLabel()) l->setText(zvreviews::trimText(*review));
    if (auto l = cell.reviewLabel()) l->setText(review->userReviewBody().value_or(""));
    if (auto l = cell.reviewerNameLabel()) l->setText(zvreviews::authorText(*review));
    if (auto l = cell.reviewDateLabel()) l->setText(review->formattedDate().value_or(""));
    if (auto l = cell.starRatingLabel()) l->setText(zvreviews::starText(review->overallRating()));
    cell.setAccessibilityLabel(review->userReviewTitle().value_or("Consumer Review"));
}

os::Ref<os::TableViewCell> ZVConsumerReviewsViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                          const os::IndexPath& path) {
    auto dequeued = table.dequeueReusableCellWithIdentifier(cellIdentifier());
    auto cell = std::dynamic_pointer_cast<ZVConsumerReviewTableViewCell>(dequeued);
    // If the identifier yields another kind of cell, or none, that cell or a plain one is
    // returned, so the table never receives null.
    if (!cell) return dequeued ? dequeued : os::make<os::TableViewCell>();
    fillCell(*cell, path.row);
    // The new text can wrap to a different number of lines, so the labels must be placed again.
    cell->setNeedsLayout();
    return cell;
}

std::optional<double> ZVConsumerReviewsViewController::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                       const os::IndexPath& path) {
    // Rows are measured with one off-screen cell refilled for each row (the width the
    // disclosure mark leaves).
    double width = table.bounds().size.width;
    // Made once and kept; a later change of table width is handled by the width passed to
    // layoutForWidth, not by a new cell.
    if (!sizingCell_) sizingCell_ = ZVConsumerReviewTableViewCell::prototype(width);
    fillCell(*sizingCell_, path.row);
    // In a table 320 points wide the labels are laid out for 287, and one point is added to the
    // resulting height.
    return sizingCell_->layoutForWidth(width - 33) + 1;
}

void ZVConsumerReviewsViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    // The prototype cell's segue.
    if (auto cell = table.cellForRowAtIndexPath(path)) performSegueWithIdentifier(kDetailSegue, os::Ref<os::Object>(cell));
}

// Recovers the selected row from the sending cell and hands over the review and vehicle. If the
// destination, cell, table or row cannot be found, the destination is left as it is.
void ZVConsumerReviewsViewController::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    auto detail = std::dynamic_pointer_cast<ZVConsumerReviewDetailViewController>(segue.destinationViewController());
    auto cell = os::senderAs<os::TableViewCell>(sender);
    auto table = tableView();
    if (!detail || !cell || !table) return;
    auto path = table->indexPathForCell(cell);
    if (!path) return;
    auto reviews = vehicle_ ? vehicle_->reviews() : nullptr;
    detail->setReview(reviews ? reviews->consumerReviewWithIndex(path->row) : nullptr);
    detail->setVehicle(vehicle_);
}

void ZVConsumerReviewsViewController::scrollViewDidScroll(os::ScrollView& scrollView) {
    auto reviews = vehicle_ ? vehicle_->reviews() : nullptr;
    // The pager decides whether this scroll starts a load, and is told whether more pages are
    // expected. The use of reviews below depends on it declining when that flag is false, since
    // reviews may be null then.
    if (!pager_.beginLoadMore(scrollView, reviews && reviews->moreComing())) return;
    // Tracked before the request, while lastPageLoaded still has its old value. After page 0, both
    // the event and the request therefore say page 1.
    trackLoadMore();
    os::Weak<ZVConsumerReviewsViewController> weak = self<ZVConsumerReviewsViewController>();
    std::uint64_t generation = pager_.generation();
    reviewsRepository()->loadConsumerReviewForVehiclePagePageSizeSortOrderWithCallbackAndCancellationKey(
        vehicle_, reviews->lastPageLoaded() + 1, pageSize(), sortOrder_,
        [weak, generation] {
            auto self = weak.lock();
            // An outdated reply must not clear the loading flag, which by then belongs to the
            // restarted pager.
            if (!self || !self->pager_.isCurrent(generation)) return;
            // Lets a later scroll ask for the next page.
            self->pager_.setLoadingMore(false);
            self->refreshView();
        },
        self<os::Object>());
}

void ZVConsumerReviewsViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    ZVLoadMorePager::postSwipe(self<os::Object>());
}

void ZVConsumerReviewsViewController::sort() {
    ZVLoadMorePager::showSortSheet("Sort Consumer Reviews",
                                   std::static_pointer_cast<os::ActionSheetDelegate>(self<ZVConsumerReviewsViewController>()),
                                   kSortOptions, view());
}

void ZVConsumerReviewsViewController::actionSheetClickedButtonAtIndex(os::ActionSheet& sheet, long buttonIndex) {
    // The position in kSortOptions becomes the sort order, so that list must keep the order of the
    // sort values. The order is set before trackSort so that the event carries the new one; with
    // no option chosen, the event carries the unchanged one.
    if (auto order = ZVLoadMorePager::chosenOption(sheet, buttonIndex, kSortOptions)) setSortOrder(*order);
    trackSort();
}

void ZVConsumerReviewsViewController::setSortOrder(std::int32_t order) {
    sortOrder_ = order;
    // Before the view is loaded the order is only stored, and viewDidLoad's first request then
    // uses it.
    if (!isViewLoaded()) return;
    // No page of the earlier order may land in the cleared list.
    reviewsRepository()->cancelRequestsWithKey(self<os::Object>());
    // Restarting has to come before loadFirstPage, which captures the pager's generation for its
    // own callback.
    pager_.restart();
    if (vehicle_ && vehicle_->reviews()) vehicle_->reviews()->clearConsumerReviews();
    // The table's row count came from the old list, so it must be read again after the clearing.
    if (auto t = tableView()) t->reloadSections({0}, os::TableViewRowAnimation::Fade);
    loadFirstPage();
}

// ---- Tracking ----

std::string ZVConsumerReviewsViewController::trackingPageName() const {
    // A missing vehicle is named as publication state 0.
    return std::string(zvreviews::publicationWord(vehicle_ ? vehicle_->publicationState() : 0)) +
           "_model_mydp_consumer_reviews";
}

// The page event goes out with or without a vehicle, but the content view record needs one for its
// attributes.
void ZVConsumerReviewsViewController::trackScreen() {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(trackingPageName()), ZCTrackingName("page_enter"), ZVTrackedVehicleAdapter::wrap(vehicle_),
        nullptr, std::nullopt));
    if (!vehicle_) return;
    os::Dictionary attributes;
    auto put = [&attributes](const char* key, const std::optional<std::string>& v) {
        // Absent values are left out of the attributes instead of being sent as empty text.
        if (v) attributes.set(key, os::Value(*v));
    };
    put("Make", vehicle_->make());
    put("Model", vehicle_->model());
    put("Year", vehicle_->year());
    put("Submodel", vehicle_->submodelName());
    attributes.set("isNew", os::Value(std::string(vehicle_->publicationState() == 0 ? "yes" : "no")));
    os::kit::CrashReporter::sharedInstance()->logContentView("Consumer Review", "Research", "consumerReview_iPhone",
                                                             attributes);
}

void ZVConsumerReviewsViewController::trackLoadMore() {
    auto reviews = vehicle_ ? vehicle_->reviews() : nullptr;
    // Uses the same sum as the request in scrollViewDidScroll, so the two must change together.
    // Without reviews it gives -1 + 1, which is page 0.
    std::int64_t page = (reviews ? reviews->lastPageLoaded() : -1) + 1;
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(trackingPageName()), ZCTrackingName("paginate"), ZVTrackedVehicleAdapter::wrap(vehicle_), nullptr,
        os::Dictionary{{"page_num", os::Value(std::to_string(page))}, {"direction", os::Value(std::string("load_more"))}}));
}

// Reports whatever sortOrder_ holds at the time, so it has to run after setSortOrder.
void ZVConsumerReviewsViewController::trackSort() {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        ZCTrackingName(trackingPageName()), ZCTrackingName("sort"), ZVTrackedVehicleAdapter::wrap(vehicle_), nullptr,
        os::Dictionary{{"parent", os::Value(std::string(sortParent(sortOrder_)))}}));
}
