/*
 * Shows the consumer reviews of one style beside a summary of yearly averages, with sorting,
 * paging and tracking. buildView creates the views and both table controllers, so it must run
 * before viewDidLoad, which hands them the style and starts the first load. A fresh load goes from
 * reloadReviews through the repository to didReloadReviews, which picks the empty label or the
 * tables. sortValue_ is the shared state: the popover changes it, and both the first page and
 * later pages are requested with it. User actions reach the page through its delegate methods,
 * which also send the tracking events.
 */
#include "app/research/owners/ZHConsumerReviewsPage.h"

#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "os/base/Log.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableViewController.h"

namespace {
// The summary table takes x 0 to 300; the review list starts at 310 and is 728 - 300 - 10 = 418
// wide. Both tables begin below the top bar and are 790 - 50 = 740 high.
constexpr double kOwnersPageWidth = 728, kOwnersPageHeight = 790, kOwnersSummaryWidth = 300, kOwnersTopBar = 50;

// The sort popover's table: one row per sort, the current one checked.
class ZHConsumerReviewSortTable : public os::TableViewController {
public:
    // Holds a SortChoice value such as "DATE", not a label; a string matching none of the choices
    // leaves all rows unchecked.
    std::string selectedValue;
    std::function<void(long)> onChoose;
    long tableViewNumberOfRowsInSection(os::TableView&, long) override {
        return static_cast<long>(ZHConsumerReviewsPage::sortChoices().size());
    }
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView&, const os::IndexPath& path) override {
        // The row is used as an index without a range check, which relies on the row count coming
        // from the same vector.
        const auto& choice = ZHConsumerReviewsPage::sortChoices()[static_cast<std::size_t>(path.row)];
        auto cell = os::make<os::TableViewCell>(os::TableViewCellStyle::Default, std::string("SortCell"));
        cell->textLabel()->setText(choice.label);
        cell->setAccessibilityLabel(choice.label);
        cell->setAccessoryType(selectedValue == choice.value ? os::TableViewCellAccessoryType::Checkmark
                                                             : os::TableViewCellAccessoryType::None);
        return cell;
    }
    void tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) override {
        if (onChoose) onChoose(path.row);
    }
    std::string className() const override { return "ZHConsumerReviewSortTable"; }
};
}  // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. A row number is an index into it, both in the popover table and in chooseSortRow,
// so reordering the entries changes both together.
const std::vector<ZHConsumerReviewsPage::SortChoice>& ZHConsumerReviewsPage::sortChoices() {
    static const std::vector<SortChoice> choices = {{"Date", "DATE", "date-desc"},
                                                    {"Highest Rating", "HIGHEST_RATING", "rating-desc"},
                                                    {"Lowest Rating", "LOWEST_RATING", "rating-asc"}};
    return choices;
}

// The popover is reference counted and can outlive the page, so its delegate is cleared before the
// page goes away.
ZHConsumerReviewsPage::~ZHConsumerReviewsPage() {
    if (sortPopoverController_) sortPopoverController_->setDelegate(nullptr);
}

void ZHConsumerReviewsPage::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    // The sort and both styles are set before the load, because without a style reloadReviews
    // refreshes the tables at once, within this call.
    sortValue_ = "DATE";
    reviewTableController_->setStyle(style());
    reviewSummaryTableController_->setStyle(style());
    reloadReviews();
}

void ZHConsumerReviewsPage::viewDidAppear(bool animated) {
    ZHStylePageController::viewDidAppear(animated);
    reviewTableController_->relayout();
    os::log(os::LogLevel::Info, "IN VIEWDIDAPPEAR - ZHConsumerReviewsPage");
    trackScreen();
}

void ZHConsumerReviewsPage::didRotateFromInterfaceOrientation(os::InterfaceOrientation from) {
    ZHStylePageController::didRotateFromInterfaceOrientation(from);
    reviewTableController_->didRotate();
}

void ZHConsumerReviewsPage::reloadReviews() {
    // With no style there is nothing to request, so the page goes straight to its empty state.
    auto s = style();
    if (!s) {
        didReloadReviews();
        return;
    }
    auto self = this->self<ZHConsumerReviewsPage>();
    // Asks for page 0, which starts the list again under the current sort. The callback holds a
    // strong reference, so the page stays alive as long as the callback does. It ignores its error
    // argument: success and failure both end in didReloadReviews, which judges by what the style
    // holds then.
    ZHFinderRepository::sharedInstance()->loadCrrForSortByPageSizeKeyCallback(
        s, sortValue_, 0, kPageSize, self, [self](os::Ref<ZHStyle>, std::optional<os::Error>) { self->didReloadReviews(); });
}

void ZHConsumerReviewsPage::didReloadReviews() {
    auto s = style();
    // True only when the style, its consumer reviews and at least one of the reviews' own checks
    // agree; a missing link in the chain counts as no reviews. The label and the reviews view get
    // opposite states, and the heading and sort button vanish with the latter because they are its
    // subviews.
    bool has = s && s->consumerReviews() && s->consumerReviews()->hasReviews();
    if (auto l = noReviewLabel()) l->setHidden(has);
    if (auto v = reviewsView()) v->setHidden(!has);
    reviewTableController_->refresh();
    reviewSummaryTableController_->reload();
}

void ZHConsumerReviewsPage::didSelectLoadMore() {
    os::Dictionary params;
    params.set("direction", os::Value("load_more"));
    trackWithEventTypeParamsPageLoad("paginate", params, true);
    auto s = style();
    // Without a style no request is made, but the table is still laid out again.
    if (!s) {
        reviewTableController_->relayout();
        return;
    }
    // Falls back to page 0 when the style holds no consumer reviews yet.
    int page = s->consumerReviews() ? s->consumerReviews()->nextPage() : 0;
    auto self = this->self<ZHConsumerReviewsPage>();
    // Uses the same sort and page size as the first load, so the added page continues the same
    // ordering. Only the review table is laid out again; the summary and the empty label are left
    // alone.
    ZHFinderRepository::sharedInstance()->loadCrrForSortByPageSizeKeyCallback(
        s, sortValue_, page, kPageSize, self,
        [self](os::Ref<ZHStyle>, std::optional<os::Error>) { self->reviewTableController_->relayout(); });
}

void ZHConsumerReviewsPage::trackLinkClick(bool expand) {
    os::Dictionary params;
    params.set("link_action", os::Value(expand ? "expand" : "collapse"));
    params.set("link_type", os::Value("display_toggle"));
    params.set("parent", os::Value("1"));
    params.set("name", os::Value("full_review"));
    // Expanding also counts as a page load, collapsing does not.
    trackWithEventTypeParamsPageLoad("link_click", params, expand);
}

void ZHConsumerReviewsPage::didExpandCell() { trackLinkClick(true); }
void ZHConsumerReviewsPage::didCollapseCell() { trackLinkClick(false); }

void ZHConsumerReviewsPage::didSelectYear(const os::Ref<ZHAverageConsumerReview>& average) {
    // The load takes no year argument; the selected average is used in this method for the
    // tracking parameters only.
    reloadReviews();
    setSwiped(false);
    // Stays empty when there is no average or it has no year, so the event then carries no
    // parameters at all instead of an empty dictionary.
    std::optional<os::Dictionary> params;
    if (average && average->year()) {
        params = os::Dictionary{};
        params->set("year", os::Value(static_cast<std::int64_t>(*average->year())));
    }
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), ZCTrackingName("page_enter"), style() ? style()->trackedStyle() : nullptr,
        nullptr, params));
}

void ZHConsumerReviewsPage::trackWithEventTypeParamsPageLoad(const std::string& type, std::optional<os::Dictionary> params,
                                                           bool pageLoad) {
    setSwiped(false);
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), ZCTrackingName(type), style() ? style()->trackedStyle() : nullptr, nullptr,
        std::move(params)));
    // The event goes out first, then the screen is tracked, subject to the check at the top of
    // trackScreen.
    if (pageLoad) trackScreen();
}

std::string ZHConsumerReviewsPage::pageNameForTracking() const {
    // A publication state other than 0 gives "used_model_mydp_consumer_reviews"; state 0 and a
    // missing style both give the "new" name.
    return std::string(style() && style()->publicationState() != 0 ? "used" : "new") + "_model_mydp_consumer_reviews";
}

void ZHConsumerReviewsPage::trackScreen() {
    // Both viewDidAppear and the page-load events come here, so this check keeps an already
    // tracked page from being logged again.
    if (isPageTracked()) return;
    os::log(os::LogLevel::Info, "IN TRACKSCREEN - ZHConsumerReviewsPage");
    ZHStylePageController::trackScreen();
    logStyleContentView("Consumer Review", "editorialPage_iPad");
}

void ZHConsumerReviewsPage::chooseSortRow(long row) {
    const auto& choices = sortChoices();
    // With three choices, rows 0 to 2 pass, while -1 and 3 are ignored without a reload or an
    // event.
    if (row < 0 || row >= static_cast<long>(choices.size())) return;
    // Must be set before reloadReviews, which reads it for the request. Row 1, for example,
    // requests "HIGHEST_RATING" and is then tracked as "rating-desc".
    sortValue_ = choices[static_cast<std::size_t>(row)].value;
    reloadReviews();
    os::Dictionary params;
    params.set("criteria", os::Value(choices[static_cast<std::size_t>(row)].criteria));
    trackWithEventTypeParamsPageLoad("sort", params, true);
    // The local copy keeps the popover alive during the dismissal, even if the member is cleared
    // meanwhile by the delegate callback.
    if (auto popover = sortPopoverController_) {
        popover->dismissPopoverAnimated(true);
        sortPopoverController_ = nullptr;
    }
}

void ZHConsumerReviewsPage::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    ZHStylePageController::prepareForSegue(segue, sender);
    if (segue.identifier() != kSortSegue) return;
    // Kept so that chooseSortRow can dismiss the popover and the destructor can detach from it.
    sortPopoverController_ = segue.popoverController();
    if (sortPopoverController_) sortPopoverController_->setDelegate(self<ZHConsumerReviewsPage>());
    if (auto table = std::dynamic_pointer_cast<ZHConsumerReviewSortTable>(segue.destinationViewController())) {
        table->selectedValue = sortValue_;
        // A weak reference keeps the table's callback from prolonging the page's life; a choice
        // made after the page is gone does nothing.
        os::Weak<ZHConsumerReviewsPage> weak = self<ZHConsumerReviewsPage>();
        table->onChoose = [weak](long row) {
            if (auto page = weak.lock()) page->chooseSortRow(row);
        };
    }
}

void ZHConsumerReviewsPage::buildView() {
    auto root = makeRootView(os::Rect(0, 0, kOwnersPageWidth, kOwnersPageHeight));
    root->setBackgroundColor(os::Color::white());
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    auto noReview = os::make<os::Label>(os::Rect(20, kOwnersTopBar + 20, kOwnersPageWidth - 40, 30));
    noReview->setText("There are no consumer reviews for this vehicle.");
    noReview->setFont(os::Font::systemFont(17));
    noReview->setTextAlignment(os::TextAlignment::Center);
    noReview->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    // This label and the reviews view both start hidden, so neither shows until didReloadReviews
    // has decided between them.
    noReview->setHidden(true);
    root->addSubview(noReview);
    auto container = os::make<os::View>(os::Rect(0, 0, kOwnersPageWidth, kOwnersPageHeight));
    container->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    root->addSubview(container);
    auto reviews = os::make<os::View>(container->bounds());
    reviews->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    reviews->setHidden(true);
    container->addSubview(reviews);
    auto heading = os::make<os::Label>(os::Rect(20, 12, 400, 26));
    heading->setText("Consumer Reviews");
    heading->setFont(os::Font::boldSystemFont(18));
    reviews->addSubview(heading);
    auto sort = os::Button::buttonWithType(os::ButtonType::RoundedRect);
    sort->setFrame(os::Rect(kOwnersPageWidth - 140, 10, 120, 30));
    sort->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    sort->setTitleForState("Sort Reviews", os::ControlStateNormal);
    sort->setAccessibilityLabel("Sort Reviews");
    // The button belongs to the page's own view tree, so a strong capture here would make page and
    // button keep each other alive.
    os::Weak<ZHConsumerReviewsPage> weak = self<ZHConsumerReviewsPage>();
    sort->addTarget(this, [weak](const os::Ref<os::Control>& sender, const os::Event*) {
        if (auto page = weak.lock()) page->performSegueWithIdentifier(kSortSegue, sender);
    }, os::ControlEventTouchUpInside);
    reviews->addSubview(sort);
    double tableHeight = kOwnersPageHeight - kOwnersTopBar;
    auto summary = os::make<os::TableView>(os::Rect(0, kOwnersTopBar, kOwnersSummaryWidth, tableHeight));
    summary->setAutoresizingMask(os::AutoresizingFlexibleHeight);
    summary->setAccessibilityLabel("Average Ratings");
    reviews->addSubview(summary);
    // The arrow spans x 300 to 306, inside the 10 point gap between the summary and the list. It
    // is handed to the summary controller below.
    auto arrow = os::make<os::ImageView>(os::Rect(kOwnersSummaryWidth, 0, 6, 24));
    arrow->setBackgroundColor(os::Color::fromHex(0x1F4E8C));
    arrow->setHidden(true);
    reviews->addSubview(arrow);
    auto list = os::make<os::TableView>(
        os::Rect(kOwnersSummaryWidth + 10, kOwnersTopBar, kOwnersPageWidth - kOwnersSummaryWidth - 10, tableHeight));
    list->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    list->setAccessibilityLabel("Consumer Reviews");
    reviews->addSubview(list);

    // Other methods use both controllers without a null check, so they must be created here,
    // before the view is used.
    reviewTableController_ = os::make<ZHConsumerReviewTableController>();
    reviewTableController_->setTable(list);
    reviewTableController_->setDelegate(self<ZHConsumerReviewsPage>());
    reviewSummaryTableController_ = os::make<ZHConsumerReviewSummaryTableController>();
    reviewSummaryTableController_->setTable(summary);
    reviewSummaryTableController_->setSelectionArrow(arrow);
    reviewSummaryTableController_->setDelegate(self<ZHConsumerReviewsPage>());
    sortButton_ = sort;
    noReviewLabel_ = noReview;
    reviewsContainer_ = container;
    reviewsView_ = reviews;
    setFadedScrollViews({list});
    setTitle(kIdentifier);
    setView(root);
}

void ZHConsumerReviewsPage::registerScene(const std::string& storyboard) {
    os::SceneDefinition scene;
    scene.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHConsumerReviewsPage>(); };
    // The cast is unchecked and relies on the controller factory above making this very class.
    scene.view = [](os::ViewController& c) { static_cast<ZHConsumerReviewsPage&>(c).buildView(); };
    os::SegueTemplate sortSegue;
    sortSegue.identifier = kSortSegue;
    sortSegue.kind = os::SegueKind::Popover;
    sortSegue.makeDestination = []() -> os::Ref<os::ViewController> { return os::make<ZHConsumerReviewSortTable>(); };
    sortSegue.popoverContentSize = {240, 132};
    // Repeats the sort button's frame from buildView, x = 728 - 140 = 588, so the two must be
    // changed together.
    sortSegue.anchorRect = os::Rect(kOwnersPageWidth - 140, 10, 120, 30);
    scene.segues.push_back(std::move(sortSegue));
    os::Storyboard::registerScene(storyboard, kIdentifier, std::move(scene));
}
