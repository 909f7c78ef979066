/*
 * Shows the stock of the nearest dealer in a table and searches it by text. syncUI adopts the
 * nearest dealer, reloadData fetches its stock into inventoryList, and startSearch filters that
 * stock on a background queue into searchResultsList. The table reads whichever list was last
 * passed to setTableDataSourceInventoryList, so rows, heights, header and taps agree. Late answers
 * are checked on the main queue: loads against dealer, searches against searchNumber_. Saving acts
 * at once, while removing a saved car waits for the answer to an alert.
 */
#include "app/yardmate/lot/ZVOnTheLotViewController.h"

#include <set>

#include "app/core/ZCTextUtil.h"
#include "app/listings/ZVInventoryTableViewCellUtility.h"
#include "app/listings/ZVVehicleInventoryTableViewCell.h"
#include "app/listings/detail/ZVInventoryDetailViewController.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/views/ZCDropBanner.h"
#include "app/yardmate/ZVYardMateTracking.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/ui/Button.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/UserDefaults.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"

namespace {
constexpr const char* kLotHeaderIdentifier = "Header";
}

std::string ZVOnTheLotViewController::noResultsText(const std::optional<std::string>& dealerName) {
    return dealerName.value_or("(null)") +
           " does not offer Zemvale Deal Anchor\u00ae. Select another dealership to use Yard Mate\u2120.";
}

void ZVOnTheLotViewController::registerScene() {
    zcscene::registerCodeScene<ZVOnTheLotViewController>(
        kStoryboard, kSceneIdentifier, [](ZVOnTheLotViewController& screen, const os::Rect&) { screen.buildView(); });
}

void ZVOnTheLotViewController::buildView() {
    auto root = makeRootView(os::Rect(0, 0, 320, 455));
    root->setBackgroundColor(os::Color::white());
    const double W = root->bounds().size.width, H = root->bounds().size.height;
    searchBar = os::make<os::SearchBar>(os::Rect(0, 0, W, 44));
    searchBar->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    searchBar->setPlaceholder("Search make, model, color, VIN, stock #");
    tableView = os::make<os::TableView>(os::Rect(0, 44, W, H - 44));
    tableView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    tableView->setSeparatorStyle(os::TableViewCellSeparatorStyle::None);
    tableView->setBackgroundColor(os::Color::fromRGB255(238, 238, 238));
    // Registers one prototype for each of the two identifiers that tableViewCellForRowAtIndexPath
    // dequeues; the names must stay the same in both places. The closure is handed to the table,
    // so it holds the table weakly: a strong reference would let the table keep itself alive.
    for (bool offer : {false, true}) {
        std::string identifier = offer ? "DealAnchorAndExclusiveTableViewCell" : "StandardTableViewCell";
        os::Weak<os::TableView> weakTable = tableView;
        tableView->registerPrototypeCell(identifier, [identifier, offer, weakTable]() -> os::Ref<os::TableViewCell> {
            auto t = weakTable.lock();
            return ZVVehicleInventoryTableViewCell::makePrototype(identifier, offer, t ? t->bounds().size.width : 320);
        });
    }
    noContentView = os::make<os::View>(os::Rect(0, 44, W, H - 44));
    noContentView->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    // Headed like the saved cars' empty page.
    auto heading = os::make<os::Label>(os::Rect(20, 60, W - 40, 30));
    heading->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    heading->setFont(os::Font::boldSystemFont(18));
    heading->setTextColor(os::Color::white());
    heading->setTextAlignment(os::TextAlignment::Center);
    heading->setText("Not on a Dealer's Lot");
    noContentView->addSubview(heading);
    auto text = os::make<os::Label>(os::Rect(20, 96, W - 40, 80));
    text->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    text->setNumberOfLines(4);
    text->setLineBreakMode(os::LineBreakMode::WordWrap);
    text->setTextAlignment(os::TextAlignment::Center);
    text->setFont(os::Font::systemFont(14));
    text->setTextColor(os::Color::white());
    text->setText("Walk onto a dealer's lot, or choose the dealer you are at with the dealer button, to see the "
                  "cars on the lot.");
    noContentView->addSubview(text);
    noContentView->setHidden(true);
    noResultsLabel = os::make<os::Label>(os::Rect(20, 100, W - 40, 90));
    noResultsLabel->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    noResultsLabel->setNumberOfLines(4);
    noResultsLabel->setLineBreakMode(os::LineBreakMode::WordWrap);
    noResultsLabel->setTextAlignment(os::TextAlignment::Center);
    noResultsLabel->setFont(os::Font::systemFont(15));
    noResultsLabel->setTextColor(os::Color::fromHex(0x555555));
    noResultsLabel->setHidden(true);
    activityIndicator = os::make<os::ActivityIndicatorView>(os::ActivityIndicatorViewStyle::Gray);
    activityIndicator->setHidesWhenStopped(true);
    activityIndicator->setCenter(os::Point{W / 2, 120});
    // Flexible margins on both sides keep the spinner centred when the width changes.
    activityIndicator->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    // Later subviews lie above earlier ones, so the messages and the spinner are drawn over the
    // table.
    for (const auto& v : std::initializer_list<os::Ref<os::View>>{tableView, searchBar, noContentView, noResultsLabel,
                                                                 activityIndicator})
        root->addSubview(v);
    auto me = self<ZVOnTheLotViewController>();
    tableView->setDataSource(std::static_pointer_cast<os::TableViewDataSource>(me));
    tableView->setDelegate(std::static_pointer_cast<os::TableViewDelegate>(me));
    searchBar->setDelegate(std::static_pointer_cast<os::SearchBarDelegate>(me));
    setView(root);
}

// The notification centre knows this object by its plain address, so it has to be removed before
// the memory goes.
ZVOnTheLotViewController::~ZVOnTheLotViewController() { os::NotificationCenter::defaultCenter()->removeObserver(this); }

void ZVOnTheLotViewController::viewDidLoad() {
    os::ViewController::viewDidLoad();
    inventoryRepository = ZVInventoryRepository::sharedInstance();
    filteringService = os::make<ZVInventoryFilteringService>();
    tableView->registerClassForHeaderFooterViewReuseIdentifier(
        [] { return os::make<os::TableViewHeaderFooterView>(kLotHeaderIdentifier); }, kLotHeaderIdentifier);
}

// syncUI runs on every appearance, so the stock is loaded again each time the screen comes back
// with a dealer, for instance from a listing's detail page.
void ZVOnTheLotViewController::viewWillAppear(bool animated) {
    os::ViewController::viewWillAppear(animated);
    observeApplicationActive();
    syncUI();
    trackScreen();
}

// The tip is tried here and again in nearestDealerChanged, because the second nearby dealer it
// needs may be found only after the screen has appeared.
void ZVOnTheLotViewController::viewDidAppear(bool animated) {
    os::ViewController::viewDidAppear(animated);
    observeNearestDealer();
    setupToolTip();
}

void ZVOnTheLotViewController::nearestDealerChanged() {
    syncUI();
    setupToolTip();
}

// Change the table's list through here rather than through the field: the reload of section 0 is
// what brings the rows and the header text in line with the new list. The check on tableView
// allows a call before the view is built.
void ZVOnTheLotViewController::setTableDataSourceInventoryList(os::Ref<ZVVehicleInventoryList> list) {
    tableDataSourceInventoryList_ = std::move(list);
    if (tableView) tableView->reloadSections({0}, os::TableViewRowAnimation::Fade);
}

void ZVOnTheLotViewController::syncUI() {
    auto nearest = ZVLocationService::sharedInstance()->currentLocation()->nearestDealer();
    // Compares the references, not the dealers' contents, so another object for the same dealer
    // also counts as a change. Both lists belong to the former dealer and are dropped. Raising
    // searchNumber_ makes a search still running on the old stock fail its check, so it cannot put
    // the former dealer's cars back into the table.
    if (dealer != nearest) {
        searchResultsList = nullptr;
        inventoryList = nullptr;
        ++searchNumber_;
        setTableDataSourceInventoryList(nullptr);
    }
    dealer = nearest;
    if (dealer) {
        tableView->setHidden(false);
        noContentView->setHidden(true);
        // Stays hidden while the load is under way; updateNoResultsLabel shows it again if the
        // dealer answers with no stock.
        noResultsLabel->setHidden(true);
        view()->setBackgroundColor(os::Color::white());
        reloadData();
    } else {
        tableView->setHidden(true);
        noContentView->setHidden(false);
        noResultsLabel->setHidden(true);
        view()->setBackgroundColor(os::Color::withRGBA(0.6, 0.6, 0.6, 1));
    }
}

// Needs a dealer, which it dereferences at once; syncUI calls it only after testing for one.
void ZVOnTheLotViewController::reloadData() {
    activityIndicator->startAnimating();
    os::log(os::LogLevel::Info, "MEASUREMENT.OnTheLot.reloadData = " + dealer->name().value_or("(null)"));
    os::Weak<ZVOnTheLotViewController> weak = self<ZVOnTheLotViewController>();
    // Remembers which dealer the request was for. The reply is compared with it and the stock is
    // read from it, because the dealer member may point elsewhere by then.
    auto loading = dealer;
    ZVInventoryRepository::sharedInstance()
        ->loadInventoryForDealerWithInventoryTypePageNumberPageSizeSortByAddStockPhotosCallbackAndCancellationKey(
            dealer, 0, 1, 1000, 2, true,
            [weak, loading](bool success) {
                // The reply moves to the main queue before it touches any view or field. The weak
                // reference lets the screen go away while a load is pending, in which case the
                // reply does nothing.
                os::DispatchQueue::main()->async([weak, loading, success] {
                    auto s = weak.lock();
                    if (!s) return;
                    s->activityIndicator->stopAnimating();
                    // A reply for a dealer no longer shown changes nothing.
                    if (s->dealer != loading) return;
                    if (success) {
                        s->inventoryList = loading->inventory();
                        // While search results are on show, fresh stock only replaces
                        // inventoryList. The user keeps the matches, and the next search or a
                        // cancel works from the new stock.
                        if (s->tableDataSourceInventoryList_ && s->tableDataSourceInventoryList_ == s->searchResultsList)
                            return;
                        s->setTableDataSourceInventoryList(s->inventoryList);
                        s->updateNoResultsLabel();
                    } else {
                        // The "does not offer" line is for a dealer that answered with no stock.
                        s->inventoryList = nullptr;
                        s->setTableDataSourceInventoryList(nullptr);
                    }
                });
            },
            nullptr);
}

// Judged by the dealer's stock, not by the list on show, so a search without matches does not
// bring up this label; headerText reports that case.
void ZVOnTheLotViewController::updateNoResultsLabel() {
    noResultsLabel->setHidden(inventoryList && inventoryList->inventoryCount() > 0);
    noResultsLabel->setText(noResultsText(dealer ? dealer->name() : std::nullopt));
}

// Answers null when no list is on show, and callers test for that. The cast is there because the
// table counts rows in long and the list takes a 32-bit index.
os::Ref<ZVVehicleInventory> ZVOnTheLotViewController::listingAtRow(long row) const {
    if (!tableDataSourceInventoryList_) return nullptr;
    return tableDataSourceInventoryList_->inventoryAtIndex(static_cast<std::int32_t>(row));
}

long ZVOnTheLotViewController::tableViewNumberOfRowsInSection(os::TableView&, long) {
    return tableDataSourceInventoryList_ ? tableDataSourceInventoryList_->inventoryCount() : 0;
}

os::Ref<os::TableViewCell> ZVOnTheLotViewController::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                   const os::IndexPath& path) {
    auto listing = listingAtRow(path.row);
    bool offer = listing && listing->isDealAnchorUnlocked();
    auto base = table.dequeueReusableCellWithIdentifier(offer ? "DealAnchorAndExclusiveTableViewCell" : "StandardTableViewCell");
    auto cell = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(base);
    // The table must be given a cell in any case. Without a listing, or with a cell of another
    // class, it gets the dequeued cell unconfigured, or a plain new one if nothing was dequeued.
    if (!cell || !listing) return base ? base : os::make<os::TableViewCell>();
    ZVInventoryTableViewCellUtility::configureInventoryCellWithInventoryWithDelegate(
        cell, listing, std::static_pointer_cast<ZVInventoryTVCDelegate>(self<ZVOnTheLotViewController>()));
    return cell;
}

std::optional<double> ZVOnTheLotViewController::tableViewHeightForRowAtIndexPath(os::TableView&, const os::IndexPath& path) {
    auto listing = listingAtRow(path.row);
    // Uses the same test as the choice of cell, so 380 goes with the deal anchor prototype and 361
    // with the standard one. Change the two tests together, or cells get the height of the other
    // layout.
    return listing && listing->isDealAnchorUnlocked() ? 380.0 : 361.0;
}

// The wording depends on which list the table reads, compared by identity. For the stock, or no
// list at all, zero gives an empty text; for a search list, zero gives "No matching vehicles
// found". A blank search also builds a list of its own, so 12 cars kept by it are counted as
// matches, not as vehicles.
std::string ZVOnTheLotViewController::headerText() const {
    long n = tableDataSourceInventoryList_ ? tableDataSourceInventoryList_->inventoryCount() : 0;
    std::string name = dealer ? dealer->name().value_or("(null)") : std::string("(null)");
    bool showsStock = !tableDataSourceInventoryList_ || tableDataSourceInventoryList_ == inventoryList;
    if (showsStock) return n == 0 ? std::string() : ZCTextUtil::countText(n, "vehicle", "vehicles") + " at " + name;
    return n == 0 ? std::string("No matching vehicles found") : ZCTextUtil::countText(n, "match", "matches") + " at " + name;
}

os::Ref<os::View> ZVOnTheLotViewController::tableViewViewForHeaderInSection(os::TableView& table, long) {
    auto header = table.dequeueReusableHeaderFooterViewWithIdentifier(kLotHeaderIdentifier);
    if (header) header->textLabel()->setText(headerText());
    return header;
}

// Works out the text again, so the header matches the list that is current when it is displayed. A
// view of another class yields null from the cast and is left alone.
void ZVOnTheLotViewController::tableViewWillDisplayHeaderViewForSection(os::TableView&, os::View& view, long) {
    auto header = dynamic_cast<os::TableViewHeaderFooterView*>(&view);
    if (!header) return;
    auto label = header->textLabel();
    label->setTextColor(os::Color::white());
    label->setFont(os::Font::fontWithName("HelveticaNeue-Bold", 12));
    label->setText(headerText());
    header->setBackgroundColor(os::Color::clear());
    header->contentView()->setBackgroundColor(os::Color::withRGBA(1 / 3.0, 1 / 3.0, 1 / 3.0, 0.98));
}

void ZVOnTheLotViewController::tableViewDidSelectRowAtIndexPath(os::TableView&, const os::IndexPath& path) {
    searchBar->resignFirstResponder();
    auto listing = listingAtRow(path.row);
    if (!listing) return;
    // Tracked before the notAvailable test, so a tap on a listing that opens no page is still
    // counted.
    trackInventorySelectedWithIndex(listing, path.row + 1);
    if (listing->notAvailable) return;
    auto detail = std::dynamic_pointer_cast<ZVInventoryDetailViewController>(
        os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier("InventoryViewController"));
    if (!detail) return;
    // The listing goes in before the push, so the detail screen has it by the time it is shown.
    detail->setInventory(listing);
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(detail, true);
}

void ZVOnTheLotViewController::scrollViewWillBeginDragging(os::ScrollView&) { searchBar->resignFirstResponder(); }

void ZVOnTheLotViewController::searchBarTextDidChange(os::SearchBar& bar, const std::string&) { startSearch(bar.text()); }

void ZVOnTheLotViewController::searchBarSearchButtonClicked(os::SearchBar& bar) {
    bar.resignFirstResponder();
    startSearch(bar.text());
}

void ZVOnTheLotViewController::searchBarCancelButtonClicked(os::SearchBar& bar) {
    bar.resignFirstResponder();
    // The first increment outdates searches already running; the second outdates one that setText
    // may start if it reports the change. From 5, for example, the number goes to 6, a search
    // started by setText takes 7, and the last step makes it 8, so neither 5 nor 7 can replace the
    // full stock shown next.
    ++searchNumber_;
    bar.setText("");
    ++searchNumber_;
    setTableDataSourceInventoryList(inventoryList);
}

void ZVOnTheLotViewController::searchBarTextDidBeginEditing(os::SearchBar& bar) { bar.setShowsCancelButton(true, true); }
void ZVOnTheLotViewController::searchBarTextDidEndEditing(os::SearchBar& bar) { bar.setShowsCancelButton(false, true); }

// Searches the whole stock rather than the list on show, so deleting a letter can bring cars back.
// The stock vector, text and service are copied into the closure, and the background part
// therefore reads no fields of the screen, which the main thread may be changing.
void ZVOnTheLotViewController::startSearch(const std::string& text) {
    std::vector<os::Ref<ZVVehicleInventory>> stock = inventoryList ? inventoryList->listings()
                                                                   : std::vector<os::Ref<ZVVehicleInventory>>{};
    // Numbers the searches so that they may finish in any order: if "f" got 1 and "fo" got 2, a
    // late result for 1 finds searchNumber_ at 2 and is dropped.
    const std::uint64_t number = ++searchNumber_;
    auto service = filteringService ? filteringService : os::make<ZVInventoryFilteringService>();
    os::Weak<ZVOnTheLotViewController> weak = self<ZVOnTheLotViewController>();
    const std::string page = pageName();
    os::DispatchQueue::global()->async([weak, stock, text, number, service, page] {
        auto results = service->filterInventoryItemsWithSearchTerms(stock, text);
        os::DispatchQueue::main()->async([weak, results, number] {
            auto s = weak.lock();
            // Only the latest search started is shown.
            if (!s || number != s->searchNumber_) return;
            auto list = ZVVehicleInventoryList::inventoryList();
            // The service answers null for an empty stock; the list then stays empty and is shown
            // as a search without matches.
            if (results)
                for (const auto& l : results->items()) list->addInventory(l);
            // Kept beside the table's own reference because reloadData compares the two to tell
            // whether a search is on show.
            s->searchResultsList = list;
            s->setTableDataSourceInventoryList(list);
        });
        // Runs for every search, including those whose results are dropped as outdated. The set
        // removes repeats and sorts the values: Red, Ford, Ford becomes "Ford,Red".
        std::set<std::string> distinct;
        if (results)
            for (const auto& values : results->matchedItemTerms()) distinct.insert(values.begin(), values.end());
        std::string joined;
        for (const auto& v : distinct) joined += (joined.empty() ? "" : ",") + v;
        zvYardMateTrackEvent("yard_mate_on_the_lot", kEventTypeSearch, nullptr,
                             os::Dictionary{{"terms", text},
                                            {"count", static_cast<long>(results ? results->items().size() : 0)},
                                            {"matched_terms", joined}});
    });
}

// Looks up the row from the cell at the time of the tap, as cells are reused for other rows. An
// unsaved listing is saved at once; a saved one is only remembered in selectedInventory, and
// nothing changes until the alert is answered.
void ZVOnTheLotViewController::inventorySaveStateChanged(ZVVehicleInventoryTableViewCell& cell) {
    auto path = tableView->indexPathForCell(cell.self<ZVVehicleInventoryTableViewCell>());
    if (!path) return;
    auto listing = listingAtRow(path->row);
    if (!listing) return;
    if (listing->saved) {
        selectedInventory = listing;
        removeAlert_ = os::make<os::AlertView>(std::string(kRemoveTitle), std::nullopt,
                                               std::static_pointer_cast<os::AlertViewDelegate>(self<ZVOnTheLotViewController>()),
                                               std::string("Cancel"), std::vector<std::string>{"Yes"});
        removeAlert_->show();
        return;
    }
    inventoryRepository->addToRemoteSavedInventory(listing);
    trackFavoritesChanged(listing);
    // Set from the listing after the repository call, so the button follows the listing's own flag
    // rather than assuming the save worked.
    if (auto button = cell.saveButton()) button->setSelected(listing->saved);
    showSavedBanner();
}

void ZVOnTheLotViewController::showSavedBanner() {
    auto nav = navigationController();
    // Uses the view of whichever controller is visible in the navigation stack, or this screen's
    // view when there is none.
    auto top = nav ? nav->visibleViewController() : nullptr;
    ZCDropBanner::show(top ? *top->view() : *view(), view()->frame().size.width, kSavedBannerText, 0.4);
}

void ZVOnTheLotViewController::alertViewClickedButtonAtIndex(os::AlertView&, long buttonIndex) {
    // Both fields are cleared before any return, so a cancelled question leaves no listing behind
    // for the next one. Button 0 is Cancel and 1 is Yes.
    removeAlert_ = nullptr;
    auto listing = selectedInventory;
    selectedInventory = nullptr;
    if (buttonIndex != 1 || !listing) return;
    // The listing the question was about, wherever its row is now.
    inventoryRepository->unsaveRemoteInventory(listing);
    trackFavoritesChanged(listing);
    if (!tableDataSourceInventoryList_) return;
    // The row is looked up again because a search or reload may have moved the listing while the
    // alert was open. If it is no longer in the list, the removal has been made and there is no
    // button to update.
    std::int32_t row = tableDataSourceInventoryList_->indexForInventory(listing);
    if (row == ZVVehicleInventoryList::kNotFound) return;
    if (auto cell = std::dynamic_pointer_cast<ZVVehicleInventoryTableViewCell>(
            tableView->cellForRowAtIndexPath(os::IndexPath::forRowInSection(row, 0))))
        if (auto button = cell->saveButton()) button->setSelected(listing->saved);
}

void ZVOnTheLotViewController::setupToolTip() {
    auto defaults = os::UserDefaults::standardUserDefaults();
    auto location = ZVLocationService::sharedInstance()->currentLocation();
    // The tip needs at least two nearby dealers to choose between. With fewer, the method returns
    // before the key is written, so the one showing is kept for a later visit.
    if (location->nearestDealers().size() < 2 || defaults->boolForKey(kToolTipShownKey)) return;
    defaults->setBoolForKey(true, kToolTipShownKey);
    toolTipImageView = os::make<os::ImageView>(os::Rect(0, 0, 0, 0));
    toolTipImageView->setImage(os::ImageRegistry::imageNamed("DealerSelectionToolTip"));
    os::Weak<ZVOnTheLotViewController> weak = self<ZVOnTheLotViewController>();
    // The screen's view holds the recognizer and the recognizer holds this closure, so a strong
    // reference to the screen would keep it alive for good.
    tapGesture = os::make<os::TapGestureRecognizer>([weak](const os::Ref<os::GestureRecognizer>&) {
        if (auto s = weak.lock()) s->dismissToolTip();
    });
    view()->addGestureRecognizer(tapGesture);
    view()->addSubview(toolTipImageView);
    auto tip = toolTipImageView;
    os::ViewAnimation::animateWithSpring(0.6, 0, 0.55, 10, 0, [tip] { tip->setFrame(os::Rect(5, 0, 233, 60)); });
    // Keeps a tap meant to close the tip from also selecting a row. Only dismissToolTip turns
    // touches on again, so whatever removes the tip has to go through it.
    tableView->setUserInteractionEnabled(false);
}

void ZVOnTheLotViewController::dismissToolTip() {
    tableView->setUserInteractionEnabled(true);
    if (toolTipImageView) toolTipImageView->removeFromSuperview();
    // The recognizer covers the whole view, so it is removed with the tip and later taps are left
    // to the table and search bar.
    if (tapGesture) view()->removeGestureRecognizer(tapGesture);
    toolTipImageView = nullptr;
    tapGesture = nullptr;
}

void ZVOnTheLotViewController::trackScreen() {
    zvYardMateTrackEvent("yard_mate_on_the_lot", kEventTypePageEnter, nullptr, std::nullopt);
}

void ZVOnTheLotViewController::trackInventorySelectedWithIndex(const os::Ref<ZVVehicleInventory>& listing, long) {
    zvYardMateTrackEvent("yard_mate_on_the_lot", kEventTypeUserSelection, listing, std::nullopt);
    zvYardMateSetTid("inventory_cell");
}

// Chooses the event from listing->saved as it stands now, so it has to be called after the
// repository call that saves or removes the listing, as both callers do.
void ZVOnTheLotViewController::trackFavoritesChanged(const os::Ref<ZVVehicleInventory>& listing) {
    zvYardMateTrackEvent("yard_mate_on_the_lot", listing->saved ? kEventTypeSave : kEventTypeUnsave, listing,
                         os::Dictionary{{"is_da", listing->isPriceGuaranteed() ? "1" : "0"}});
}
