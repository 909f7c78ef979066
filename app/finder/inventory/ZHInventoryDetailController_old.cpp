/*
 * Shows one vehicle's listings or dealerships in a single table, with a segmented control choosing
 * which. Appearing, switching tab, changing the ZIP code, re-sorting and retrying all go through
 * updateContent, which empties the table, requests page 1 and passes the reply to one of the
 * didLoad methods or to didFailToLoad; loadMore asks for the pages after it. Both lists live on
 * currentVehicle_, taken from the parent, so they outlast a tab switch. The controller is also
 * data source and delegate of the sort menu's table, so the delegate methods that treat the two
 * tables differently must tell them apart.
 */
#include "app/finder/inventory/ZHInventoryDetailController_old.h"

#include <algorithm>
#include <cstdio>

#include "app/widgets/activity/ZCSpinner.h"
#include "app/widgets/bars/ZCKeyboardBar.h"
#include "app/widgets/bars/ZCSortByBar.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/tables/ZCSortMenu.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "app/core/ZCTextUtil.h"
#include "app/dealers/tablet/ZHDealerDetailController_old.h"
#include "app/dealers/tablet/ZVDealerListTableController.h"
#include "app/finder/inventory/ZHInventoryPage.h"
#include "app/finder/map/ZVVehicleInventoryTableController_old.h"
#include "app/finder/model/ZHStyle.h"
#include "app/listings/ZVListingTrackedInventory.h"
#include "app/pricing/screens/zip/ZVZipView.h"
#include "app/pricing/screens/zip/ZVZipViewController.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/dealers/ZVDealerRepository.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Application.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/PopoverController.h"
#include "os/ui/SegmentedControl.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewController.h"
#include "os/ui/Toolbar.h"

namespace {

// The two bars are stacked, so the table begins at 44 + 44 = 88.
constexpr double kSegmentBarHeight = 44;
constexpr double kInfoHeaderHeight = 44;

// Only the two portrait values count; whatever else the status bar reports is treated as
// landscape.
bool statusBarPortrait() {
    auto o = os::Application::sharedApplication()->statusBarOrientation();
    return o == os::StatusBarOrientation::Portrait || o == os::StatusBarOrientation::PortraitUpsideDown;
}

os::Value textValue(std::string text) { return os::Value(std::move(text)); }

// The tracking events of this screen are all sent from here. Style and listing may each be null
// and are then sent as null.
void sendEvent(const std::string& page, const ZCTrackingName& type, const os::Ref<ZHStyle>& style,
               const os::Ref<ZVVehicleInventory>& listing, std::optional<os::Dictionary> params) {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(page), type, style ? style->trackedStyle() : nullptr,
        listing ? ZVListingTrackedInventory::from(listing) : nullptr, std::move(params)));
}

}  // namespace

void ZHInventoryDetailController_old::registerScene(const std::string& storyboard) {
    // 176 is four menu rows of 44, the listings' menu; prepareForSegue resizes the popover when
    // the dealers' menu is shown.
    auto sortSegue = zcsortmenu::popoverSegue(kSortSegue, os::Size{231, 176});
    os::SegueTemplate dealerSegue;
    dealerSegue.identifier = kDealerSegue;
    dealerSegue.kind = os::SegueKind::Modal;
    dealerSegue.destination = ZHDealerDetailController_old::kSceneIdentifier;
    // Copied once kind and destination are filled in, so both segues lead to the same page and
    // differ only in the identifier that prepareForSegue looks at.
    os::SegueTemplate dealerFromInventory = dealerSegue;
    dealerFromInventory.identifier = kDealerFromInventorySegue;
    zcscene::registerCodeScene<ZHInventoryDetailController_old>(
        storyboard, kSceneIdentifier, [](ZHInventoryDetailController_old& screen, const os::Rect&) { screen.buildView(); },
        {sortSegue, dealerSegue, dealerFromInventory});
}

ZHInventoryDetailController_old::ZHInventoryDetailController_old() {}

// Before the view is built there is no control and the answer is 0, the listings tab.
long ZHInventoryDetailController_old::selectedSegment() const {
    return segmentedControl_ ? segmentedControl_->selectedSegmentIndex() : 0;
}

void ZHInventoryDetailController_old::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 728, 490));
    root->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    double W = root->bounds().size.width, H = root->bounds().size.height;
    auto me = self<ZHInventoryDetailController_old>();
    // The handlers below take this weak reference, because a strong one would let the screen's own
    // controls keep it alive.
    os::Weak<ZHInventoryDetailController_old> weak = me;

    auto segments = os::make<os::SegmentedControl>(std::vector<std::string>{"Listings", "Dealerships"});
    segments->setFrame(os::Rect(10, 8, 260, 28));
    segments->setSelectedSegmentIndex(0);
    segments->setAccessibilityLabel("Inventory Tabs");
    segments->addTarget(
        this, [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->switchView();
        },
        os::ControlEventValueChanged);
    root->addSubview(segments);

    auto zip = ZVZipView::zipView();
    // With W at 728 the ZIP view runs from 398 to 718. The flexible left margin keeps those 10
    // points on the right when the width changes.
    zip->setFrame(os::Rect(W - 330, 0, 320, kSegmentBarHeight));
    zip->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    root->addSubview(zip);

    // Two nested views because they are hidden for different reasons: the outer one until a first
    // load succeeds, the inner one whenever a load finds nothing.
    auto summary = os::make<os::View>(os::Rect(0, kSegmentBarHeight, W, kInfoHeaderHeight));
    summary->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    auto info = os::make<os::View>(summary->bounds());
    info->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    info->setBackgroundColor(os::Color::white());
    auto count = os::make<os::Label>(os::Rect(10, 10, 260, 24));
    count->setFont(os::Font::boldSystemFont(16));
    count->setTextColor(os::Color::fromHex(0x333333));
    count->setAccessibilityLabel("Result Count");
    auto radius = os::make<os::Label>(os::Rect(280, 10, 160, 24));
    radius->setFont(os::Font::systemFont(14));
    radius->setTextColor(os::Color::fromHex(0x777777));
    // "Sort by:" and the row in force, which the longest dealer row fits.
    auto [sortLabel, sortButton] = ZCSortByControls::make(
        os::Rect(W - 318, 10, 64, 24), os::Color::fromHex(0x777777), os::Rect(W - 248, 8, 238, 28), "Distance", this,
        [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->performSegueWithIdentifier(kSortSegue);
        });
    // The texts meet at the gap between the two controls: with W at 728 the label ends at 474 and
    // the button starts at 480.
    sortLabel->setTextAlignment(os::TextAlignment::Right);
    sortButton->setContentHorizontalAlignment(os::ContentHorizontalAlignment::Left);
    for (const os::Ref<os::View>& v : std::initializer_list<os::Ref<os::View>>{count, radius, sortLabel, sortButton})
        info->addSubview(v);
    summary->addSubview(info);
    summary->setHidden(true);
    root->addSubview(summary);

    double tableTop = kSegmentBarHeight + kInfoHeaderHeight;
    auto table = os::make<os::TableView>(os::Rect(0, tableTop, W, H - tableTop));
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    root->addSubview(table);

    // Both labels made here get the same frame, 60 points below the table's top, so only one may
    // show at a time; switchView hides the one of the tab being left.
    auto noResults = [&](const std::string& text) {
        auto label = os::make<os::Label>(os::Rect(20, tableTop + 60, W - 40, 44));
        label->setAutoresizingMask(os::AutoresizingFlexibleWidth);
        label->setTextAlignment(os::TextAlignment::Center);
        label->setNumberOfLines(2);
        label->setFont(os::Font::systemFont(16));
        label->setTextColor(os::Color::fromHex(0x666666));
        // Opaque, so that no row separator of the empty table strikes through the text.
        label->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
        label->setText(text);
        label->setHidden(true);
        root->addSubview(label);
        return label;
    };
    // Shares its space with the no-results labels, which are added later and so lie above it.
    // didFailToLoad hides them before it shows this view.
    auto failed = os::make<ZCLoadFailedView>(os::Rect(0, tableTop + 40, W, 160));
    failed->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(failed);
    loadFailedView_ = failed;
    auto inventoryNoResults = noResults("No listings were found near this ZIP code.");
    auto dealerNoResults = noResults("No dealerships were found near this ZIP code.");

    // The footer is not added to the root: it is set as the table's footer while more pages are
    // expected and taken off again otherwise.
    auto loadMore = ZCLoadMoreFooter::make(W, this, [weak](const os::Ref<os::Control>&, const os::Event*) {
        if (auto s = weak.lock()) s->loadMore();
    });
    auto footer = loadMore.view;
    auto more = loadMore.button;
    auto moreIndicator = loadMore.indicator;

    auto spinner = zcspinner::add(*root, os::Point{W / 2, tableTop + 60});

    // This bar is not added to the root either; viewDidLoad gives it to the ZIP view as its
    // keyboard toolbar.
    auto toolbar = os::make<os::Toolbar>(os::Rect(0, 0, W, 44));
    auto cancel = os::make<os::BarButtonItem>(os::BarButtonSystemItem::Cancel, [weak](os::BarButtonItem&) {
        if (auto s = weak.lock()) s->cancelPressed();
    });
    auto done = os::make<os::BarButtonItem>(os::BarButtonSystemItem::Done, [weak](os::BarButtonItem&) {
        if (auto s = weak.lock()) s->donePressed();
    });
    toolbar->setItems({cancel, os::make<os::BarButtonItem>(os::BarButtonSystemItem::FlexibleSpace), done});

    // Scene objects: the two data sources and the ZIP view's controller.
    auto listings = os::make<ZVVehicleInventoryTableController_iPad_old>();
    // Called by hand, since the object is made in code and no nib loader does it.
    listings->awakeFromNib();
    // An aliasing pointer: it shares ownership with the controller but points at its delegate
    // base. The other delegate and data source casts in this class work the same way.
    listings->setInventoryDelegate(std::shared_ptr<ZVVehicleInventoryDelegate>(me, static_cast<ZVVehicleInventoryDelegate*>(this)));
    listings->setNoResultsView(inventoryNoResults);
    auto dealers = os::make<ZVDealerListTableController>();
    auto zipController = os::make<ZVZipViewController>(zip);
    zipController->setDelegate(std::shared_ptr<ZVZipViewDelegate>(me, static_cast<ZVZipViewDelegate*>(this)));

    // The delegate stays the same for both tabs while the data source is exchanged, so row heights
    // and taps arrive here and are passed on according to the tab.
    table->setDelegate(std::shared_ptr<os::TableViewDelegate>(me, static_cast<os::TableViewDelegate*>(this)));
    setView(root);
    // The handlers above read these fields only when they fire, so it is enough to fill them at
    // the end.
    table_ = table;
    segmentedControl_ = segments;
    summaryView_ = summary;
    infoHeaderView_ = info;
    countLabel_ = count;
    radiusLabel_ = radius;
    sortBy_ = sortButton;
    sortByLabel_ = sortLabel;
    zipView_ = zip;
    zipViewController_ = zipController;
    loadMoreView_ = footer;
    loadMoreButton_ = more;
    loadMoreIndicator_ = moreIndicator;
    inventoryNoResultsView_ = inventoryNoResults;
    dealerNoResultsView_ = dealerNoResults;
    activitySpinner_ = spinner;
    keyboardToolbar_ = toolbar;
    inventoryDataSource_ = listings;
    dealerDataSource_ = dealers;
}

void ZHInventoryDetailController_old::viewDidLoad() {
    ZHStylePageController::viewDidLoad();
    if (keyboardToolbar_) {
        ZCKeyboardBar::style(*keyboardToolbar_);
        if (zipView_) zipView_->setKeyboardToolbar(keyboardToolbar_);
    }
    if (table_) table_->setAccessibilityLabel("Inventory Table");
    if (inventoryDataSource_) inventoryDataSource_->setShowDealerInfo(true);
    // Read once, so the parent has to be known before the view loads. Without a vehicle
    // updateContent returns at once.
    if (auto parent = parentController()) currentVehicle_ = parent->currentVehicle();
    // Row i is the sort code i the repositories send.
    invSorts_ = {"Distance", "Dealer Name", "Lowest Price", "Highest Price"};
    // tableViewNumberOfRowsInSection answers 4 and 3 as plain numbers and the popover heights are
    // worked out from them, so adding or removing a row here means changing those as well.
    dlrSorts_ = {"Distance", "Dealer Name (Ascending)", "Dealer Name (Descending)"};
    // Both tabs begin at row 0, Distance. A dealer list that still holds another order is brought
    // into line by updateContent.
    invSortOrder_ = 0;
    sortOrder_ = 0;
    // One view serves as section header for both tables; its height of 5 matches
    // tableViewHeightForHeaderInSection.
    tableSectionHeaderView_ = os::make<os::View>(os::Rect(0, 0, table_ ? table_->bounds().size.width : 0, 5));
}

// In portrait the count and radius give way to the sort controls. Called on appearance and on each
// layout pass, so it follows a rotation.
void ZHInventoryDetailController_old::updateHeaderVisibility() {
    bool portrait = statusBarPortrait();
    if (countLabel_) countLabel_->setHidden(portrait);
    if (radiusLabel_) radiusLabel_->setHidden(portrait);
}

void ZHInventoryDetailController_old::viewWillAppear(bool animated) {
    ZHStylePageController::viewWillAppear(animated);
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    // Without location settings the label falls back to 50.
    long radius = settings ? settings->searchRadius() : 50;
    // A long takes at most 20 characters with its sign and the words 13 more, so the text fits
    // with room to spare.
    char text[64];
    std::snprintf(text, sizeof text, "%li miles radius", radius);
    if (radiusLabel_) radiusLabel_->setText(text);
    // Called directly on each appearance, so the ZIP controller's setup is repeated when the
    // shopper returns from another screen.
    if (zipViewController_) zipViewController_->viewDidLoad();
    updateHeaderVisibility();
    if (infoHeaderView_) {
        auto layer = infoHeaderView_->layer();
        // With clipping on, the shadow below the bar would be cut off.
        infoHeaderView_->setClipsToBounds(false);
        layer->setShadowOffset(os::Size{0, 3});
        layer->setShadowOpacity(0.5);
    }
}

void ZHInventoryDetailController_old::viewDidLayoutSubviews() {
    ZHStylePageController::viewDidLayoutSubviews();
    updateHeaderVisibility();
    // Replaces the 3 points set in viewWillAppear, so the offset is 5 once the view has been laid
    // out.
    if (infoHeaderView_) infoHeaderView_->layer()->setShadowOffset(os::Size{0, 5});
}

// Each appearance counts as a page entry and starts again at page 1, even when the vehicle already
// holds rows.
void ZHInventoryDetailController_old::viewDidAppear(bool animated) {
    ZHStylePageController::viewDidAppear(animated);
    trackScreen();
    updateContent();
}

// ---- Content ----

void ZHInventoryDetailController_old::updateContent() {
    // Returns before the spinner starts, as no reply would come to stop it.
    if (!table_ || !currentVehicle_) return;
    if (loadFailedView_) loadFailedView_->dismiss();
    long tab = selectedSegment();
    // Chosen now and carried along in the callback, so that the reply attaches the source
    // belonging to the tab that asked.
    os::Ref<os::Object> dataSource = tab == 0 ? os::Ref<os::Object>(inventoryDataSource_) : os::Ref<os::Object>(dealerDataSource_);
    table_->setSeparatorStyle(os::TableViewCellSeparatorStyle::SingleLine);
    // Detaching the source before the reload empties the table, so rows of the other tab or of the
    // earlier order do not stay under the spinner. The didLoad methods attach it again.
    table_->setDataSource(nullptr);
    table_->setTableFooterView(nullptr);
    table_->reloadData();
    startAnimating();
    os::Weak<ZHInventoryDetailController_old> weak = self<ZHInventoryDetailController_old>();
    if (tab == 0) {
        // The reply carries only a flag and the listings are read from the vehicle afterwards, so
        // the list has to exist before the request.
        if (!currentVehicle_->inventory()) currentVehicle_->setInventory(ZVVehicleInventoryList::inventoryList());
        ZVInventoryRepository::sharedInstance()
            ->loadDealerInventoryForVehicleInventoryTypePageNumberPageSizeSortByCallbackAndCancellationKey(
                currentVehicle_, inventoryTypeForPublicationState(currentVehicle_->publicationState()), 1, kPageSize,
                invSortOrder_,
                [weak, dataSource](bool ok) {
                    auto s = weak.lock();
                    // A late reply after a tab switch changes neither the table nor the map.
                    if (!s || s->selectedSegment() != 0) return;
                    if (ok) s->didLoadListings(dataSource);
                    else s->didFailToLoad(dataSource);
                    // Runs after a failure as well, once the table is settled.
                    if (auto parent = s->parentController()) parent->showInventoryDealersOnMap();
                },
                self<os::Object>());
    } else {
        if (!currentVehicle_->dealers()) currentVehicle_->setDealers(ZVDealerList::dealerList());
        // The list comes in the order the sort menu shows as chosen (distance at first).
        if (auto list = currentVehicle_->dealers(); list->sortOrder() != sortOrder_) {
            // Dealers fetched in another order cannot be continued in this one, so they are
            // dropped before the order changes.
            list->clearAllDealers();
            list->setSortOrder(sortOrder_);
        }
        ZVDealerRepository::sharedInstance()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
            currentVehicle_->make(), 5, currentVehicle_->dealers(), 1, kPageSize,
            [weak, dataSource](bool ok, os::Ref<ZVDealerList>) {
                auto s = weak.lock();
                if (!s || s->selectedSegment() != 1) return;
                // A page the list already holds is answered "no" without a request; a failed
                // request leaves the list at its earlier page.
                auto held = s->currentVehicle() ? s->currentVehicle()->dealers() : nullptr;
                // With ok false, a list at page 1 is shown as loaded, while one at page 0 or no
                // list at all is a failure.
                if (ok || (held && held->currentPage() >= 1)) s->didLoadDealerships(dataSource);
                else s->didFailToLoad(dataSource);
                if (auto parent = s->parentController()) parent->showDealersOnMap();
            },
            self<os::Object>());
    }
}

// Puts the first page on show. The source gets its list before it is attached, and the footer and
// labels are set before the reload.
void ZHInventoryDetailController_old::didLoadListings(const os::Ref<os::Object>& dataSource) {
    if (selectedSegment() != 0 || !table_) return;
    if (summaryView_) summaryView_->setHidden(false);
    auto list = currentVehicle_ ? currentVehicle_->inventory() : nullptr;
    inventoryDataSource_->setInventoryList(list);
    if (dataSource) {
        // The cast holds because updateContent picks the listings' source whenever tab 0 asks.
        auto ds = std::static_pointer_cast<ZVVehicleInventoryTableController_old>(dataSource);
        table_->setDataSource(std::shared_ptr<os::TableViewDataSource>(ds, static_cast<os::TableViewDataSource*>(ds.get())));
        table_->setContentOffset(os::Point{0, 0});
    }
    // A missing total counts as 0. The footer stays while pages loaded times page size is below
    // the total: if a page held 20 and 45 were found, it stays after page 1 (20) and goes after
    // page 3 (60).
    long long total = list && list->totalInventoryCount ? *list->totalInventoryCount : 0;
    long long loaded = list ? static_cast<long long>(list->lastPageLoaded) * kPageSize : 0;
    table_->setTableFooterView(list && loaded < total ? loadMoreView_ : nullptr);
    // A total of 0 reads "No Listing Found", 1 reads "1 Listing Found" and 12 reads "12 Listings
    // Found".
    std::string first = total <= 0 ? "No" : std::to_string(total);
    std::string second = total > 1 ? "Listings" : "Listing";
    if (countLabel_) countLabel_->setText(first + " " + second + " Found");
    if (infoHeaderView_) infoHeaderView_->setHidden(total == 0);
    if (sortBy_) sortBy_->setHidden(total <= 0);
    if (sortByLabel_) sortByLabel_->setHidden(total <= 0);
    updateSortTitle();
    table_->reloadData();
    stopAnimating();
    // Offset 0 because the whole list is reported, including later pages it may still hold from
    // before.
    trackViewInventoryWithOffset(list ? list->listings() : std::vector<os::Ref<ZVVehicleInventory>>{}, 0);
    // Called by hand so that the delegate learns of the new content and position although nobody
    // has scrolled.
    scrollViewDidScroll(*table_);
}

// The dealers' counterpart of didLoadListings. It asks the list itself whether more is coming
// instead of working it out from the page size.
void ZHInventoryDetailController_old::didLoadDealerships(const os::Ref<os::Object>& dataSource) {
    if (selectedSegment() != 1 || !table_) return;
    if (summaryView_) summaryView_->setHidden(false);
    auto list = currentVehicle_ ? currentVehicle_->dealers() : nullptr;
    dealerDataSource_->setDealerList(list);
    table_->setTableFooterView(list && list->moreComing() ? loadMoreView_ : nullptr);
    if (dataSource) {
        auto ds = std::static_pointer_cast<ZVDealerListTableController>(dataSource);
        table_->setDataSource(std::shared_ptr<os::TableViewDataSource>(ds, static_cast<os::TableViewDataSource*>(ds.get())));
        table_->setContentOffset(os::Point{0, 0});
    } else {
        // No source was attached, so the footer chosen above is taken off again.
        table_->setTableFooterView(nullptr);
    }
    long total = list ? list->totalCount() : 0;
    if (countLabel_) {
        if (total <= 0)
            countLabel_->setText("No Dealerships Found");
        else
            countLabel_->setText(std::to_string(total) + " " + (total > 1 ? "Dealerships" : "Dealership") + " Found");
    }
    if (infoHeaderView_) infoHeaderView_->setHidden(total <= 0);
    // The listings' source was handed its label in buildView; the dealers' label has to be
    // switched here.
    if (dealerNoResultsView_) dealerNoResultsView_->setHidden(total > 0);
    if (sortByLabel_) sortByLabel_->setHidden(total == 0);
    // The button copies the label's state, so the two appear and vanish together.
    if (sortBy_ && sortByLabel_) sortBy_->setHidden(sortByLabel_->isHidden());
    updateSortTitle();
    table_->reloadData();
    scrollViewDidScroll(*table_);
    stopAnimating();
    trackViewDealersWithOffset(list ? list->dealers() : std::vector<os::Ref<ZVDealer>>{}, 0);
}

void ZHInventoryDetailController_old::didFailToLoad(const os::Ref<os::Object>& dataSource) {
    // The count line and the no-results views keep what they showed; rows already held come back.
    if (!table_) return;
    bool listings = selectedSegment() == 0;
    // Held means at least one row for the current tab; an existing but empty list does not count
    // and leads to the failure message.
    bool held = listings ? currentVehicle_ && currentVehicle_->inventory() && currentVehicle_->inventory()->inventoryCount() > 0
                         : currentVehicle_ && currentVehicle_->dealers() && !currentVehicle_->dealers()->dealers().empty();
    if (held && dataSource) {
        if (listings) {
            auto ds = std::static_pointer_cast<ZVVehicleInventoryTableController_old>(dataSource);
            table_->setDataSource(std::shared_ptr<os::TableViewDataSource>(ds, static_cast<os::TableViewDataSource*>(ds.get())));
        } else {
            auto ds = std::static_pointer_cast<ZVDealerListTableController>(dataSource);
            table_->setDataSource(std::shared_ptr<os::TableViewDataSource>(ds, static_cast<os::TableViewDataSource*>(ds.get())));
        }
        // Safe to dereference here, because held already proved that the vehicle and the list
        // exist. If more pages are expected the footer comes back with the rows.
        bool more = listings ? currentVehicle_->inventory()->moreComing() : currentVehicle_->dealers()->moreComing();
        table_->setTableFooterView(more ? loadMoreView_ : nullptr);
    }
    // updateContent has detached the source, so without held rows this leaves the table empty.
    table_->reloadData();
    stopAnimating();
    if (!held && loadFailedView_) {
        // Nothing to show: say the list could not be loaded rather than that none was found.
        for (const auto& none : {inventoryNoResultsView_, dealerNoResultsView_})
            if (none) none->setHidden(true);
        os::Weak<ZHInventoryDetailController_old> weak = self<ZHInventoryDetailController_old>();
        // A retry goes through updateContent, which takes this message down before it asks again.
        loadFailedView_->showMessage(listings ? kListingsLoadFailedText : kDealersLoadFailedText, [weak] {
            if (auto s = weak.lock()) s->updateContent();
        });
    }
}

// Asks for the page after the last one loaded and leaves the rows on show meanwhile; only the
// footer's indicator moves, not the large spinner.
void ZHInventoryDetailController_old::loadMore() {
    if (!currentVehicle_) return;
    startAnimatingLoadMore();
    os::Weak<ZHInventoryDetailController_old> weak = self<ZHInventoryDetailController_old>();
    if (selectedSegment() == 0) {
        auto list = currentVehicle_->inventory();
        // No list, 0 or a negative value all lead to page 1; a last page of 2 leads to page 3.
        std::int32_t next = (list ? std::max(list->lastPageLoaded, 0) : 0) + 1;
        ZVInventoryRepository::sharedInstance()
            ->loadDealerInventoryForVehicleInventoryTypePageNumberPageSizeSortByCallbackAndCancellationKey(
                currentVehicle_, inventoryTypeForPublicationState(currentVehicle_->publicationState()), next, kPageSize,
                invSortOrder_,
                [weak](bool ok) {
                    auto s = weak.lock();
                    if (!s) return;
                    // A failed page keeps the footer, so the shopper can ask again.
                    if (!ok) {
                        s->stopAnimatingLoadMore();
                        return;
                    }
                    s->didLoadMoreInventory();
                    // The tab check guards only the map: the new page is taken into account even
                    // if the shopper has switched tabs since.
                    if (auto parent = s->parentController(); parent && s->selectedSegment() == 0)
                        parent->showInventoryDealersOnMap();
                },
                self<os::Object>());
    } else {
        // Every dealer page comes from the first page's query.
        auto dealers = currentVehicle_->dealers();
        ZVDealerRepository::sharedInstance()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
            currentVehicle_->make(), 5, dealers, (dealers ? dealers->currentPage() : 0) + 1, kPageSize,
            [weak](bool ok, os::Ref<ZVDealerList>) {
                auto s = weak.lock();
                if (!s) return;
                // A plain false is a failure here, unlike in updateContent: the page asked for is
                // one past the last held, so it cannot be a page the list already has.
                if (!ok) {
                    s->stopAnimatingLoadMore();
                    return;
                }
                s->didLoadMoreDealerships();
                if (auto parent = s->parentController(); parent && s->selectedSegment() == 1) parent->showDealersOnMap();
            },
            self<os::Object>());
    }
}

// The list already contains the new page when this runs. The footer is changed only while its own
// tab is showing, as the other tab shares it.
void ZHInventoryDetailController_old::didLoadMoreInventory() {
    stopAnimatingLoadMore();
    auto list = currentVehicle_ ? currentVehicle_->inventory() : nullptr;
    if (!table_ || !list) return;
    if (selectedSegment() == 0) table_->setTableFooterView(list->moreComing() ? loadMoreView_ : nullptr);
    table_->reloadData();
    scrollViewDidScroll(*table_);
    trackLoadMoreInventory();
    auto page = list->lastPageWithSize(kPageSize);
    // Only the new page is reported, with the number of listings before it: 45 listings with 5 on
    // the last page give offset 40, sent as start index 41.
    trackViewInventoryWithOffset(page, static_cast<long>(list->listings().size() - page.size()));
}

// Unlike the listings' version this sends no list of ids for the new page, only the paging event
// and a page entry.
void ZHInventoryDetailController_old::didLoadMoreDealerships() {
    stopAnimatingLoadMore();
    auto list = currentVehicle_ ? currentVehicle_->dealers() : nullptr;
    if (!table_ || !list) return;
    if (selectedSegment() == 1) table_->setTableFooterView(list->moreComing() ? loadMoreView_ : nullptr);
    table_->reloadData();
    trackLoadMoreDealers();
}

// Picking the row already in force does nothing. Otherwise the new order is stored first, because
// both the request and the tracking event read it from invSortOrder_.
void ZHInventoryDetailController_old::sortListings(std::uint32_t row) {
    if (row == invSortOrder_) return;
    invSortOrder_ = row;
    // Expanded cards are remembered by row, and after a new order those rows hold other listings.
    inventoryDataSource_->expandedIndexPaths().clear();
    if (currentVehicle_ && currentVehicle_->inventory()) currentVehicle_->inventory()->clearAllInventory();
    updateContent();
    trackInventorySort();
}

void ZHInventoryDetailController_old::sortDealerships(std::int32_t row) {
    auto list = currentVehicle_ ? currentVehicle_->dealers() : nullptr;
    // Compared with the list's own order rather than sortOrder_. Without a list the choice is not
    // stored at all.
    if (!list || list->sortOrder() == row) return;
    sortOrder_ = row;
    list->clearAllDealers();
    // The dealers have just been removed, so the table is refreshed before anything asks it for
    // rows that no longer exist.
    if (table_) table_->reloadData();
    // Has to precede updateContent, which would otherwise find the orders differing and clear the
    // list a second time.
    list->setSortOrder(row);
    updateContent();
    trackDealerSort();
}

void ZHInventoryDetailController_old::updateSortTitle() {
    if (!sortBy_) return;
    bool listings = selectedSegment() == 0;
    const auto& menu = listings ? invSorts_ : dlrSorts_;
    // A negative order would turn into a huge index when converted, so it is raised to 0 first. A
    // row beyond the menu leaves the title as it was.
    std::size_t row = listings ? invSortOrder_ : static_cast<std::size_t>(std::max(sortOrder_, 0));
    if (row < menu.size()) sortBy_->setTitleForState(menu[row], os::ControlStateNormal);
}

// Held weakly, so a menu that has been closed and released reads as null.
os::Ref<os::TableView> ZHInventoryDetailController_old::menuTable() const { return menuTable_.lock(); }

void ZHInventoryDetailController_old::updateCheckmarkOnSortCurrent(long oldRow, long newRow) {
    zcsortmenu::moveCheckmark(menuTable(), oldRow, newRow);
}

void ZHInventoryDetailController_old::startAnimating() {
    if (activitySpinner_) activitySpinner_->startAnimating();
}
void ZHInventoryDetailController_old::stopAnimating() {
    if (activitySpinner_) activitySpinner_->stopAnimating();
}
void ZHInventoryDetailController_old::startAnimatingLoadMore() {
    if (!loadMoreIndicator_) return;
    loadMoreIndicator_->setHidden(false);
    loadMoreIndicator_->startAnimating();
}
// Failed pages come here straight from the callback and loaded ones through the didLoadMore
// methods, so either outcome ends the indicator.
void ZHInventoryDetailController_old::stopAnimatingLoadMore() {
    if (!loadMoreIndicator_) return;
    loadMoreIndicator_->stopAnimating();
    loadMoreIndicator_->setHidden(true);
}

// ---- Actions ----

void ZHInventoryDetailController_old::switchView() {
    // The control already has its new value when this runs, so updateContent loads the tab just
    // chosen.
    updateContent();
    // updateContent leaves the no-results labels alone, so the label of the tab just left has to
    // be hidden here.
    if (selectedSegment() == 0) {
        if (dealerNoResultsView_) dealerNoResultsView_->setHidden(true);
    } else if (inventoryNoResultsView_) {
        inventoryNoResultsView_->setHidden(true);
    }
    // The tabs have different page names, so a switch is tracked as a page entry of its own.
    setIsPageTracked(false);
    trackScreen();
}

void ZHInventoryDetailController_old::donePressed() {
    // The press is only passed on; the lists are reloaded by didUpdateZipCode, not from here.
    if (zipViewController_) zipViewController_->didUpdateZipCode();
}

void ZHInventoryDetailController_old::cancelPressed() {
    if (zipViewController_) zipViewController_->didCancelZipCode();
}

void ZHInventoryDetailController_old::didUpdateZipCode() {
    sendEvent(pageNameForTracking(), kEventTypeSubmit, style(), nullptr,
              os::Dictionary{{"name", textValue("update_zip")}});
    // The vehicle and the style both hold content for the old ZIP code. It has to go before
    // updateContent, since a dealer page still held would be answered without a new request.
    if (currentVehicle_) currentVehicle_->clearZipSpecificContent();
    if (auto s = style()) s->clearZipSpecificContent();
    updateContent();
}

// ---- Segues ----

void ZHInventoryDetailController_old::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender& sender) {
    auto me = self<ZHInventoryDetailController_old>();
    if (segue.identifier() == kSortSegue) {
        // Kept so that choosing a row can close the popover.
        popoverController_ = segue.popoverController();
        if (auto t = zcsortmenu::menuTable(
                segue, std::shared_ptr<os::TableViewDataSource>(me, static_cast<os::TableViewDataSource*>(this)),
                std::shared_ptr<os::TableViewDelegate>(me, static_cast<os::TableViewDelegate*>(this)))) {
            t->setAccessibilityLabel("Sort Menu");
            menuTable_ = t;
        }
        // The heights are rows times 44: four make 176 for listings, three make 132 for dealers,
        // whose longer titles also get a wider popover.
        if (popoverController_)
            popoverController_->setPopoverContentSize(selectedSegment() == 0 ? os::Size{231, 176} : os::Size{300, 132});
        // The popover points at the sort button.
        if (sortBy_ && view()) segue.setAnchorRect(sortBy_->convertRectToView(sortBy_->bounds(), view()));
        return;
    }
    if (segue.identifier() == kDealerSegue || segue.identifier() == kDealerFromInventorySegue) {
        auto page = std::dynamic_pointer_cast<ZHDealerDetailController_old>(segue.destinationViewController());
        if (!page) return;
        // The sender is the dealer that was passed to performSegueWithIdentifier by a dealer row
        // or a listing card.
        page->setDealer(os::senderAs<ZVDealer>(sender));
        if (auto parent = parentController())
            page->setParentController(std::shared_ptr<ZHDealerMapPage>(parent, static_cast<ZHDealerMapPage*>(parent.get())));
        page->setVehicle(currentVehicle_);
        page->setStyle(style());
        if (segue.identifier() == kDealerFromInventorySegue) page->setFromSavedInventory(true);
        // The page takes this view's place and size but starts at y 0. Its view is touched last,
        // after the dealer, vehicle and style have been set.
        auto f = view()->frame();
        page->view()->setFrame(os::Rect(f.origin.x, 0, f.size.width, f.size.height));
    }
}

// ---- Table ----

long ZHInventoryDetailController_old::tableViewNumberOfRowsInSection(os::TableView&, long) {
    // Only the sort menu asks here, as the main table has its own sources. The numbers are the
    // lengths of invSorts_ and dlrSorts_.
    return selectedSegment() == 0 ? 4 : 3;
}

os::Ref<os::TableViewCell> ZHInventoryDetailController_old::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                        const os::IndexPath& path) {
    // The checkmark goes to the stored order of the current tab, so a menu opened later shows the
    // choice made earlier.
    long stored = selectedSegment() == 0 ? static_cast<long>(invSortOrder_) : static_cast<long>(sortOrder_);
    return zcsortmenu::cell(table, selectedSegment() == 0 ? invSorts_ : dlrSorts_, path.row, path.row == stored);
}

std::optional<double> ZHInventoryDetailController_old::tableViewHeightForRowAtIndexPath(os::TableView& table,
                                                                                    const os::IndexPath& path) {
    // Both tables have this controller as delegate, so the menu is ruled out first. The popover's
    // height counts on 44 a row.
    if (isMenuTable(table)) return 44.0;
    if (selectedSegment() == 1) return dealerDataSource_->tableViewHeightForRowAtIndexPath(table, path);
    return inventoryDataSource_->tableViewHeightForRowAtIndexPath(table, path);
}

std::optional<double> ZHInventoryDetailController_old::tableViewHeightForHeaderInSection(os::TableView&, long) {
    return 5.0;
}

os::Ref<os::View> ZHInventoryDetailController_old::tableViewViewForHeaderInSection(os::TableView&, long) {
    return tableSectionHeaderView_;
}

// Serves three kinds of row: the sort menu, dealers and listings. The menu test comes first
// because the tab alone does not say which table was tapped.
void ZHInventoryDetailController_old::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    if (isMenuTable(table)) {
        // Read before sorting overwrites it; afterwards the old and new rows would be equal and
        // the checkmark could not be moved off its former row.
        long old = selectedSegment() == 0 ? static_cast<long>(invSortOrder_) : static_cast<long>(sortOrder_);
        if (selectedSegment() == 0)
            sortListings(static_cast<std::uint32_t>(path.row));
        else
            sortDealerships(static_cast<std::int32_t>(path.row));
        updateCheckmarkOnSortCurrent(old, path.row);
        updateSortTitle();
        table.deselectRowAtIndexPath(path, true);
        if (popoverController_) popoverController_->dismissPopoverAnimated(true);
        return;
    }
    if (selectedSegment() == 1) {
        auto list = dealerDataSource_->dealerList();
        auto dealer = list ? list->dealerAtIndex(path.row) : nullptr;
        if (dealer) {
            trackDealerSelectedWithIndex(dealer, path.row);
            performSegueWithIdentifier(kDealerSegue, os::Ref<os::Object>(dealer));
        }
        table.deselectRowAtIndexPath(path, false);
        return;
    }
    // The listings' source handles its own taps, as it also keeps the expanded rows.
    inventoryDataSource_->tableViewDidSelectRowAtIndexPath(table, path);
}

// Besides real scrolling, this is called by hand after loads and card expansions. Without a
// delegate it does nothing.
void ZHInventoryDetailController_old::scrollViewDidScroll(os::ScrollView& scrollView) {
    if (auto d = delegate()) d->scrollViewDidScroll(scrollView);
}

// ---- Cards ----

void ZHInventoryDetailController_old::didSelectDealer(const os::Ref<ZVVehicleInventory>& listing) {
    auto list = inventoryDataSource_->inventoryList();
    long index = list ? list->indexForInventory(listing) : 0;
    auto dealer = listing ? listing->dealer() : nullptr;
    // A listing without a dealer is neither tracked nor opened.
    if (!dealer) return;
    // Positions are counted from 1: the third card has index 2 and is sent as 3.
    trackDealerSelectedWithIndex(dealer, index + 1);
    performSegueWithIdentifier(kDealerFromInventorySegue, os::Ref<os::Object>(dealer));
}

void ZHInventoryDetailController_old::didSelectPicture(const os::Ref<ZVVehicleInventory>& listing) {
    if (auto parent = parentController()) {
        // The photos open from the middle of the parent's view, not from the tapped picture:
        // bounds of 1024 by 768 give the point 512, 384.
        auto b = parent->view()->bounds();
        parent->presentPhotoFlipperFromPointIndexScaleWithInventory(
            os::Point{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, 0, 0.1, listing);
    }
    trackPictureSelected(listing);
}

void ZHInventoryDetailController_old::didToggleSavedStatus(const os::Ref<ZVVehicleInventory>& listing) {
    trackFavoritesChanged(listing);
}

void ZHInventoryDetailController_old::didExpandInventory(const os::Ref<ZVVehicleInventory>& listing) {
    if (auto parent = parentController(); parent && listing) parent->callOutSelectedDealer(listing->dealer());
    trackInventoryExpansion(listing);
    // Expanding a card changes the height of the content without a scroll, so the delegate is told
    // by hand.
    if (table_) scrollViewDidScroll(*table_);
}

// ---- Tracking ----

std::string ZHInventoryDetailController_old::pageNameForTracking() const {
    if (selectedSegment() == 1) return "localdealers_model_zip_results";
    // State 0 gives "new_model_car_inventory_srp"; another state, or no style, gives the name
    // starting with "used".
    return std::string(style() && style()->publicationState() == 0 ? "new" : "used") + "_model_car_inventory_srp";
}

void ZHInventoryDetailController_old::trackScreen() {
    sendEvent(pageNameForTracking(), kEventTypePageEnter, style(), nullptr, std::nullopt);
}

// Names the style does not have are left out rather than sent empty. With makeOnly the result
// holds the make at most; without a style it is empty.
os::Dictionary ZHInventoryDetailController_old::contentAttributes(bool makeOnly) const {
    os::Dictionary attributes;
    const auto& s = style();
    if (!s) return attributes;
    if (s->makeName()) attributes.set("Make", textValue(*s->makeName()));
    if (makeOnly) return attributes;
    if (s->modelName()) attributes.set("Model", textValue(*s->modelName()));
    if (s->year()) attributes.set("Year", textValue(std::to_string(*s->year())));
    if (s->subModelName()) attributes.set("Submodel", textValue(*s->subModelName()));
    attributes.set("isNew", textValue(s->publicationState() == 0 ? "yes" : "no"));
    return attributes;
}

// The offset is only reported, not applied: the caller passes just the listings to be named. It
// counts from 0 while the event counts from 1.
void ZHInventoryDetailController_old::trackViewInventoryWithOffset(const std::vector<os::Ref<ZVVehicleInventory>>& listings,
                                                                   long offset) {
    std::string ids = ZVVehicleInventory::inventoryIdList(listings);
    sendEvent(pageNameForTracking(), kEventTypeList, style(), nullptr,
              os::Dictionary{{"inv_id_start_index", textValue(std::to_string(offset + 1))}, {"inv_id_list", textValue(ids)}});
    os::kit::CrashReporter::sharedInstance()->logContentView("Inventory SRP", "Shopping", "inventorySRP_iPad",
                                                             contentAttributes(false));
}

// Here the offset also decides where the ids begin, so the caller passes the whole list.
void ZHInventoryDetailController_old::trackViewDealersWithOffset(const std::vector<os::Ref<ZVDealer>>& dealers, long offset) {
    std::string ids;
    for (std::size_t i = offset < 0 ? 0 : static_cast<std::size_t>(offset); i < dealers.size(); ++i) {
        const auto& d = dealers[i];
        // Dealers without a location id are skipped before the comma is added: ids 12, none and 31
        // give "12,31".
        if (!d || !d->locationId() || d->locationId()->text().empty()) continue;
        if (!ids.empty()) ids += ",";
        ids += d->locationId()->text();
    }
    sendEvent(pageNameForTracking(), kEventTypeList, style(), nullptr,
              os::Dictionary{{"loc_id_start_index", textValue(std::to_string(offset + 1))}, {"loc_id_list", textValue(ids)}});
    os::kit::CrashReporter::sharedInstance()->logContentView("Dealer SRP", "Shopping", "dealerSRP_iPad",
                                                             contentAttributes(true));
}

void ZHInventoryDetailController_old::trackInventoryExpansion(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    auto list = currentVehicle_ ? currentVehicle_->inventory() : nullptr;
    // The position comes from the vehicle's list, so it counts across all loaded pages.
    long index = list ? list->indexForInventory(listing) : 0;
    sendEvent(pageNameForTracking(), kEventTypeLinkClick, style(), listing,
              os::Dictionary{{"name", textValue("listing_detail")},
                             {"link_type", textValue("display_toggle")},
                             {"link_action", textValue(listing->expanded ? "expand" : "collapse")},
                             {"position", textValue(std::to_string(index + 1))}});
    // Opening a card counts as entering a page; closing it sends only the click.
    if (listing->expanded) {
        setIsPageTracked(false);
        trackScreen();
        os::kit::CrashReporter::sharedInstance()->logContentView("VIN Detail", "Shopping", "vinDetail_iPad",
                                                                 contentAttributes(false));
    }
}

// The number is sent exactly as given, so counting from 1 is up to the caller. Location id and
// phone number are left out when there is none.
void ZHInventoryDetailController_old::trackDealerSelectedWithIndex(const os::Ref<ZVDealer>& dealer, long number) {
    ZCTrackingService::sharedInstance()->setTid("inventoryListing");
    os::Dictionary params{{"name", textValue("listing_dlrname_link")}, {"position", textValue(std::to_string(number))}};
    if (dealer && dealer->locationId()) params.set("loc_id", textValue(dealer->locationId()->text()));
    if (dealer) {
        if (auto digits = ZCTextUtil::niceNamePhoneNumber(dealer->phoneNumber())) params.set("phone_number", textValue(*digits));
    }
    sendEvent(pageNameForTracking(), kEventTypeUserSelection, style(), nullptr, std::move(params));
}

void ZHInventoryDetailController_old::trackPictureSelected(const os::Ref<ZVVehicleInventory>& listing) {
    auto list = currentVehicle_ ? currentVehicle_->inventory() : nullptr;
    long index = list ? list->indexForInventory(listing) : 0;
    sendEvent(pageNameForTracking(), kEventTypeUserSelection, style(), listing,
              os::Dictionary{{"name", textValue("vin_photo_main")}, {"position", textValue(std::to_string(index + 1))}});
    // A photo opened from an expanded card is followed by another page entry; from a closed card
    // only the selection is sent.
    if (listing && listing->expanded) {
        setIsPageTracked(false);
        trackScreen();
    }
}

// Expects the listing's saved flag to hold the new state already: true is reported as "save_link",
// false as "unsave_link".
void ZHInventoryDetailController_old::trackFavoritesChanged(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    auto list = currentVehicle_ ? currentVehicle_->inventory() : nullptr;
    long index = list ? list->indexForInventory(listing) : 0;
    sendEvent(pageNameForTracking(), kEventTypeUserSelection, style(), listing,
              os::Dictionary{{"name", textValue(listing->saved ? "save_link" : "unsave_link")},
                             {"position", textValue(std::to_string(index + 1))}});
}

// Runs after the page has arrived, so page_num names the page just loaded. A page entry follows,
// as it does after a sort.
void ZHInventoryDetailController_old::trackLoadMoreInventory() {
    auto list = currentVehicle_ ? currentVehicle_->inventory() : nullptr;
    sendEvent(pageNameForTracking(), kEventTypePaginate, style(), nullptr,
              os::Dictionary{{"direction", textValue("load_more")},
                             {"page_num", textValue(std::to_string(list ? list->lastPageLoaded : 0))}});
    setIsPageTracked(false);
    trackScreen();
}

void ZHInventoryDetailController_old::trackLoadMoreDealers() {
    auto list = currentVehicle_ ? currentVehicle_->dealers() : nullptr;
    sendEvent(pageNameForTracking(), kEventTypePaginate, style(), nullptr,
              os::Dictionary{{"direction", textValue("load_more")},
                             {"page_num", textValue(std::to_string(list ? list->currentPage() : 0))}});
    setIsPageTracked(false);
    trackScreen();
}

// invSortOrder_ must hold the new order by now. The tid is changed between the two events, after
// the sort and before the page entry.
void ZHInventoryDetailController_old::trackInventorySort() {
    sendEvent(pageNameForTracking(), kEventTypeSort, style(), nullptr,
              os::Dictionary{{"criteria", textValue(ZVInventoryRepository::sortOrderToString(invSortOrder_))}});
    ZCTrackingService::sharedInstance()->setTid("sort");
    setIsPageTracked(false);
    trackScreen();
}

// Like trackInventorySort, this depends on the order being stored first: sortDealerships sets
// sortOrder_ well before it calls here.
void ZHInventoryDetailController_old::trackDealerSort() {
    os::Dictionary params;
    params.set("criteria", ZVDealerRepository::dealerSortOrderToString(sortOrder_));
    sendEvent(pageNameForTracking(), kEventTypeSort, style(), nullptr, std::move(params));
    ZCTrackingService::sharedInstance()->setTid("sort");
    setIsPageTracked(false);
    trackScreen();
}
