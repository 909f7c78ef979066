/*
 * Loads a query's listings page by page into a table and handles the taps on them.
 * setInventoryQuery() starts the work: it drops the old list, fetches facets when needed, then
 * asks the listing handler for the first page; scrolling past the end asks for the next. Replies
 * are moved to the main queue and checked against queryNumber_, so one from an earlier query is
 * dropped. The table methods read inventoryList_, while a row's saved state is read from the
 * repository when the row is built. Tracking calls accompany appearances, selections, saves and
 * paging.
 */
#include "app/listings/ZVInventoryListViewController.h"

#include "app/core/ZCInjected.h"
#include "app/listings/detail/ZVInventoryDetailViewController.h"

#include "app/inventory/GroupedStyleInventoryListingHandler.h"
#include "app/inventory/ZVGroupedInventoryService.h"
#include "app/inventory/ZVUsedInventoryListingHandler.h"
#include "app/inventory/ZVUsedInventoryService.h"
#include "app/listings/ZVInventoryDealerOffers.h"
#include "app/listings/ZVInventoryTableViewCellUtility.h"
#include "app/listings/ZVListingTrackedInventory.h"
#include "app/listings/ZVOlderInventoryListingHandler.h"
#include "app/listings/ZVListingTrackedVehicle.h"
#include "app/listings/ZVUnlockedAlertAnimating.h"
#include "app/listings/ZVVehicleInventoryTableViewCell.h"
#include "app/shell/abtests/ABTestConstants.h"
#include "app/shell/abtests/ZCABTestingService.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/widgets/activity/ZCSpinner.h"
#include "app/widgets/views/ZCDropBanner.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "kits/crashreport/CrashReporter.h"
#include "os/base/NotificationCenter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/ActivityIndicatorView.h"
#include "os/ui/Button.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"

namespace {

// The values are all text, so callers convert numbers first. If a key occurs twice, the later
// value replaces the earlier one.
os::Dictionary textParams(std::initializer_list<std::pair<const char*, std::string>> pairs) {
    os::Dictionary d;
    for (const auto& [key, value] : pairs) d[key] = os::Value(value);
    return d;
}

}  // namespace

// Starts with a new query and list rather than null ones, so the table can ask for its rows before
// a query has been set.
ZVInventoryListViewController::ZVInventoryListViewController()
    : inventoryQuery_(os::make<ZVInventoryQuery>()), inventoryList_(os::make<ZVVehicleInventoryList>()) {}

ZVInventoryListViewController::~ZVInventoryListViewController() {
    // The centre knows this object by its raw address, so the registration has to end here. If the
    // view was not loaded, observing_ is false and there is nothing to remove.
    if (observing_) os::NotificationCenter::defaultCenter()->removeObserver(this);
}

os::Ref<ZVInventoryRepository> ZVInventoryListViewController::inventoryRepository() const {
    return ZVInventoryRepository::sharedInstance();
}

unsigned ZVInventoryListViewController::supportedInterfaceOrientations() const {
    return os::InterfaceOrientationMaskPortrait;
}

// The one test for the row kind. Both the cell identifier and the row height depend on it; with
// different tests an offer card could end up in a row of standard height.
bool ZVInventoryListViewController::usesOfferRow(const ZVVehicleInventory& l) {
    return l.isPriceGuaranteed() || l.isSecondGoInventory;
}

// ---- View ----

void ZVInventoryListViewController::loadView() {
    // The scene of the embedding screens' container: the table with both prototypes and the
    // first-page spinner.
    auto root = os::make<os::View>(os::Rect(0, 0, 320, 480));
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    root->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    auto table = os::make<os::TableView>(root->bounds());
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    table->setSeparatorStyle(os::TableViewCellSeparatorStyle::None);
    for (bool offer : {false, true}) {
        std::string identifier = offer ? dealAnchorExclusiveCellIdentifier() : inventoryCellIdentifier();
        // The table keeps the closure below, so a strong reference to the table inside it would
        // form a cycle. The width is read when a cell is made, with 320 if the table is gone.
        os::Weak<os::TableView> weakTable = table;
        table->registerPrototypeCell(identifier, [identifier, offer, weakTable]() -> os::Ref<os::TableViewCell> {
            auto t = weakTable.lock();
            return ZVVehicleInventoryTableViewCell::makePrototype(identifier, offer, t ? t->bounds().size.width : 320);
        });
    }
    root->addSubview(table);
    auto spinner = zcspinner::add(*root, os::Point{160, 120},
                                  os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    loadFailedView_ = os::make<ZCLoadFailedView>(root->bounds());
    root->addSubview(loadFailedView_);
    auto nothing = os::make<os::Label>(os::Rect(20, 60, root->bounds().size.width - 40, 60));
    nothing->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    nothing->setText(kNoMatchText);
    nothing->setNumberOfLines(0);
    nothing->setTextAlignment(os::TextAlignment::Center);
    nothing->setTextColor(os::Color::fromHex(0x777777));
    nothing->setFont(os::Font::systemFont(15));
    // Stays hidden until load() learns that a successful first page brought no listings.
    nothing->setHidden(true);
    root->addSubview(nothing);
    noMatchLabel_ = nothing;
    setView(root);
    tableView_ = table;
    activityIndicator_ = spinner;
    auto self = this->self<ZVInventoryListViewController>();
    table->setDataSource(self);
    table->setDelegate(self);
}

void ZVInventoryListViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    if (auto table = tableView()) table->setAccessibilityLabel("Inventory Listings");
    // The default offers return no animator, hence the null tests here and in the transition
    // methods.
    unlockedAlertAnimationController_ = zvDealerOffers()->makeUnlockedAlertAnimationController();
    if (unlockedAlertAnimationController_) unlockedAlertAnimationController_->setIsPresenting(false);
    // Made once and kept off the table; it is attached while a further page loads and taken off
    // when that load ends.
    footerView_ = os::make<os::View>(os::Rect(0, 0, view()->frame().size.width, 44));
    auto spinner = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    // The footer's origin is 0, 0, so its centre in its parent is also the centre of its own area:
    // 160, 22 at width 320. With another origin the spinner would sit off centre.
    spinner->setCenter(footerView_->center());
    spinner->startAnimating();
    footerView_->addSubview(spinner);
    observeSavedChanges();
}

void ZVInventoryListViewController::observeSavedChanges() {
    // A save or unsave the account refused is undone by the repository; the rows follow.
    os::Weak<ZVInventoryListViewController> weak = self<ZVInventoryListViewController>();
    // The handler may run on the posting thread, so the reload is moved to the main queue. The
    // controller is held weakly throughout, and a reload that comes after its end does nothing.
    auto reload = [weak](const os::Notification&) {
        os::DispatchQueue::main()->async([weak] {
            if (auto self = weak.lock())
                if (auto table = self->tableView()) table->reloadData();
        });
    };
    auto center = os::NotificationCenter::defaultCenter();
    // A reload is enough for both notifications, because building a row reads its saved state from
    // the repository again.
    center->addObserver(this, reload, ZVInventoryRepository::kInventorySavedNotification);
    center->addObserver(this, reload, ZVInventoryRepository::kInventoryUnSavedNotification);
    observing_ = true;
}

void ZVInventoryListViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    // Saved states may have changed while another screen was in front; reloading makes the rows
    // read them again.
    if (auto table = tableView()) table->reloadData();
}

void ZVInventoryListViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    // Under another recipe no alert is looked for. The search covers the listings loaded so far,
    // so an appearance before the first page has arrived finds none.
    if (ZCABTestingService::sharedInstance()->abTestRecipe(ABTestConstants::CampaignPriceUnlock,
                                                           ABTestConstants::PriceUnlockRecipeB))
        abTestPriceUnlockAlert();
    trackScreen();
}

// ---- Loading ----

std::shared_ptr<ZVInventoryListingHandler> ZVInventoryListViewController::makeListingHandler(
    const os::Ref<ZVInventoryQuery>& query) {
    // A dealer's stock, or stock without a dealer, goes through the older API, which sends both.
    if (ZVOlderInventoryListingHandler::handlesQuery(*query)) return std::make_shared<ZVOlderInventoryListingHandler>(query);
    // Reached only when the older API has declined the query. That test has to stay first, or a
    // dealer query with publication state 0 would get the grouped handler.
    if (query->publicationState == 0) return GroupedStyleInventoryListingHandler::create(query);
    return os::make<ZVUsedInventoryListingHandler>(query);
}

std::shared_ptr<ZVInventoryService> ZVInventoryListViewController::inventoryServiceForQuery(const ZVInventoryQuery& query) {
    // Supplies the facets for loadFacets() and looks at the publication state alone, so a query
    // whose pages go through the older handler still gets its facets from one of these two
    // services.
    if (query.publicationState == 0) return ZVGroupedInventoryService::groupedInventoryServiceShared();
    return ZVUsedInventoryService::usedInventoryServiceShared();
}

void ZVInventoryListViewController::setInventoryQuery(const os::Ref<ZVInventoryQuery>& query) {
    // A null query becomes a new one, so the rest of the class can dereference the member without
    // a test.
    inventoryQuery_ = query ? query : os::make<ZVInventoryQuery>();
    // Marks replies still on their way as outdated. If a request made under number 4 is running,
    // the counter becomes 5 and the reply carrying 4 is dropped.
    ++queryNumber_;
    // Has to be cleared here: a dropped reply returns before it resets the flag, and
    // loadNextPage() would then refuse to start.
    isLoadingInventory_ = false;
    // A new list rather than an emptied one, so anyone still holding the old list keeps its
    // listings unchanged.
    inventoryList_ = os::make<ZVVehicleInventoryList>();
    if (vehicle_) vehicle_->setInventory(inventoryList_);
    groupedListingHandler_ = makeListingHandler(inventoryQuery_);
    if (loadFailedView_) loadFailedView_->dismiss();
    if (auto label = noMatchLabel()) label->setHidden(true);
    if (auto spinner = activityIndicator()) spinner->startAnimating();
    // Facets come first and the page follows in the completion, which also runs when the facets
    // fail. Once loaded, they are reused until a query has a changed location.
    if (!isFacetsLoaded_ || inventoryQuery_->isLocationChanged) {
        os::Weak<ZVInventoryListViewController> weak = self<ZVInventoryListViewController>();
        loadFacets([weak] {
            if (auto self = weak.lock()) self->load();
        });
    } else {
        load();
    }
}

void ZVInventoryListViewController::load() {
    os::Weak<ZVInventoryListViewController> weak = self<ZVInventoryListViewController>();
    // This completion runs after a success and after a failure, but not when no load was started
    // or the query was replaced meanwhile.
    loadNextPage([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableView()) {
            table->reloadData();
            // Also takes off a footer left by a further page of the previous query, whose dropped
            // reply did not run its own completion.
            table->setTableFooterView(nullptr);
        }
        if (auto spinner = self->activityIndicator()) spinner->stopAnimating();
        // The failure view is for a load that failed with nothing to show; rows already present
        // stay without it.
        if (self->lastPageFailed_ && self->inventoryList_->inventoryCount() == 0 && self->loadFailedView_) {
            os::Weak<ZVInventoryListViewController> again = self;
            // The retry sets the same query again, so it passes through the whole reset and gets a
            // new number.
            self->loadFailedView_->showMessage(kLoadFailedText, [again] {
                if (auto s = again.lock()) s->setInventoryQuery(s->inventoryQuery_);
            });
        } else if (auto label = self->noMatchLabel()) {
            // Shown only after a success with no listings, since a failure does not prove that
            // there are no matches.
            label->setHidden(self->lastPageFailed_ || self->inventoryList_->inventoryCount() != 0);
        }
    });
}

// Returns whether a request was started. On false the completion is not called, so the caller must
// not wait for it.
bool ZVInventoryListViewController::loadNextPage(Block completion) {
    auto handler = groupedListingHandler_;
    // Refuses while a page is loading, before a query has made a handler, and at the end of the
    // results. The spinner is stopped because this call brings no completion that would do it.
    if (isLoadingInventory_ || !handler || !handler->hasMoreInventory()) {
        if (auto spinner = activityIndicator()) spinner->stopAnimating();
        return false;
    }
    isLoadingInventory_ = true;
    // Copied now, to be compared with the member when the reply arrives.
    std::uint64_t number = queryNumber_;
    os::Weak<ZVInventoryListViewController> weak = self<ZVInventoryListViewController>();
    handler->loadNextPage([weak, number, completion](bool success, os::Ref<ZVVehicleInventoryList> list) {
        // Blocks on the main queue run one after another, so the number, the list and the flag
        // need no lock.
        os::DispatchQueue::main()->async([weak, number, completion, success, list] {
            auto self = weak.lock();
            if (!self || self->queryNumber_ != number) return;
            self->lastPageFailed_ = !(success && list);
            if (success && list) {
                self->inventoryList_->appendInventoryList(*list);
                // The count passed on is the handler's total of matches, not the number of rows
                // loaded: with 25 rows out of 300 it is 300.
                if (auto d = self->delegate())
                    d->updateResultCountLabel(static_cast<long>(self->groupedListingHandler_->totalInventoryCount()));
            }
            // A failed page keeps the count line as it was and the rows shown so far.
            if (completion) completion();
            // Cleared after the completion, so a scroll event caused by its table reload cannot
            // start another page while this one is still being handled.
            self->isLoadingInventory_ = false;
        });
    });
    return true;
}

// Calls the completion at once when the facets are in place, otherwise after the reply, even a
// failed one. A reply for a replaced query calls nothing, because the newer query runs its own
// load.
void ZVInventoryListViewController::loadFacets(Block completion) {
    if (isFacetsLoaded_ && !inventoryQuery_->isLocationChanged) {
        if (completion) completion();
        return;
    }
    auto service = inventoryServiceForQuery(*inventoryQuery_);
    std::uint64_t number = queryNumber_;
    os::Weak<ZVInventoryListViewController> weak = self<ZVInventoryListViewController>();
    service->getFacetsForVehicle(
        inventoryQuery_, [weak, number, completion](bool success, std::optional<ZVFacetDictionary> facets, std::int64_t) {
            os::DispatchQueue::main()->async([weak, number, completion, success, facets = std::move(facets)] {
                auto self = weak.lock();
                if (self && self->queryNumber_ != number) return;
                // A success without facets counts as a failure.
                if (!success || !facets) {
                    // The listings still have to load without facets. isFacetsLoaded_ is not set
                    // here, so if it was false the next query asks again.
                    if (completion) completion();
                    return;
                }
                if (!self) return;
                auto d = self->delegate();
                // An empty reply is not handed on, and a delegate has to opt in through
                // respondsToUpdateFilters() to get one at all.
                if (!facets->empty() && d && d->respondsToUpdateFilters()) d->updateFilters(flattenFacetsToNames(*facets));
                // Set even for an empty reply, which counts as an answer and is not asked for
                // again until the location changes.
                self->isFacetsLoaded_ = true;
                if (completion) completion();
            });
        });
}

ZVInventoryDelegate::FilterNames ZVInventoryListViewController::flattenFacetsToNames(const ZVFacetDictionary& facets) {
    ZVInventoryDelegate::FilterNames names;
    for (const auto& [key, values] : facets) {
        // Creates the entry before looking at the values, so a key keeps its place even without
        // names. The values Red, null and Blue give Red and Blue.
        auto& out = names[key];
        for (const auto& facet : values)
            if (facet) out.push_back(facet->name());
    }
    return names;
}

// ---- Table ----

long ZVInventoryListViewController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    return inventoryList_->inventoryCount();
}

os::Ref<os::TableViewCell> ZVInventoryListViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                        const os::IndexPath& path) {
    auto listing = inventoryList_->inventoryAtIndex(static_cast<std::int32_t>(path.row));
    // The table needs some cell for a row it asks about, so a row without a listing gets a blank
    // one.
    if (!listing) return os::make<os::TableViewCell>();
    // Has to precede the configuration of the cell. inventorySaveStateChanged() later tests the
    // same flag to choose between saving and asking.
    listing->saved = inventoryRepository()->isSaved(listing);
    std::string identifier = usesOfferRow(*listing) ? dealAnchorExclusiveCellIdentifier() : inventoryCellIdentifier();
    auto cell = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(table.dequeueReusableCellWithIdentifier(identifier));
    if (!cell) return os::make<os::TableViewCell>();
    ZVInventoryTableViewCellUtility::configureInventoryCellWithInventoryWithDelegate(
        cell, listing, std::static_pointer_cast<ZVInventoryTVCDelegate>(self<ZVInventoryListViewController>()));
    return cell;
}

std::optional<double> ZVInventoryListViewController::tableViewHeightForRowAtIndexPath(os::TableView&,
                                                                                     const os::IndexPath& path) {
    auto listing = inventoryList_->inventoryAtIndex(static_cast<std::int32_t>(path.row));
    // A row without a listing takes the standard height.
    return listing && usesOfferRow(*listing) ? kOfferRowHeight : kStandardRowHeight;
}

void ZVInventoryListViewController::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    selectedInventoryTableViewCell_ =
        std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(table.cellForRowAtIndexPath(path));
    table.deselectRowAtIndexPath(path, true);
    auto listing = inventoryList_->inventoryAtIndex(static_cast<std::int32_t>(path.row));
    if (!listing) return;
    // Comes before the availability test, so a tap on a listing that is not available is reported
    // although no screen opens.
    trackSelectedInventory(listing);
    auto storyboard = os::Storyboard::named("iPhone_Flexible");
    auto detail = storyboard ? storyboard->instantiateViewControllerWithIdentifier("InventoryViewController") : nullptr;
    if (!detail || listing->notAvailable) return;
    // The listing is handed over before the push, so the screen has it when it comes into view.
    if (auto screen = std::dynamic_pointer_cast<ZVInventoryDetailViewController>(detail)) screen->setInventory(listing);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(detail, true);
}

void ZVInventoryListViewController::scrollViewDidScroll(os::ScrollView& scrollView) {
    // Goes on only when the visible area reaches below the content. With a content height of 1000
    // and a frame of 480, offset 520 does nothing and 521 asks for a page; content shorter than
    // the frame passes even at offset 0.
    if (!(scrollView.contentSize().height < scrollView.contentOffset().y + scrollView.frame().size.height)) return;
    if (!groupedListingHandler_) return;
    os::Weak<ZVInventoryListViewController> weak = self<ZVInventoryListViewController>();
    bool started = loadNextPage([weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto table = self->tableView()) {
            table->reloadData();
            table->setTableFooterView(nullptr);
        }
    });
    // Scroll events during a running load end here, so they add neither reports nor footers.
    if (!started) return;
    trackLoadMoreWithIndex(inventoryQuery_->pageNum);
    // The completion runs in a later turn of the main queue, so it takes the footer off after this
    // line has attached it.
    if (auto table = tableView()) table->setTableFooterView(footerView_);
}

void ZVInventoryListViewController::scrollViewWillBeginDragging(os::ScrollView&) {
    os::NotificationCenter::defaultCenter()->post(kSwipeNotification, self<os::Object>());
}

// ---- Saving ----

void ZVInventoryListViewController::inventorySaveStateChanged(ZVVehicleInventoryTableViewCell& cell) {
    auto table = tableView();
    if (!table) return;
    auto cellRef = cell.self<ZVVehicleInventoryTableViewCell>();
    // Cells are reused, so the row is looked up at the time of the tap. Without a path the cell is
    // not in the table and the tap is ignored.
    auto path = table->indexPathForCell(cellRef);
    if (!path) return;
    auto listing = inventoryList_->inventoryAtIndex(static_cast<std::int32_t>(path->row));
    if (!listing) return;
    // A saved listing is not removed at once: the alert asks first, and
    // alertViewClickedButtonAtIndex() finishes the work on "Yes".
    if (listing->saved) {
        // Kept for the alert's answer, which arrives without the cell.
        selectedInventoryTableViewCell_ = cellRef;
        auto alert = os::make<os::AlertView>(std::string(kRemoveTitle), std::string(),
                                             std::static_pointer_cast<os::AlertViewDelegate>(self<ZVInventoryListViewController>()),
                                             std::string("Cancel"), std::vector<std::string>{"Yes"});
        alert->show();
        return;
    }
    // Has to come before the tracking and the button update, as both read listing->saved to tell
    // which way the change went.
    inventoryRepository()->addToRemoteSavedInventory(listing);
    trackFavoritesChangedWithInventoryIndex(listing, inventoryList_->indexForInventory(listing));
    if (auto button = cell.saveButton()) button->setSelected(listing->saved);
    showSavedBanner();
}

void ZVInventoryListViewController::showSavedBanner() {
    auto nav = navigationController();
    // The banner goes on the screen that the navigation controller shows, which need not be this
    // one because the list is embedded. Without a navigation controller there is no banner.
    auto top = nav ? nav->visibleViewController() : nullptr;
    if (top) ZCDropBanner::show(*top->view(), view()->frame().size.width, kSavedBannerText, 0.2);
}

void ZVInventoryListViewController::alertViewClickedButtonAtIndex(os::AlertView&, long buttonIndex) {
    // Button 0 is "Cancel" and button 1 is "Yes", in the order given when the alert was made.
    if (buttonIndex != 1) return;
    auto cell = selectedInventoryTableViewCell();
    auto table = tableView();
    if (!cell || !table) return;
    // Looked up again because the table may have been reloaded while the alert was open. If the
    // cell has no row any more, nothing is removed.
    auto path = table->indexPathForCell(cell);
    if (!path) return;
    auto listing = inventoryList_->inventoryAtIndex(static_cast<std::int32_t>(path->row));
    if (!listing) return;
    // As with saving, the change comes first, so that tracking and the button read the new state.
    inventoryRepository()->unsaveRemoteInventory(listing);
    trackFavoritesChangedWithInventoryIndex(listing, path->row);
    if (auto button = cell->saveButton()) button->setSelected(listing->saved);
}

// ---- The unlocked-prices alert ----

void ZVInventoryListViewController::abTestPriceUnlockAlert() {
    auto offers = zvDealerOffers();
    for (const auto& listing : inventoryList_->listings()) {
        auto dealer = listing->dealer();
        if (!dealer || !dealer->dealerId() || !dealer->name()) continue;
        const std::string& id = dealer->dealerId()->text();
        // The dealer must be unlocked and not yet announced, so several listings of one dealer do
        // not repeat the alert once it is registered.
        if (!offers->isDealerUnlocked(id) || offers->isDealerUnlockedAlertShown(id)) continue;
        auto alert = offers->unlockedPricesAlert(*dealer->name());
        // Without an alert to show, the dealer is not registered and the search goes on to the
        // next listing.
        if (!alert) continue;
        alert->view()->setFrame(view()->frame());
        alert->setModalPresentationStyle(os::ModalPresentationStyle::Custom);
        alert->setModalTransitionStyle(os::ModalTransitionStyle::CrossDissolve);
        // Makes this controller the source of the animators for showing and dismissing the alert.
        alert->setTransitioningDelegate(std::static_pointer_cast<os::TransitioningDelegate>(self<ZVInventoryListViewController>()));
        presentViewController(alert, true);
        // Lets the next appearance pass over this dealer and reach another one.
        offers->registerUnlockedDealerAlert(id);
        // One alert at a time: a further dealer is told at a later appearance.
        return;
    }
}

os::Ref<os::AnimatedTransitioning> ZVInventoryListViewController::animationControllerForPresentedController(
    const os::Ref<os::ViewController>&, const os::Ref<os::ViewController>&, const os::Ref<os::ViewController>&) {
    // One animator serves both directions, so the direction is set before it is handed out. A null
    // animator is returned as it is.
    if (unlockedAlertAnimationController_) unlockedAlertAnimationController_->setIsPresenting(true);
    return unlockedAlertAnimationController_;
}

os::Ref<os::AnimatedTransitioning> ZVInventoryListViewController::animationControllerForDismissedController(
    const os::Ref<os::ViewController>&) {
    if (unlockedAlertAnimationController_) unlockedAlertAnimationController_->setIsPresenting(false);
    return unlockedAlertAnimationController_;
}

// ---- Tracking ----

std::string ZVInventoryListViewController::pageName() const {
    // Without a vehicle, state 0 is used. If the state's word were "used" and the suffix "_map",
    // the result would be "used_model_car_inventory_srp_map"; a state without a word leaves the
    // leading underscore.
    std::string name = publicationStateToLowercase(vehicle_ ? vehicle_->publicationState() : 0).value_or("");
    name += "_model_car_inventory_srp";
    if (auto d = delegate()) name += d->pageNameSuffix();
    return name;
}

os::Ref<ZCTrackingService> ZVInventoryListViewController::trackingService() {
    return zcinject::orShared(trackingService_);
}

void ZVInventoryListViewController::trackScreen() {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), kEventTypePageEnter, ZVListingTrackedVehicle::from(vehicle_), nullptr, std::nullopt));
    os::Dictionary attributes;
    if (vehicle_) {
        auto put = [&](const char* key, const std::optional<std::string>& value) {
            // A missing value leaves its key out instead of sending empty text.
            if (value) attributes[key] = os::Value(*value);
        };
        put("Make", vehicle_->make());
        put("Model", vehicle_->model());
        put("Year", vehicle_->year());
        put("Submodel", vehicle_->submodel());
        attributes["isNew"] = os::Value(std::string(vehicle_->publicationState() == 0 ? "yes" : "no"));
    }
    // Without a vehicle the attributes are empty, but the view is still logged.
    os::kit::CrashReporter::sharedInstance()->logContentView(std::string("Inventory SRP"), std::string("Shopping"),
                                                            std::string("inventorySRP_iPhone"), attributes);
}

void ZVInventoryListViewController::trackSelectedInventory(const os::Ref<ZVVehicleInventory>& inventory) {
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), kEventTypeUserSelection, ZVListingTrackedVehicle::from(vehicle_),
        ZVListingTrackedInventory::from(inventory), std::nullopt));
    // Set after the event has been handed over, so this selection is tracked before the new value
    // is in place.
    trackingService()->setTid("inventory_cell");
}

void ZVInventoryListViewController::trackFavoritesChangedWithInventoryIndex(const os::Ref<ZVVehicleInventory>& inventory,
                                                                            long index) {
    if (!inventory) return;
    // The event type follows the current flag, so callers have to change the saved state before
    // calling.
    auto type = inventory->saved ? kEventTypeSave : kEventTypeUnsave;
    // The position counts from 0, so the first row is sent as "0".
    auto extra = textParams({{"is_da", inventory->isPriceGuaranteed() ? "1" : "0"}, {"position", std::to_string(index)}});
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), type, ZVListingTrackedVehicle::from(vehicle_), ZVListingTrackedInventory::from(inventory), extra));
}

void ZVInventoryListViewController::trackInventorySeenWithOffset(long offset) {
    if (!inventoryList_ || inventoryList_->inventoryCount() < 1) return;
    // Takes in all listings loaded so far, not just those from the offset on.
    std::string ids = ZVVehicleInventory::inventoryIdList(inventoryList_->listings());
    auto total = static_cast<long long>(inventoryList_->totalInventoryCount.value_or(0));
    // The offset counts from 0 and the reported index from 1, so offset 0 is sent as "1". A list
    // without a total reports "0" as its total count.
    auto extra = textParams({{"inv_id_start_index", std::to_string(offset + 1)},
                             {"inv_id_list", ids},
                             {"total_count", std::to_string(total)},
                             {"initial_da_count", std::to_string(initialDealAnchorCount_)}});
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), kEventTypeList, ZVListingTrackedVehicle::from(vehicle_), nullptr, extra));
}

void ZVInventoryListViewController::trackLoadMoreWithIndex(long index) {
    auto extra = textParams({{"direction", "load_more"}, {"page_num", std::to_string(index)}});
    trackingService()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        pageName(), kEventTypePaginate, ZVListingTrackedVehicle::from(vehicle_), nullptr, extra));
}
