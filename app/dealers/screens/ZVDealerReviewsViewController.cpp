/*
 * Shows one dealer's sales reviews in a paged table under a header with the dealer's name, average
 * rating and review total. The first page and the later ones are asked of the repository, whose
 * callback carries no data: the screen reads the reviews again from the dealer object it shares
 * with the repository. Each request remembers the pager's generation, and a reply from an earlier
 * generation is ignored. Changing the sort order cancels what is outstanding, restarts the pager,
 * empties the shared list and loads page 0 again.
 */
#include "app/dealers/screens/ZVDealerReviewsViewController.h"

#include <cmath>

#include "app/core/ZCDownloadDelegate.h"
#include "app/core/ZCInjected.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/dealers/ZVDealerText.h"
#include "app/dealers/screens/ZVDealerReviewTableViewCell.h"
#include "app/dealers/screens/ZVDealerScreenSetup.h"
#include "app/reviews/ZVReviewsRepository.h"
#include "app/shell/ads/ZCAdView.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/reviews/ZVReview.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/base/NotificationCenter.h"
#include "os/text/Text.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"

namespace {

constexpr double kHeaderHeight = 96;
// The sort sheet's options, in the order of the sort values 0, 1 and 2.
const std::vector<std::string> kSortOptions{"Highest Rating", "Lowest Rating", "Most Recent"};

// The leading number of the rating text, 0 without one.
double leadingRating(const std::optional<std::string>& text) { return text ? os::Value(*text).doubleValue() : 0; }

}  // namespace

void ZVDealerReviewsViewController::registerScene() {
    zcscene::registerCodeScene<ZVDealerReviewsViewController>(
        kStoryboard, kSceneIdentifier, [](ZVDealerReviewsViewController& screen, const os::Rect&) { screen.buildView(); });
}

os::Ref<ZVReviewsRepository> ZVDealerReviewsViewController::reviewsRepository() {
    return zcinject::orShared(reviewsRepository_);
}

os::Ref<ZCTrackingService> ZVDealerReviewsViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

unsigned ZVDealerReviewsViewController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

void ZVDealerReviewsViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 504));
    root->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    double width = root->bounds().size.width, height = root->bounds().size.height;
    auto self = this->self<ZVDealerReviewsViewController>();

    auto header = zvdealers::headerStrip(width, kHeaderHeight);
    auto name = os::make<os::Label>(os::Rect(12, 8, width - 24, 22));
    name->setFont(os::Font::boldSystemFont(16));
    name->setTextColor(os::Color::fromHex(0x333333));
    name->setLineBreakMode(os::LineBreakMode::TruncateTail);
    name->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto stars = os::make<os::Label>(os::Rect(12, 32, 100, 24));
    stars->setFont(os::Font::systemFont(20));
    stars->setTextColor(os::Color::fromRGB255(255, 153, 0));
    auto count = os::make<os::Label>(os::Rect(116, 36, 110, 18));
    count->setFont(os::Font::systemFont(13));
    count->setTextColor(os::Color::fromHex(0x666666));
    // The caption ends 6 points before the sort button begins, as the two overlap in height: at
    // width 320 it ends at 238 and the button starts at 244.
    auto caption = os::make<os::Label>(os::Rect(12, 58, width - 24 - 70, 32));
    caption->setFont(os::Font::systemFont(11));
    caption->setTextColor(os::Color::fromHex(0x666666));
    caption->setNumberOfLines(2);
    caption->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    // The button belongs to the view tree this screen owns, so a strong reference in its action
    // would form a cycle and keep the screen alive.
    os::Weak<ZVDealerReviewsViewController> weak = self;
    auto sortButton = ZVLoadMorePager::sortButton(os::Rect(width - 76, 32, 64, 28), this, [weak] {
        if (auto s = weak.lock()) s->sort();
    });
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{name, stars, count, caption, sortButton}) header->addSubview(v);
    root->addSubview(header);

    // The table takes what the header leaves: with a root 504 high it starts at 96 and is 408
    // high.
    auto table = zvdealers::screenTable(os::Rect(0, kHeaderHeight, width, height - kHeaderHeight), "Sales Reviews", self, self);
    // The table stores the factory below, so the factory holds the table weakly to avoid the table
    // owning itself. The width 320 is used if the table is gone.
    os::Weak<os::TableView> weakTable = table;
    table->registerPrototypeCell(ZVDealerReviewTableViewCell::kReuseIdentifier, [weakTable]() -> os::Ref<os::TableViewCell> {
        auto t = weakTable.lock();
        return ZVDealerReviewTableViewCell::prototype(t ? t->bounds().size.width : 320);
    });
    root->addSubview(table);

    auto spinner = zvdealers::listSpinner(width, kHeaderHeight);
    root->addSubview(spinner);

    auto ad = zvdealers::addAdStrip(*root, self);

    setView(root);
    tableView_ = table;
    dealerNameLabel_ = name;
    averageRatingTextLabel_ = caption;
    starRatingLabel_ = stars;
    reviewCountLabel_ = count;
    activityIndicator_ = spinner;
    adView_ = ad;
}

void ZVDealerReviewsViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    if (auto table = tableView()) {
        table->setEstimatedRowHeight(110);
        zvdealers::insetForAdStrip(*table, adView());
    }
    // The footer has to exist before the first reply arrives, because refreshHeader installs it
    // when more reviews are coming.
    pager_.makeFooter(view()->frame().size.width);
    // Each visit starts from page 0 in the screen's order, whatever an earlier visit loaded.
    if (dealer_ && dealer_->reviews()) dealer_->reviews()->clearConsumerReviews();
    loadFirstPage();
}

void ZVDealerReviewsViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    trackScreen();
}

// Hides the table behind the spinner until page 0 arrives. Without a dealer there is nothing to
// request, so the spinner stops and the table stays hidden.
void ZVDealerReviewsViewController::loadFirstPage() {
    if (auto s = activityIndicator()) s->startAnimating();
    if (auto t = tableView()) t->setHidden(true);
    if (!dealer_) {
        if (auto s = activityIndicator()) s->stopAnimating();
        return;
    }
    os::Weak<ZVDealerReviewsViewController> weak = self<ZVDealerReviewsViewController>();
    // Read before the request goes out, so the reply can tell whether the pager was restarted in
    // between.
    std::uint64_t generation = pager_.generation();
    // The screen passes itself as the cancellation key, the same key setSortOrder uses to cancel;
    // the two must stay the same object.
    reviewsRepository()->loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(
        dealer_, 0, pageSize(), sortOrder_,
        [weak, generation] {
            auto self = weak.lock();
            if (!self || !self->pager_.isCurrent(generation)) return;
            // The table is refilled before it is unhidden below, so the shopper doesn't see the
            // old rows flash up.
            self->refreshHeader();
            if (auto s = self->activityIndicator()) s->stopAnimating();
            if (auto t = self->tableView()) t->setHidden(false);
        },
        self<os::Object>());
}

// Brings the header, the footer and the rows into line with the dealer's current data; it runs
// after each accepted page, first or later.
void ZVDealerReviewsViewController::refreshHeader() {
    if (!dealer_) return;
    if (auto l = dealerNameLabel()) l->setText(dealer_->name().value_or(""));
    double rating = leadingRating(dealer_->salesRating());
    if (auto l = starRatingLabel()) l->setText(zvdealers::starLine(rating));
    auto count = dealer_->salesReviewsCount();
    // Reviews without a usable average get the other caption: a count of 12 with no rating text
    // gives kOldRatingText, while a count of 0 or a rating of 4.5 gives "AVERAGE RATING".
    if (auto l = averageRatingTextLabel())
        l->setText(count && *count >= 1 && rating == 0 ? kOldRatingText : "AVERAGE RATING");
    if (auto l = reviewCountLabel()) {
        // Converting a NaN, an infinity or a huge double to an integer is undefined, so these
        // count as 0, as does a missing count. A count of 37.0 shows "(37 TOTAL)".
        long long n = count && std::isfinite(*count) && std::fabs(*count) < 1e15 ? static_cast<long long>(*count) : 0;
        l->setText("(" + std::to_string(n) + " TOTAL)");
    }
    if (auto t = tableView()) {
        auto reviews = dealer_->reviews();
        // An empty view replaces the pager's footer once the last page is in, so no loading row is
        // left below the reviews.
        t->setTableFooterView(reviews && reviews->moreComing() ? pager_.footerView() : os::make<os::View>(os::Rect()));
        t->reloadData();
    }
}

// The count is read straight from the shared list, so any change to that list must be followed by
// a table reload or the rows and the data disagree.
long ZVDealerReviewsViewController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    auto reviews = dealer_ ? dealer_->reviews() : nullptr;
    return reviews ? reviews->consumerReviewsCount() : 0;
}

// Serves both the visible cells and the off-screen sizing cell, so the measured text is the text
// shown. Missing fields are written as empty strings, because a reused cell still holds another
// review's text.
void ZVDealerReviewsViewController::fillCell(ZVDealerReviewTableViewCell& cell, long row) const {
    auto reviews = dealer_ ? dealer_->reviews() : nullptr;
    auto review = reviews ? reviews->consumerReviewWithIndex(row) : nullptr;
    if (!review) return;
    if (auto l = cell.titleLabel()) l->setText(review->userReviewTitle().value_or(""));
    if (auto l = cell.recommendedLabel()) l->setText(review->drrDealerRecommended() ? "Yes" : "No");
    // Trimming keeps blank lines around the text from adding to the measured row height.
    if (auto l = cell.reviewLabel()) l->setText(review->userReviewBody() ? os::text::trimmed(*review->userReviewBody()) : "");
    if (auto l = cell.reviewerNameLabel()) {
        auto author = review->author();
        l->setText(author && author->name() ? "BY " + os::text::uppercased(*author->name()) : "");
    }
    if (auto l = cell.reviewDateLabel()) l->setText(review->formattedDate().value_or(""));
    if (auto l = cell.starRatingLabel()) l->setText(zvdealers::starLine(static_cast<double>(review->overallRating())));
}

os::Ref<os::TableViewCell> ZVDealerReviewsViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                        const os::IndexPath& path) {
    auto cell = std::dynamic_pointer_cast<ZVDealerReviewTableViewCell>(table.dequeueReusableCellWithIdentifier(cellIdentifier()));
    // The table needs a cell for each row, so an unexpected type yields a plain empty one instead
    // of null.
    if (!cell) return os::make<os::TableViewCell>();
    fillCell(*cell, path.row);
    // A reused cell has frames fitted to its former review, so it must be laid out again for the
    // new text.
    cell->setNeedsLayout();
    return cell;
}

std::optional<double> ZVDealerReviewsViewController::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                     const os::IndexPath& path) {
    // Rows are measured with one off-screen cell, refilled for each row.
    if (!sizingCell_) sizingCell_ = ZVDealerReviewTableViewCell::prototype(table.bounds().size.width);
    // Filling must come before measuring, since the height follows from the labels' text.
    fillCell(*sizingCell_, path.row);
    return sizingCell_->layoutForWidth(table.bounds().size.width) + 1;
}

// Runs on each scroll movement; beginLoadMore decides whether this one starts a page. The code
// below dereferences the reviews, so it relies on a refusal when told that nothing more is coming,
// which is also what a missing list passes.
void ZVDealerReviewsViewController::scrollViewDidScroll(os::ScrollView& scrollView) {
    auto reviews = dealer_ ? dealer_->reviews() : nullptr;
    if (!pager_.beginLoadMore(scrollView, reviews && reviews->moreComing())) return;
    // Tracked before the request, while lastPageLoaded still names the previous page: with page 0
    // loaded, both the event and the request say page 1.
    trackLoadMore();
    os::Weak<ZVDealerReviewsViewController> weak = self<ZVDealerReviewsViewController>();
    std::uint64_t generation = pager_.generation();
    reviewsRepository()->loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(
        dealer_, reviews->lastPageLoaded() + 1, pageSize(), sortOrder_,
        [weak, generation] {
            auto self = weak.lock();
            // A stale reply leaves without touching the loading flag, which by then belongs to the
            // newer load.
            if (!self || !self->pager_.isCurrent(generation)) return;
            self->refreshHeader();
            // Cleared after the refresh, so scroll callbacks during the table reload still find a
            // load in progress and the next page is judged against the longer list.
            self->pager_.setLoadingMore(false);
        },
        self<os::Object>());
}

void ZVDealerReviewsViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    ZVLoadMorePager::postSwipe(self<os::Object>());
}

void ZVDealerReviewsViewController::sort() {
    ZVLoadMorePager::showSortSheet("Sort Sales Reviews",
                                   std::static_pointer_cast<os::ActionSheetDelegate>(self<ZVDealerReviewsViewController>()),
                                   kSortOptions, view());
}

void ZVDealerReviewsViewController::actionSheetClickedButtonAtIndex(os::ActionSheet& sheet, long buttonIndex) {
    // Choosing no option leaves the order as it is. The order is set before trackSort, which
    // reports the value held by the screen.
    if (auto order = ZVLoadMorePager::chosenOption(sheet, buttonIndex, kSortOptions)) setSortOrder(*order);
    trackSort();
}

// The new order is stored first because loadFirstPage reads it, and an unchanged value returns
// early to spare the loaded pages.
void ZVDealerReviewsViewController::setSortOrder(std::int32_t order) {
    if (order == sortOrder_) return;
    sortOrder_ = order;
    // A page still out for the earlier order is cancelled, so it never lands in the new list.
    ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())
        ->cancelDownloadsWithKey(self<os::Object>());
    // Must precede loadFirstPage, which captures the generation: the new request then carries the
    // new number, and any old reply still under way fails its isCurrent check.
    pager_.restart();
    if (dealer_ && dealer_->reviews()) dealer_->reviews()->clearConsumerReviews();
    // Reloaded after the list is cleared, so the table asks again and finds no rows instead of
    // keeping indexes into the old list.
    if (auto t = tableView()) t->reloadSections({0}, os::TableViewRowAnimation::Fade);
    loadFirstPage();
}

// ---- Tracking ----

void ZVDealerReviewsViewController::track(const char* type, os::Dictionary added) {
    os::Dictionary params = dealer_ ? dealer_->toTrackingParams() : os::Dictionary{};
    // The event's own entries are set after the dealer's, so they win where a key occurs in both.
    for (const auto& [k, v] : added) params.set(k, v);
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), ZCTrackingName(type), nullptr, nullptr, std::move(params)));
}

// Called each time the screen appears, so coming back to it counts as another page entry. The page
// event goes out even without a dealer; the content view needs one, and includes just the
// attributes the dealer has.
void ZVDealerReviewsViewController::trackScreen() {
    track("page_enter", {});
    if (!dealer_) return;
    os::Dictionary attributes;
    if (dealer_->make()) attributes.set("Make", os::Value(*dealer_->make()));
    if (dealer_->name()) attributes.set("Dealer", os::Value(*dealer_->name()));
    if (auto zip = dealer_->zipCode()) attributes.set("Zipcode", os::Value(*zip));
    if (auto state = dealer_->stateCode()) attributes.set("State", os::Value(*state));
    os::kit::CrashReporter::sharedInstance()->logContentView("Dealer Reviews", "Shopping", "dealerReviews_iPhone", attributes);
}

void ZVDealerReviewsViewController::trackSort() {
    // The tid is set before the event is sent, so the service already has it when the sort event
    // arrives.
    trackingService()->setTid("sort");
    track("sort", os::Dictionary{{"criteria", os::Value(ZVReviewsRepository::sortOrderToString(sortOrder_).value_or(""))}});
}

void ZVDealerReviewsViewController::trackLoadMore() {
    auto reviews = dealer_ ? dealer_->reviews() : nullptr;
    // Without a list the -1 makes the page number 0, matching the first page's number.
    std::int64_t page = (reviews ? reviews->lastPageLoaded() : -1) + 1;
    track("paginate", os::Dictionary{{"direction", os::Value(std::string("loadMore"))}, {"page_num", os::Value(page)}});
}
