/*
 * Drives a dealer page with one table shared by three segments: sales reviews, new listings and
 * used listings. buildView makes the views and list controllers, viewDidLoad fills them from the
 * dealer, and each segment or sort change goes through updateContent, which blanks the table and
 * asks a repository for the first page. Replies are read back from the dealer object, handed to
 * the list controller they belong to, and shown only if that controller's segment is still
 * selected. The page stays the table's delegate throughout, while the data source is swapped per
 * segment. It is also data source and delegate of the sort menu, so the table callbacks first tell
 * the two tables apart. Tracking methods read the selected segment when they are called, so they
 * describe what is on screen at that moment.
 */
#include "app/dealers/tablet/ZHDealerDetailController_old.h"

#include <algorithm>

#include "app/widgets/bars/ZCSortByBar.h"
#include "app/core/ZCDownloadQueue.h"
#include "app/core/ZCNibUtil.h"
#include "app/core/ZCTextUtil.h"
#include "app/dealers/ZVDealerText.h"
#include "app/finder/map/ZVVehicleInventoryTableController_old.h"
#include "app/listings/ZVListingTrackedInventory.h"
#include "app/finder/model/ZHStyle.h"
#include "app/reviews/ZVReviewsRepository.h"
#include "app/reviews/views/ZVDealerSalesReviewTableController.h"
#include "app/reviews/views/ZVRatingView.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/reviews/ZVReview.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/tables/ZCSortMenu.h"
#include "app/widgets/views/ZCCamoflageView.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/base/NotificationCenter.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Path.h"
#include "os/gfx/TextLayout.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Application.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Layer.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/PopoverController.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewController.h"
#include "os/ui/Window.h"

namespace {

// Starting heights of the two strips under the dealer block. resizeHeader moves the strips but
// takes their heights from their frames, so these values hold for the life of the page.
constexpr double kSummaryHeight = 40;
constexpr double kSelectorBarHeight = 44;
constexpr const char* kNoReviewsText = "No Sales Reviews yet";
constexpr const char* kOldReviewsText = "These reviews are over 2 years old and not used to calculate dealer's rating.";
constexpr const char* kNotPremierText = "Inventory only available for Premier Dealers";

os::Value textValue(std::string text) { return os::Value(std::move(text)); }

// A missing list and a list without a stated total both count as 0, so callers need no null check
// of their own.
long long totalOf(const os::Ref<ZVVehicleInventoryList>& list) {
    return list && list->totalInventoryCount ? *list->totalInventoryCount : 0;
}

// A footer only after a page has arrived and while pages are left (a failed first page leaves
// lastPageLoaded below 1 and asks for nothing).
bool moreListingsComing(const os::Ref<ZVVehicleInventoryList>& list) {
    // Listing pages count from 1, so a value below 1 means that no page has arrived.
    if (!list || list->lastPageLoaded < 1) return false;
    // The product is taken in 64 bits. With a page size of 25, say, and 60 listings, page 2 gives
    // 50 < 60 and more are coming, while page 3 gives 75 and the list is complete.
    return static_cast<long long>(list->lastPageLoaded) * ZHDealerDetailController_old::kListingPageSize < totalOf(list);
}

}  // namespace

void ZHDealerDetailController_old::registerScene(const std::string& storyboard) {
    // Registered along with the scene because viewDidLoad looks the dealer block's nib up by name
    // and leaves the block out when it finds none.
    ZVDealerDetailHeaderView_iPad::registerNib();
    // 88 points is two menu rows at the 44 points tableViewHeightForRowAtIndexPath returns for the
    // menu. prepareForSegue sets the same size on the popover, so change both together.
    auto sortSegue = zcsortmenu::popoverSegue(kSortSegue, os::Size{231, 88});
    zcscene::registerCodeScene<ZHDealerDetailController_old>(
        storyboard, kSceneIdentifier, [](ZHDealerDetailController_old& screen, const os::Rect&) { screen.buildView(); },
        {sortSegue});
}

ZHDealerDetailController_old::ZHDealerDetailController_old() {}

ZHDealerDetailController_old::~ZHDealerDetailController_old() {
    // The observer is added in viewDidLoad, so a page whose view was never loaded has nothing to
    // remove.
    if (observing_) os::NotificationCenter::defaultCenter()->removeObserver(this);
}

// Before buildView has run there is no selector and the answer is 0, the reviews segment.
long ZHDealerDetailController_old::selectedSegment() const {
    return selector_ ? selector_->selectedSegmentIndex() : 0;
}

// ---- Scene ----

void ZHDealerDetailController_old::buildView() {
    // The frame is only a starting size. The subviews are laid out from W and H and then follow
    // the root through their autoresizing masks and resizeHeader.
    auto root = makeRootView(os::Rect(0, 0, 728, 704));
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    double W = root->bounds().size.width, H = root->bounds().size.height;
    auto me = self<ZHDealerDetailController_old>();
    os::Weak<ZHDealerDetailController_old> weak = me;
    // Wraps a member function as a control handler. The handler holds the page weakly, so a button
    // inside the page's own view does not keep the page alive, and a tap after the page is gone
    // does nothing.
    auto tap = [weak](void (ZHDealerDetailController_old::*action)()) {
        return [weak, action](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) ((*s).*action)();
        };
    };

    // The page's background is the page behind it.
    auto camouflage = os::make<ZCCamoflageView>(root->bounds());
    camouflage->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    root->addSubview(camouflage);

    // The 200 point height, like the table's top edge below, is provisional: resizeHeader computes
    // both from the dealer block and the strips.
    auto header = os::make<os::View>(os::Rect(0, 0, W, 200));
    header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    header->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    auto selectorBar = os::make<os::View>(os::Rect(0, 0, W, kSelectorBarHeight));
    selectorBar->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    selectorBar->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    auto selector = os::make<os::SegmentedControl>(std::vector<std::string>{"Sales Reviews", "New Listings", "Used Listings"});
    selector->setFrame(os::Rect(20, 8, 420, 28));
    selector->addTarget(this, tap(&ZHDealerDetailController_old::switchDetailView), os::ControlEventValueChanged);
    selectorBar->addSubview(selector);
    header->addSubview(selectorBar);

    auto summary = os::make<os::View>(os::Rect(0, kSelectorBarHeight, W, kSummaryHeight));
    summary->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    summary->setBackgroundColor(os::Color::white());
    auto asterisk = os::make<os::ImageView>(os::Rect(14, 14, 8, 8));
    asterisk->setImage(os::ImageRegistry::imageNamed("asterisk.png"));
    asterisk->setHidden(true);
    // At W = 728 the label runs from 24 to 516, just short of the sort label at 522. Zero lines
    // means no limit, so a long message wraps, and resizeHeader measures the wrapped height.
    auto count = os::make<os::Label>(os::Rect(24, 8, W - 236, 24));
    count->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    count->setFont(os::Font::boldSystemFont(13));
    count->setTextColor(os::Color::fromHex(0x333333));
    count->setNumberOfLines(0);
    count->setAccessibilityLabel("Review Count");
    // "Sort by:" and the sort in force, which the longest row ("Highest Rating") fits.
    auto [sortLabel, sortButton] = ZCSortByControls::make(
        os::Rect(W - 206, 8, 64, 24), os::Color::fromHex(0x777777), os::Rect(W - 138, 6, 128, 28), "Most Recent", this,
        [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->performSegueWithIdentifier(kSortSegue);
        });
    sortLabel->setTextAlignment(os::TextAlignment::Right);
    sortButton->setContentHorizontalAlignment(os::ContentHorizontalAlignment::Left);
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{asterisk, count, sortLabel, sortButton}) summary->addSubview(v);
    // Hidden until a reply gives it something to say;
    // displayReviewCountMessageHideAsteriskAndHideSort brings it up.
    summary->setHidden(true);
    header->addSubview(summary);
    root->addSubview(header);

    auto table = os::make<os::TableView>(os::Rect(0, 200, W, H - 200));
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    table->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    root->addSubview(table);

    // Empty states, over the table's top.
    auto emptyState = [&](const std::string& text, const std::string& label) {
        // The top edge of 0 is replaced in resizeHeader, which moves these views to the table's
        // top. They start hidden, and the reply handlers decide which one shows.
        auto view = os::make<os::Label>(os::Rect(20, 0, W - 40, 60));
        view->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        view->setTextAlignment(os::TextAlignment::Center);
        view->setNumberOfLines(2);
        view->setFont(os::Font::systemFont(16));
        view->setTextColor(os::Color::fromHex(0x666666));
        view->setBackgroundColor(os::Color::white());
        view->setText(text);
        view->setAccessibilityLabel(label);
        view->setHidden(true);
        root->addSubview(view);
        return view;
    };
    // Order matters: later subviews are drawn in front, and all three end up at the same place.
    // When this view and one of the two below are shown together, the one with the specific text
    // is on top.
    auto notAvailable = emptyState("", "Not Available");
    auto noReviews = emptyState("This dealer has no sales reviews yet.", "No Reviews Found");
    auto noListings = emptyState("This dealer has no matching listings.", "No Listings Found");

    // The footer is not added to the root. It becomes the table's footer view only while more
    // pages are left.
    auto loadMore = ZCLoadMoreFooter::make(W, this, tap(&ZHDealerDetailController_old::loadMore));
    auto footer = loadMore.view;
    auto more = loadMore.button;
    auto moreIndicator = loadMore.indicator;

    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    spinner->setHidesWhenStopped(true);
    spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    spinner->setCenter(os::Point{W / 2, 260});
    root->addSubview(spinner);

    auto back = os::make<os::Button>(os::Rect(W - 90, 10, 80, 30));
    back->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    back->setTitleForState(std::string("Done"), os::ControlStateNormal);
    back->setTitleColorForState(os::Color::fromRGB255(255, 102, 51), os::ControlStateNormal);
    back->titleLabel()->setFont(os::Font::boldSystemFont(16));
    back->setAccessibilityLabel("Done");
    back->addTarget(this, tap(&ZHDealerDetailController_old::goBack), os::ControlEventTouchUpInside);
    root->addSubview(back);

    // Scene objects: one controller per list, this page their inventory delegate.
    auto inventoryDelegate = std::shared_ptr<ZVVehicleInventoryDelegate>(me, static_cast<ZVVehicleInventoryDelegate*>(this));
    auto newListings = os::make<ZVVehicleInventoryTableController_iPad_old>();
    auto usedListings = os::make<ZVVehicleInventoryTableController_iPad_old>();
    // Both controllers are given the same table, but neither becomes its data source here.
    // setContentDataSource does that once a reply for their segment is in.
    for (const auto& c : {newListings, usedListings}) {
        c->awakeFromNib();
        c->setInventoryDelegate(inventoryDelegate);
        c->setTable(table);
    }
    auto reviews = os::make<ZVDealerSalesReviewTableController>();

    // The aliasing pointer shares ownership with the page while pointing at its delegate base. The
    // page keeps this role for all segments and passes the calls on to the list controller in
    // view.
    table->setDelegate(std::shared_ptr<os::TableViewDelegate>(me, static_cast<os::TableViewDelegate*>(this)));
    setView(root);
    // The members are set only now, from locals. Methods that may run earlier test them for null,
    // as selectedSegment and resizeHeader do.
    camouflageView_ = camouflage;
    tableHeaderView_ = header;
    selector_ = selector;
    summaryView_ = summary;
    asterisk_ = asterisk;
    numberOfReviews_ = count;
    sortByLabel_ = sortLabel;
    sortBy_ = sortButton;
    table_ = table;
    notAvailableView_ = notAvailable;
    noReviewFound_ = noReviews;
    noListingFound_ = noListings;
    loadMoreView_ = footer;
    loadMore_ = more;
    loadMoreActivityIndicator_ = moreIndicator;
    activityIndicator_ = spinner;
    back_ = back;
    vehicleInventoryController_ = newListings;
    usedInventoryController_ = usedListings;
    dealerSalesReviewsController_ = reviews;
}

// ---- Life cycle ----

void ZHDealerDetailController_old::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    os::Weak<ZHDealerDetailController_old> weak = self<ZHDealerDetailController_old>();
    // A listings update only redraws the rows from the data already held; nothing is requested.
    // The weak capture and the destructor's removal both cover a page that has gone.
    os::NotificationCenter::defaultCenter()->addObserver(
        this,
        [weak](const os::Notification&) {
            if (auto s = weak.lock(); s && s->table_) s->table_->reloadData();
        },
        ZVVehicleInventoryTableController_old::kUpdateNotification);
    observing_ = true;
    // Holds switchDetailView back until the segments, sort captions and sort orders below are in
    // place. Without it a segment change during setup could start a load with unset values.
    ready_ = false;

    // The background view copies what lies behind the page, which is the view of the parent page's
    // own parent. Without one the target stays unset and viewWillAppear hides the background.
    if (auto parent = std::dynamic_pointer_cast<os::ViewController>(parentController()))
        if (auto grand = parent->parentViewController()) camouflageView_->setTarget(grand->view());

    // The page is the nib's owner, so loading it can fill dealerHeaderView_. That is why the
    // member is tested after this line and not before.
    if (auto nib = os::Nib::nibWithName(ZCNibUtil::platformNibName(ZVDealerDetailHeaderView::kNibName))) nib->instantiateWithOwner(self<os::Object>());
    if (dealerHeaderView_) {
        dealerHeaderView_->setHidesDistance(hideDealerDistance_);
        dealerHeaderView_->initWithDealer(dealer_);
        tableHeaderView_->addSubview(dealerHeaderView_);
    }

    selector_->setAccessibilityLabel("Dealer Detail View Picker");
    table_->setAccessibilityLabel("Listings and Reviews Table");
    setTitle("Dealerships");

    // Gives the controllers whatever the dealer already holds. The table does not show it yet,
    // since no data source is set until a reply arrives.
    if (dealer_) {
        dealerSalesReviewsController_->setReviews(dealer_->reviews());
        vehicleInventoryController_->setInventoryList(dealer_->inventory());
        usedInventoryController_->setInventoryList(dealer_->usedInventory());
    }

    // One 5 point view serves as the header of every section. It matches the 5.0 returned by
    // tableViewHeightForHeaderInSection.
    sectionHeaderView_ = os::make<os::View>(os::Rect(0, 0, table_->bounds().size.width, 5));
    // The position of a caption is its menu row. For listings the sort code is the row plus 2, for
    // reviews it is the row itself, so reordering either list changes what a tap asks for.
    listingSorts_ = {"Lowest Price", "Highest Price"};
    reviewSorts_ = {"Highest Rating", "Lowest Rating", "Most Recent"};

    // Coming from saved inventory, only reviews and one listings segment remain. Index 1 keeps its
    // meaning, so "Listings" uses the dealer's inventory() list and type 0, and the used list is
    // not reachable from the selector.
    if (fromSavedInventory_) {
        if (selector_->numberOfSegments() > 2) selector_->removeSegmentAtIndex(2, false);
        selector_->setTitleForSegmentAtIndex("Listings", 1);
    }
    selector_->setSelectedSegmentIndex(0);
    reviewSortOrder_ = kReviewSortAtStart;
    listingSortOrder_ = kListingSortAtStart;
    // Has to precede the switchDetailViewAndTrack call at the end, which would otherwise return
    // without loading anything.
    ready_ = true;

    if (auto parent = parentController(); parent && dealer_) parent->showDealerOnMapCallout(dealer_, true);
    resizeHeader();
    switchDetailViewAndTrack(true);
}

// Lays the header out again because statusBarOverlap gives 0 until the view is in a window, so the
// pass made in viewDidLoad can be too high on the screen.
void ZHDealerDetailController_old::viewWillAppear(bool animated) {
    ZHStylePageController::viewWillAppear(animated);
    // Without a page behind it the background has nothing to show.
    camouflageView_->setHidden(!camouflageView_->target());
    resizeHeader();
    trackScreen();
}

void ZHDealerDetailController_old::viewWillDisappear(bool animated) {
    ZHStylePageController::viewWillDisappear(animated);
    // The page itself is the key it passes to its repository loads, so this cancels by owner and
    // leaves other pages' requests alone.
    ZCDownloadQueue::cancelAllWithKeyShared(self<os::Object>());
}

void ZHDealerDetailController_old::didRotateFromInterfaceOrientation(os::InterfaceOrientation from) {
    ZHStylePageController::didRotateFromInterfaceOrientation(from);
    resizeHeader();
    // Row heights depend on the table's width, which rotation changes. The cache must be emptied
    // before reloadData or the old heights would be used again.
    dealerSalesReviewsController_->clearCellSizeCache();
    table_->reloadData();
}

// ---- Segments and content ----

void ZHDealerDetailController_old::switchDetailViewAndTrack(bool) { switchDetailView(); }

void ZHDealerDetailController_old::updateSortTitle() {
    if (!sortBy_) return;
    bool reviews = selectedSegment() == 0;
    // Listing codes 2 and 3 are the menu's rows; 4 and 5, the same price orders with the nearest
    // first among equal prices (the order at start).
    long code = static_cast<long>(listingSortOrder_);
    // Code 3 gives row 1, "Highest Price"; code 4 gives row 0, "Lowest Price". A review order is
    // already a row, so 2 gives "Most Recent".
    long row = reviews ? reviewSortOrder_ : (code >= 4 ? code - 4 : code - 2);
    const auto& captions = reviews ? reviewSorts_ : listingSorts_;
    // A row outside the captions leaves the button's title as it was. This also covers calls made
    // before viewDidLoad has filled the captions.
    if (row >= 0 && row < static_cast<long>(captions.size()))
        sortBy_->setTitleForState(captions[static_cast<std::size_t>(row)], os::ControlStateNormal);
}

void ZHDealerDetailController_old::switchDetailView() {
    // Taps on the selector arrive here too, so the guard applies to the user as well as to the
    // setup code.
    if (!ready_) return;
    noReviewFound_->setHidden(true);
    noListingFound_->setHidden(true);
    updateContent();
}

// Any segment other than 1 gives the used controller, segment 0 included. Callers must therefore
// rule out the reviews segment themselves before they compare or use the result.
os::Ref<ZVVehicleInventoryTableController_iPad_old> ZHDealerDetailController_old::listingControllerForSegment(long segment) const {
    return segment == 1 ? vehicleInventoryController_ : usedInventoryController_;
}

// Follows the same rule as listingControllerForSegment, so a list and its controller always match
// for a given segment. Null without a dealer.
os::Ref<ZVVehicleInventoryList> ZHDealerDetailController_old::listingListForSegment(long segment) const {
    if (!dealer_) return nullptr;
    return segment == 1 ? dealer_->inventory() : dealer_->usedInventory();
}

// Narrows the listings to the vehicle the page was opened for. Without a vehicle the dictionary is
// empty and the request carries no such limit.
os::Dictionary ZHDealerDetailController_old::listingQueryParameters() const {
    os::Dictionary params;
    if (!vehicle_) return params;
    // Leaves a key out entirely when its value is absent, instead of sending an empty one.
    auto put = [&](const char* key, const std::optional<std::string>& value) {
        if (value) params.set(key, textValue(*value));
    };
    // With a submodel name, make and submodel are enough and the model is not sent. Otherwise
    // make, model and the plain submodel go out, as far as they are present.
    if (vehicle_->submodelName()) {
        put("make", vehicle_->make());
        put("submodel", vehicle_->submodelName());
    } else {
        put("make", vehicle_->make());
        put("model", vehicle_->model());
        put("submodel", vehicle_->submodel());
    }
    return params;
}

// Swaps the rows' source and scrolls to the top, since the old offset belonged to another list. It
// does not reload; each caller does so after setting the footer. An object that is no data source
// changes nothing.
void ZHDealerDetailController_old::setContentDataSource(const os::Ref<os::Object>& controller) {
    auto source = std::dynamic_pointer_cast<os::TableViewDataSource>(controller);
    if (!source) return;
    table_->setDataSource(source);
    table_->setContentOffset(os::Point{0, 0});
}

// The single way to load a first page, used by segment changes and by both sorts. It ends with a
// request under way, or with the spinner stopped when there is nothing to ask for.
void ZHDealerDetailController_old::updateContent() {
    updateSortTitle();
    if (!table_) return;
    noReviewFound_->setHidden(true);
    noListingFound_->setHidden(true);
    table_->setTableFooterView(nullptr);
    table_->setSeparatorStyle(os::TableViewCellSeparatorStyle::SingleLine);
    // Removing the source and reloading empties the table at once, so the old segment's rows do
    // not stay under the new title while the request runs.
    table_->setDataSource(nullptr);
    table_->reloadData();
    activityIndicator_->setHidden(false);
    activityIndicator_->startAnimating();
    if (!dealer_) {
        activityIndicator_->stopAnimating();
        return;
    }
    os::Weak<ZHDealerDetailController_old> weak = self<ZHDealerDetailController_old>();
    long segment = selectedSegment();
    if (segment == 0) {
        // Review pages count from 0, listing pages from 1. The callback brings no data:
        // didLoadReviews reads the reviews from the dealer.
        ZVReviewsRepository::sharedInstance()->loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(
            dealer_, 0, kReviewPageSize, reviewSortOrder_,
            [weak] {
                if (auto s = weak.lock()) s->didLoadReviews();
            },
            self<os::Object>());
        return;
    }
    // Listings of other dealers are not requested at all. The summary strip gives the reason and
    // the table stays empty.
    if (!dealer_->premierDealer()) {
        displayReviewCountMessageHideAsteriskAndHideSort(kNotPremierText, true, true);
        activityIndicator_->stopAnimating();
        return;
    }
    // The reply goes to the list and the controller of the segment it was asked for.
    std::int32_t type = segment == 1 ? 0 : 1;
    // Chosen now and captured by the callback below together with the dealer and type. If the user
    // switches from new to used before the reply, it still fills the new list's controller.
    auto controller = listingControllerForSegment(segment);
    auto dealer = dealer_;
    ZVInventoryRepository::sharedInstance()
        ->loadInventoryForDealerWithInventoryTypeParamsFiltersPageNumberPageSizeSortByCallbackAndCancellationKey(
            dealer_, type, listingQueryParameters(), os::Dictionary{}, 1, kListingPageSize, listingSortOrder_,
            [weak, dealer, type, controller](bool success) {
                auto s = weak.lock();
                if (!s) return;
                auto list = type == 0 ? dealer->inventory() : dealer->usedInventory();
                s->didLoadListingsForInventoryController(list, controller, success);
            },
            self<os::Object>());
}

// Handles the first page of reviews. The controller gets the data even when another segment is in
// view, but everything after the segment check touches the shared table and is skipped then.
void ZHDealerDetailController_old::didLoadReviews() {
    if (!dealer_ || !table_) return;
    auto reviews = dealer_->reviews();
    dealerSalesReviewsController_->setReviews(reviews);
    if (selectedSegment() != 0) return;
    setContentDataSource(dealerSalesReviewsController_);
    table_->setTableFooterView(reviews && reviews->moreComing() ? loadMoreView_ : nullptr);
    // Nothing ever arrived: the request failed, and no count is stated.
    if (!reviews || reviews->lastPageLoaded() < 0) {
        table_->reloadData();
        activityIndicator_->stopAnimating();
        return;
    }
    // An absent total counts as 0 and leads to the "no reviews" state.
    double count = reviews->totalConsumerReviewCount().value_or(0);
    auto rating = zvdealers::decimalNumber(dealer_->salesRating());
    // Old reviews show up as a rating of exactly 0 although reviews exist. With a rating of 0 and
    // 12 reviews the note and asterisks appear and sorting stays available; an absent rating does
    // not count as 0.
    bool oldReviews = rating && *rating == 0 && count > 0;
    std::string message;
    if (oldReviews) {
        if (auto rating = dealerHeaderView_ ? dealerHeaderView_->ratingView() : nullptr) rating->showAsterisk();
        message = kOldReviewsText;
    } else if (count <= 0) {
        message = kNoReviewsText;
    }
    displayReviewCountMessageHideAsteriskAndHideSort(message, !oldReviews, count <= 0);
    // These three lines must follow the display call, which always shows the summary and hides the
    // "not available" view. For a count of 0 they reverse that, so the strip goes and the empty
    // state covers the table's top.
    noReviewFound_->setHidden(count > 0);
    summaryView_->setHidden(count == 0);
    notAvailableView_->setHidden(!summaryView_->isHidden());
    table_->reloadData();
    activityIndicator_->stopAnimating();
    trackViewDealerReviews();
}

void ZHDealerDetailController_old::setFooterForListings(const os::Ref<ZVVehicleInventoryList>& list) {
    table_->setTableFooterView(moreListingsComing(list) ? loadMoreView_ : nullptr);
}

// Handles the first page of listings. The controller that asked is compared with the one now
// selected, so a late reply updates its own controller without replacing the rows of another
// segment.
void ZHDealerDetailController_old::didLoadListingsForInventoryController(
    const os::Ref<ZVVehicleInventoryList>& list, const os::Ref<ZVVehicleInventoryTableController_iPad_old>& controller,
    bool success) {
    if (!controller || !table_) return;
    controller->setInventoryList(list);
    // Segment 0 needs its own test because listingControllerForSegment would answer it with the
    // used controller, and a late used reply would then overwrite the reviews.
    if (selectedSegment() == 0 || listingControllerForSegment(selectedSegment()) != controller) return;
    setContentDataSource(controller);
    setFooterForListings(list);
    if (!success) {
        // The listings held stay; no count is stated for a reply nobody received.
        table_->reloadData();
        activityIndicator_->stopAnimating();
        return;
    }
    long long total = totalOf(list);
    // A total of 37 gives "37 Listings Found", and 0 gives "No Listings Found", in which case the
    // sort controls are hidden too.
    std::string message = (total <= 0 ? std::string("No") : std::to_string(total)) + " Listings Found";
    displayReviewCountMessageHideAsteriskAndHideSort(message, true, total <= 0);
    table_->reloadData();
    activityIndicator_->stopAnimating();
    noListingFound_->setHidden(total > 0);
    // Comes after the display call for the same reason as in didLoadReviews: that call has just
    // made the summary visible.
    summaryView_->setHidden(total == 0);
    notAvailableView_->setHidden(!summaryView_->isHidden());
    // The offset is 0 because this is the first page; the tracked start index becomes 1.
    trackViewInventoryWithOffset(list ? list->listings() : std::vector<os::Ref<ZVVehicleInventory>>{}, 0);
}

// Fills the summary strip and makes it visible. The font is set before resizeHeader runs, because
// the label's height is measured from its text and font. The long note shown with the asterisk
// takes size 10, the short counts 13.
void ZHDealerDetailController_old::displayReviewCountMessageHideAsteriskAndHideSort(const std::string& message,
                                                                                   bool hideAsterisk, bool hideSort) {
    numberOfReviews_->setText(message);
    numberOfReviews_->setFont(numberOfReviews_->font().fontWithSize(hideAsterisk ? 13 : 10));
    sortBy_->setHidden(hideSort);
    sortByLabel_->setHidden(hideSort);
    asterisk_->setHidden(hideAsterisk);
    summaryView_->setHidden(false);
    notAvailableView_->setHidden(true);
    resizeHeader();
}

// How far the page's top edge reaches under the status bar (a full-screen presentation starts at
// the window's top).
double ZHDealerDetailController_old::statusBarOverlap() const {
    // With a 20 point status bar, a page starting at the window's top gives 20. One starting 100
    // points down gives 20 - 100, which is raised to 0. Without a window there is nothing to
    // measure against.
    auto root = viewIfLoaded();
    auto window = root ? root->window() : nullptr;
    if (!window) return 0;
    double top = root->convertPointToView(os::Point{0, 0}, window).y;
    return std::max(0.0, os::Application::sharedApplication()->statusBarHeight() - top);
}

// Stacks everything from the top down, each part starting where the last ended. With an overlap of
// 20 and a dealer block of 150, the segments sit at 150 and the summary at 194 inside the header.
// The header is 234 high and the table starts at 254. It can be called any number of times, since
// it sets positions and does not add to them.
void ZHDealerDetailController_old::resizeHeader() {
    if (!table_ || !tableHeaderView_) return;
    double top = statusBarOverlap();
    if (back_) back_->setFrame(os::Rect(back_->frame().origin.x, 10 + top, back_->frame().size.width, back_->frame().size.height));
    double headerHeight = 0;
    if (dealerHeaderView_) {
        // The frame is read after the update, so the height used is the one the update leaves.
        dealerHeaderView_->updateView();
        auto f = dealerHeaderView_->frame();
        f.size.width = tableHeaderView_->frame().size.width;
        dealerHeaderView_->setFrame(f);
        headerHeight = f.size.height;
    }
    // The segments and the summary sit under the dealer block.
    auto bar = selector_->superview();
    // The strip around the selector is not kept in a member, so it is reached as the selector's
    // superview. Should there be none, the selector's own height stands in for it below.
    if (bar) {
        auto bf = bar->frame();
        bf.origin.y = headerHeight;
        bar->setFrame(bf);
    }
    auto sf = summaryView_->frame();
    sf.origin.y = headerHeight + (bar ? bar->frame().size.height : selector_->frame().size.height);
    summaryView_->setFrame(sf);

    auto hf = tableHeaderView_->frame();
    hf.origin.y = top;
    hf.size.width = table_->frame().size.width;
    // The summary's height is counted even while it is hidden, so the table does not jump when the
    // strip appears or goes.
    hf.size.height = headerHeight + (bar ? bar->frame().size.height : selector_->frame().size.height) + sf.size.height;
    tableHeaderView_->setFrame(hf);
    auto tf = table_->frame();
    tf.origin.y = hf.origin.y + hf.size.height;
    // Held at 0 or more, for a view shorter than the header.
    tf.size.height = std::max(0.0, view()->frame().size.height - tf.origin.y);
    table_->setFrame(tf);

    // The shadow falls outside the strip's bounds and would be cut off by clipping.
    summaryView_->setClipsToBounds(false);
    auto layer = summaryView_->layer();
    layer->setShadowOffset(os::Size{0, 5});
    layer->setShadowOpacity(0.5);
    // The path is a fixed shape and does not follow the view, so it is rebuilt whenever the strip
    // may have changed size.
    layer->setShadowPath(os::Path::rect(summaryView_->bounds()));

    auto lf = numberOfReviews_->frame();
    // 999 leaves the height practically open while the width stays fixed, which yields the wrapped
    // height. The label is then centred in the strip, which has to come after the new frame is
    // set.
    lf.size.height = os::sizeWithFont(numberOfReviews_->text(), numberOfReviews_->font(), os::Size{lf.size.width, 999}).height;
    numberOfReviews_->setFrame(lf);
    numberOfReviews_->setCenter(os::Point{numberOfReviews_->center().x, sf.size.height / 2});

    // The empty states cover the table's top.
    for (const auto& v : {notAvailableView_, noReviewFound_, noListingFound_}) {
        // Only the top edge moves; width and height stay as made.
        auto f = v->frame();
        f.origin.y = tf.origin.y;
        v->setFrame(f);
    }
    activityIndicator_->setCenter(os::Point{activityIndicator_->center().x, tf.origin.y + 60});
}

// ---- Paging ----

void ZHDealerDetailController_old::loadMore() {
    if (!dealer_) return;
    loadMoreActivityIndicator_->setHidden(false);
    loadMoreActivityIndicator_->startAnimating();
    os::Weak<ZHDealerDetailController_old> weak = self<ZHDealerDetailController_old>();
    long segment = selectedSegment();
    if (segment == 0) {
        // With no reviews object this gives -1 + 1 = 0, the first page; after page 0 it gives 1.
        long page = (dealer_->reviews() ? dealer_->reviews()->lastPageLoaded() : -1) + 1;
        ZVReviewsRepository::sharedInstance()->loadDealerReviewForDealerPagePageSizeSortOrderWithCallbackAndCancellationKey(
            dealer_, page, kReviewPageSize, reviewSortOrder_,
            [weak] {
                if (auto s = weak.lock()) s->didLoadMoreReviews();
            },
            self<os::Object>());
        return;
    }
    std::int32_t type = segment == 1 ? 0 : 1;
    auto controller = listingControllerForSegment(segment);
    auto list = listingListForSegment(segment);
    // Listing pages start at 1, so any value below that is raised to 0 first: nothing loaded asks
    // for page 1, page 1 loaded asks for page 2.
    std::int32_t page = (list ? std::max(list->lastPageLoaded, 0) : 0) + 1;
    auto dealer = dealer_;
    ZVInventoryRepository::sharedInstance()
        ->loadInventoryForDealerWithInventoryTypeParamsFiltersPageNumberPageSizeSortByCallbackAndCancellationKey(
            dealer_, type, listingQueryParameters(), os::Dictionary{}, page, kListingPageSize, listingSortOrder_,
            [weak, dealer, type, controller](bool) {
                auto s = weak.lock();
                if (!s) return;
                s->didLoadMoreInventoryForInventoryController(type == 0 ? dealer->inventory() : dealer->usedInventory(),
                                                              controller);
            },
            self<os::Object>());
}

// Unlike didLoadReviews, this leaves the data source and scroll position alone, so the user stays
// where the new rows are added.
void ZHDealerDetailController_old::didLoadMoreReviews() {
    if (!dealer_ || !table_) return;
    auto reviews = dealer_->reviews();
    dealerSalesReviewsController_->setReviews(reviews);
    if (selectedSegment() == 0) table_->setTableFooterView(reviews && reviews->moreComing() ? loadMoreView_ : nullptr);
    table_->reloadData();
    loadMoreActivityIndicator_->stopAnimating();
    trackReviewsLoadMore();
}

void ZHDealerDetailController_old::didLoadMoreInventoryForInventoryController(
    const os::Ref<ZVVehicleInventoryList>& list, const os::Ref<ZVVehicleInventoryTableController_iPad_old>& controller) {
    if (!controller || !table_) return;
    controller->setInventoryList(list);
    // The footer belongs to the shared table, so it changes only when the reply's own segment is
    // in view. The test for 0 is needed because that segment also maps to the used controller.
    if (listingControllerForSegment(selectedSegment()) == controller && selectedSegment() != 0) setFooterForListings(list);
    table_->reloadData();
    loadMoreActivityIndicator_->stopAnimating();
    trackInventoryLoadMore();
    if (!list) return;
    auto page = list->lastPageWithSize(kListingPageSize);
    // The offset is the number of listings before the new page. With 45 listings and a last page
    // of 5, it is 40, and the tracked start index is 41.
    trackViewInventoryWithOffset(page, static_cast<long>(list->listings().size() - page.size()));
}

// ---- Sorting ----

void ZHDealerDetailController_old::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    // The sort popover is the one segue set up here; others pass through untouched.
    if (segue.identifier() != kSortSegue) return;
    auto me = self<ZHDealerDetailController_old>();
    popoverController_ = segue.popoverController();
    if (auto t = zcsortmenu::menuTable(segue,
                                       std::shared_ptr<os::TableViewDataSource>(me, static_cast<os::TableViewDataSource*>(this)),
                                       std::shared_ptr<os::TableViewDelegate>(me, static_cast<os::TableViewDelegate*>(this))))
        sortTable_ = t;
    // Kept so that choosing a row can close the popover.
    if (popoverController_) popoverController_->setPopoverContentSize(os::Size{231, 88});
    // The popover points at the sort button wherever the header has put it.
    if (sortBy_ && view()) segue.setAnchorRect(sortBy_->convertRectToView(sortBy_->bounds(), view()));
}

// The menu's table is held weakly, so this is null once the popover's table is gone.
os::Ref<os::TableView> ZHDealerDetailController_old::sortTable() const { return sortTable_.lock(); }

// Choosing the order already in force changes nothing and sends no request or event. Otherwise the
// loaded reviews are dropped first, so pages fetched in the old order are not mixed with the new
// ones.
void ZHDealerDetailController_old::sortDealerReviews(long row) {
    if (row == reviewSortOrder_) return;
    reviewSortOrder_ = static_cast<std::int32_t>(row);
    if (dealer_ && dealer_->reviews()) dealer_->reviews()->clearConsumerReviews();
    updateContent();
    trackReviewSort();
}

void ZHDealerDetailController_old::sortListings(long row) {
    // Row 0 becomes code 2 and row 1 becomes code 3. The order has to be stored before
    // updateContent, which reads it for both the button's title and the request.
    long code = row + 2;
    if (code < 0 || code == static_cast<long>(listingSortOrder_) || code > 4) return;
    listingSortOrder_ = static_cast<std::uint32_t>(code);
    // One sort order serves both listing segments, so both are reset, not just the visible one.
    // Expanded rows are remembered by position, which would point at different cars after sorting.
    vehicleInventoryController_->expandedIndexPaths().clear();
    usedInventoryController_->expandedIndexPaths().clear();
    if (dealer_) {
        for (const auto& list : {dealer_->inventory(), dealer_->usedInventory()}) {
            // Either list can be absent. The expanded flag sits on the listing itself, so it is
            // reset before the list lets go of its entries.
            if (!list) continue;
            for (const auto& l : list->listings())
                if (l) l->expanded = false;
            list->clearAllInventory();
        }
    }
    updateContent();
    trackListingSort();
}

void ZHDealerDetailController_old::updateCheckmarkOnSortCurrent(long oldRow, long newRow) {
    zcsortmenu::moveCheckmark(sortTable(), oldRow, newRow);
}

// ---- Tables ----

long ZHDealerDetailController_old::tableViewNumberOfRowsInSection(os::TableView& table, long) {
    if (isContentTable(table)) return 0;
    return selectedSegment() == 0 ? 3 : 2;
}

os::Ref<os::TableViewCell> ZHDealerDetailController_old::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                     const os::IndexPath& path) {
    // Uses the same row-to-code rule as sortListings: with code 3 in force, row 1 gets the
    // checkmark.
    bool current = selectedSegment() == 0 ? path.row == reviewSortOrder_
                                          : path.row + 2 == static_cast<long>(listingSortOrder_);
    return zcsortmenu::cell(table, selectedSegment() == 0 ? reviewSorts_ : listingSorts_, path.row, current);
}

// Heights come through the delegate, which is always the page, so they are passed to the
// controller whose rows are showing. Sort menu rows are a fixed 44 points.
std::optional<double> ZHDealerDetailController_old::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                  const os::IndexPath& path) {
    if (!isContentTable(table)) return 44.0;
    long segment = selectedSegment();
    if (segment == 0) return dealerSalesReviewsController_->tableViewHeightForRowAtIndexPath(table, path);
    return listingControllerForSegment(segment)->tableViewHeightForRowAtIndexPath(table, path);
}

std::optional<double> ZHDealerDetailController_old::tableViewHeightForHeaderInSection(os::TableView&, long) { return 5.0; }

os::Ref<os::View> ZHDealerDetailController_old::tableViewViewForHeaderInSection(os::TableView&, long) {
    return sectionHeaderView_;
}

void ZHDealerDetailController_old::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    long segment = selectedSegment();
    if (!isContentTable(table)) {
        table.deselectRowAtIndexPath(path, true);
        // Must be read before sorting, which overwrites the stored order. Afterwards the old row
        // would be lost and its checkmark could not be taken away.
        long current = segment == 0 ? reviewSortOrder_ : static_cast<long>(listingSortOrder_) - 2;
        if (segment == 0)
            sortDealerReviews(path.row);
        else
            sortListings(path.row);
        // Runs even if the sort was refused as unchanged; the old and new rows are then normally
        // the same.
        updateCheckmarkOnSortCurrent(current, path.row);
        if (popoverController_) popoverController_->dismissPopoverAnimated(true);
        return;
    }
    if (segment == 0) {
        // The controller handles the tap first, because the tracking call after it reports the
        // review's expanded state as the tap leaves it.
        dealerSalesReviewsController_->tableViewDidSelectRowAtIndexPath(table, path);
        trackDealerReviewExpansion(path.row);
        return;
    }
    listingControllerForSegment(segment)->tableViewDidSelectRowAtIndexPath(table, path);
}

// ---- Listing cards ----

void ZHDealerDetailController_old::didSelectDealer(const os::Ref<ZVVehicleInventory>&) { trackViewDealerReviews(); }

// Photos are shown by the parent page if there is one. Otherwise the tap is passed to the
// presenting controller when that can act as an inventory delegate. The selection is tracked in
// every case.
void ZHDealerDetailController_old::didSelectPicture(const os::Ref<ZVVehicleInventory>& listing) {
    if (auto parent = parentController()) {
        parent->setPageNameFromChildController("model_car_inventory_ddp_list");
        os::Point point = table_->center();
        auto window = os::Application::sharedApplication()->keyWindow();
        auto rootController = window ? window->rootViewController() : nullptr;
        // The parent gets the point in the root controller's coordinates. Without a key window or
        // root controller the point is passed on unconverted.
        if (rootController) point = table_->convertPointToView(point, rootController->view());
        parent->presentPhotoFlipperFromPointIndexScaleWithInventory(point, 0, 1.0, listing);
    } else if (auto presenter = std::dynamic_pointer_cast<ZVVehicleInventoryDelegate>(presentingViewController())) {
        presenter->didSelectPicture(listing);
    }
    trackPictureSelected(listing);
}

void ZHDealerDetailController_old::didToggleSavedStatus(const os::Ref<ZVVehicleInventory>& listing) {
    trackFavoritesChanged(listing);
}

void ZHDealerDetailController_old::didExpandInventory(const os::Ref<ZVVehicleInventory>& listing) {
    trackInventoryExpansion(listing);
}

void ZHDealerDetailController_old::goBack() {
    // Clears the page name that didSelectPicture may have set on the parent, before the page goes
    // away.
    if (auto parent = parentController()) parent->setPageNameFromChildController("");
    dismissViewControllerAnimated(true, nullptr);
}

// ---- Tracking ----

std::string ZHDealerDetailController_old::pageNameForTracking() const {
    switch (selectedSegment()) {
        case 0: return "car_inventory_ddp_sales_reviews";
        case 1: return "new_model_car_inventory_ddp_list";
        default: return "used_model_car_inventory_ddp_list";
    }
}

// Parameters shared by all events sent through send. Values that are missing are left out, and
// without a dealer the result is empty.
os::Dictionary ZHDealerDetailController_old::extraTrackingParams() const {
    os::Dictionary params;
    if (!dealer_) return params;
    if (dealer_->locationId()) params.set("loc_id", textValue(dealer_->locationId()->text()));
    if (auto digits = ZCTextUtil::niceNamePhoneNumber(dealer_->phoneNumber()); digits && !digits->empty())
        params.set("phone_number", textValue(*digits));
    long segment = selectedSegment();
    const auto& id = segment == 1 ? dealer_->dealerId() : dealer_->usedDealerId();
    // The reviews segment sends no f_id, since the dealer id here stands for the listing type in
    // view: one for new and a separate one for used.
    if (segment != 0 && id) params.set("f_id", textValue(id->text()));
    return params;
}

// Common exit for the page's tracking events. The added parameters are set last, so one with the
// same key as a shared parameter replaces it. A null listing sends the event without inventory.
void ZHDealerDetailController_old::send(const ZCTrackingName& type, const os::Ref<ZVVehicleInventory>& listing,
                                        os::Dictionary added) {
    auto params = extraTrackingParams();
    for (const auto& k : added.keys()) params.set(k, added.get(k));
    const auto& s = style();
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(pageNameForTracking()), type, s ? s->trackedStyle() : nullptr,
        listing ? ZVListingTrackedInventory::from(listing) : nullptr, std::move(params)));
}

long ZHDealerDetailController_old::listingPosition(const os::Ref<ZVVehicleInventory>& listing) const {
    auto list = listingListForSegment(selectedSegment());
    // Turns the list's index into a position counted from 1; with no list the answer is 1. The
    // index is looked up in the selected segment's list, so the listing should come from there.
    return (list ? list->indexForInventory(listing) : 0) + 1;
}

os::Dictionary ZHDealerDetailController_old::contentAttributes() const {
    os::Dictionary attributes;
    if (!dealer_) return attributes;
    auto put = [&](const char* key, const std::optional<std::string>& value) {
        if (value) attributes.set(key, textValue(*value));
    };
    put("Make", dealer_->make());
    put("Dealer", dealer_->name());
    put("Zipcode", dealer_->zipCode());
    put("State", dealer_->stateCode());
    return attributes;
}

void ZHDealerDetailController_old::trackScreen() { send(kEventTypePageEnter, nullptr, {}); }

// Records the view twice, as a tracking event and as a content view in the crash reporter.
// didSelectDealer uses it too, not just the arrival of reviews.
void ZHDealerDetailController_old::trackViewDealerReviews() {
    send(kEventTypeList, nullptr, {});
    os::kit::CrashReporter::sharedInstance()->logContentView("Dealer Detail", "Shopping", "dealerDetail_iPad",
                                                             contentAttributes());
}

// The offset counts from 0 and the index sent counts from 1, so offset 40 is sent as 41. Only the
// listings passed in are named, which keeps a later page from reporting earlier ones again.
void ZHDealerDetailController_old::trackViewInventoryWithOffset(const std::vector<os::Ref<ZVVehicleInventory>>& listings,
                                                               long offset) {
    std::string ids = ZVVehicleInventory::inventoryIdList(listings);
    send(kEventTypeList, nullptr,
         os::Dictionary{{"inv_id_start_index", textValue(std::to_string(offset + 1))}, {"inv_id_list", textValue(ids)}});
    auto attributes = contentAttributes();
    attributes.set("isNew", textValue(selectedSegment() == 1 ? "yes" : "no"));
    os::kit::CrashReporter::sharedInstance()->logContentView("Dealer Inventory", "Shopping", "dealerInventory_iPad",
                                                             attributes);
}

// A review that cannot be found is reported as collapsed. The position here is the plain row,
// counted from 0, while listing events count from 1.
void ZHDealerDetailController_old::trackDealerReviewExpansion(long row) {
    auto reviews = dealer_ ? dealer_->reviews() : nullptr;
    auto review = reviews ? reviews->consumerReviewWithIndex(row) : nullptr;
    bool expanded = review && review->expanded();
    send(kEventTypeLinkClick, nullptr,
         os::Dictionary{{"name", textValue("full_review")},
                        {"link_type", textValue("display_toggle")},
                        {"link_action", textValue(expanded ? "expand" : "collapse")},
                        {"position", textValue(std::to_string(row))}});
    // A content view is logged for opening a review, not for closing it.
    if (expanded)
        os::kit::CrashReporter::sharedInstance()->logContentView("Dealer Reviews", "Shopping", "dealerReviews_iPad",
                                                                 contentAttributes());
}

// The action is read from the listing's flag at the time of the call, so it must run after the
// flag has been switched.
void ZHDealerDetailController_old::trackInventoryExpansion(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    send(kEventTypeLinkClick, listing,
         os::Dictionary{{"name", textValue("listing_detail")},
                        {"link_type", textValue("display_toggle")},
                        {"link_action", textValue(listing->expanded ? "expand" : "collapse")},
                        {"position", textValue(std::to_string(listingPosition(listing)))}});
}

void ZHDealerDetailController_old::trackReviewSort() {
    os::Dictionary params;
    // An order without a name is left out, and the sort event goes out without criteria.
    if (auto criteria = ZVReviewsRepository::sortOrderToString(reviewSortOrder_)) params.set("criteria", textValue(*criteria));
    send(kEventTypeSort, nullptr, std::move(params));
}

void ZHDealerDetailController_old::trackListingSort() {
    send(kEventTypeSort, nullptr,
         os::Dictionary{{"criteria", textValue(ZVInventoryRepository::sortOrderToString(listingSortOrder_))}});
}

// Runs after the reply, so the page number is that of the last page loaded, counted from 0. The
// screen event follows, as when the page appears.
void ZHDealerDetailController_old::trackReviewsLoadMore() {
    auto reviews = dealer_ ? dealer_->reviews() : nullptr;
    send(kEventTypePaginate, nullptr,
         os::Dictionary{{"direction", textValue("load_more")},
                        {"page_num", textValue(std::to_string(reviews ? reviews->lastPageLoaded() : 0))}});
    trackScreen();
}

// Uses the selected segment's list, which can differ from the one that was loading if the user
// switched in between. The page number counts from 1 once a page is in.
void ZHDealerDetailController_old::trackInventoryLoadMore() {
    auto list = listingListForSegment(selectedSegment());
    send(kEventTypePaginate, nullptr,
         os::Dictionary{{"direction", textValue("load_more")},
                        {"page_num", textValue(std::to_string(list ? list->lastPageLoaded : 0))}});
}

void ZHDealerDetailController_old::trackPictureSelected(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    send(kEventTypeUserSelection, listing,
         os::Dictionary{{"name", textValue("vin_photo_main")}, {"position", textValue(std::to_string(listingPosition(listing)))}});
}

// The repository is asked for the saved state at this moment, so the change has to be stored
// before the call. A listing now saved sends save_link.
void ZHDealerDetailController_old::trackFavoritesChanged(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    send(kEventTypeUserSelection, listing,
         os::Dictionary{{"name", textValue(ZVInventoryRepository::sharedInstance()->isSaved(listing) ? "save_link" : "unsave_link")},
                        {"position", textValue(std::to_string(listingPosition(listing)))}});
}
