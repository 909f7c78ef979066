/*
 * Loads the shopper's saved listings and shows them as cards under a header with a count and a
 * price sort. A load answers on the main queue and ends in updateContent, which refills the list
 * from the repository without repeated VINs, then updates the header, the expanded rows, the
 * parent's map pins and the table. Sorting reorders that same list in place. Card taps arrive
 * through the inventory delegate and go on to the parent screen, the dealer page and tracking.
 * Expanded rows are kept by index, so each change of the list's order or content has to be
 * followed by syncExpandedRows before the table reloads.
 */
#include "app/finder/saved/ZHSavedInventoryDetailController_old.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "app/widgets/bars/ZCSortByBar.h"
#include "app/core/ZCTextUtil.h"
#include "app/dealers/tablet/ZHDealerDetailController_old.h"
#include "app/finder/map/ZVVehicleInventoryTableController_old.h"
#include "app/finder/model/ZHStyleToVehicle.h"
#include "app/finder/saved/ZHSavedInventoryController.h"
#include "app/listings/ZVListingTrackedInventory.h"
#include "app/research/ZHResearchInterface.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/media/ZCPhotoAsset.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/widgets/screens/ZCCodeScene.h"
#include "app/widgets/tables/ZCSortMenu.h"
#include "app/widgets/views/ZCCamoflageView.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "os/base/NotificationCenter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/device/ImageRegistry.h"
#include "os/text/NumberFormatter.h"
#include "os/ui/Button.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/PopoverController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/StoryboardSegue.h"
#include "os/ui/TableView.h"
#include "os/ui/TableViewController.h"

namespace {

// The table starts at this height, and the spinner and both messages are placed from it too.
constexpr double kHeaderHeight = 44;
// The sort popover: two rows of 44 points, nothing under them.
const os::Size kSortMenuSize{300, 88};

os::Value textValue(std::string text) { return os::Value(std::move(text)); }

// Events from this screen pass through here, so they share one page name and carry no style. A
// null listing sends an event about the screen as a whole.
void sendEvent(const ZCTrackingName& type, const os::Ref<ZVVehicleInventory>& listing, std::optional<os::Dictionary> params) {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeStyleInventoryExtraParams(
        ZCTrackingName(ZHSavedInventoryDetailController_old::kPageName), type, nullptr,
        listing ? ZVListingTrackedInventory::from(listing) : nullptr, std::move(params)));
}

}  // namespace

void ZHSavedInventoryDetailController_old::registerScene(const std::string& storyboard) {
    // The sort button performs this segue by its identifier, so it has to be registered along with
    // the scene.
    auto sortSegue = zcsortmenu::popoverSegue(kSortSegue, kSortMenuSize);
    zcscene::registerCodeScene<ZHSavedInventoryDetailController_old>(
        storyboard, kSceneIdentifier, [](ZHSavedInventoryDetailController_old& screen, const os::Rect&) { screen.buildView(); },
        {sortSegue});
}

// ---- Prices ----

std::optional<double> ZHSavedInventoryDetailController_old::numberFromString(std::string_view text) {
    // Built once, on first use, and shared by later calls. The fixed locale makes "18500.5" read
    // the same whatever region the device is set to.
    static const os::Ref<os::NumberFormatter> reader = [] {
        auto f = os::make<os::NumberFormatter>();
        f->setNumberStyle(os::NumberFormatter::Style::Decimal);
        f->setLocale(os::Locale::posix());
        return f;
    }();
    return reader->numberFromString(text);
}

// The price the sort goes by: the MSRP for type "NEW", the inventory price for other types and for
// none. A missing or unreadable price counts as 0, which puts the listing first in ascending order
// and last in descending order.
double ZHSavedInventoryDetailController_old::sortPrice(const ZVVehicleInventory& listing) {
    bool isNew = listing.inventoryType() && *listing.inventoryType() == "NEW";
    const auto& text = isNew ? listing.msrpPrice() : listing.inventoryPrice();
    if (!text) return 0;
    return numberFromString(*text).value_or(0);
}

// Makes one asset for each media entry that is not null, with its paths and widths in the order
// the media gives them. A skipped entry leaves no gap, so an asset's index can be lower than that
// of its photo in the roll. A listing without photos gives an empty result.
std::vector<os::Ref<ZCPhotoAsset>> ZHSavedInventoryDetailController_old::convertInventoryPhotosToFlipperAssets(
    const ZVVehicleInventory& listing) {
    std::vector<os::Ref<ZCPhotoAsset>> assets;
    if (!listing.photos) return assets;
    for (const auto& media : listing.photos->photoRoll()) {
        if (!media) continue;
        os::Array paths, sizes;
        for (const auto& p : media->assetPaths()) paths.push_back(os::Value(p));
        for (long w : media->assetWidths()) sizes.push_back(os::Value(static_cast<std::int64_t>(w)));
        assets.push_back(os::make<ZCPhotoAsset>(
            os::Value(os::Dictionary{{"photoSrcs", os::Value(std::move(paths))}, {"photoSizes", os::Value(std::move(sizes))}})));
    }
    return assets;
}

// ---- View ----

void ZHSavedInventoryDetailController_old::buildView() {
    // The frames below are worked out for this starting size; the autoresizing masks carry them
    // over to the size the parent gives.
    auto root = makeRootView(os::Rect(0, 0, 600, 700));
    root->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    root->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    double W = root->bounds().size.width, H = root->bounds().size.height;
    // The sort button belongs to this screen's view, so a strong reference in its handler would
    // make a cycle and keep the screen alive.
    os::Weak<ZHSavedInventoryDetailController_old> weak = self<ZHSavedInventoryDetailController_old>();

    // The header bar carries the count line and the sort button.
    auto header = os::make<os::ImageView>(os::Rect(0, 0, W, kHeaderHeight));
    header->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    header->setBackgroundColor(os::Color::fromHex(0x3A3A3A));
    root->addSubview(header);

    // The count and sort controls sit on a clear view of their own over the bar, so both can be
    // hidden while the dark bar stays.
    auto summary = os::make<os::View>(os::Rect(0, 0, W, kHeaderHeight));
    summary->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    summary->setBackgroundColor(os::Color::clear());
    // At a width of 600 the count runs from 12 to 422, the sort label from 430 to 492 and the
    // button from 496 to 592, so the three do not overlap.
    auto count = os::make<os::Label>(os::Rect(12, 10, W - 190, 24));
    count->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    count->setFont(os::Font::boldSystemFont(17));
    count->setTextColor(os::Color::white());
    count->setAccessibilityLabel("Saved Count");
    auto [sortLabel, sortButton] = ZCSortByControls::make(
        os::Rect(W - 170, 10, 62, 24), os::Color::fromHex(0xCCCCCC), os::Rect(W - 104, 8, 96, 28), "Price", this,
        [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto s = weak.lock()) s->performSegueWithIdentifier(kSortSegue);
        });
    sortLabel->setTextAlignment(os::TextAlignment::Right);
    for (const os::Ref<os::View>& v : std::initializer_list<os::Ref<os::View>>{count, sortLabel, sortButton})
        summary->addSubview(v);
    // Hidden until updateContent has listings to count and sort.
    summary->setHidden(true);
    root->addSubview(summary);

    double tableTop = kHeaderHeight;
    auto table = os::make<os::TableView>(os::Rect(0, tableTop, W, H - tableTop));
    table->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    table->setBackgroundColor(os::Color::fromHex(0xEEEEEE));
    table->setSeparatorStyle(os::TableViewCellSeparatorStyle::None);
    table->setAccessibilityLabel("Saved Table");
    root->addSubview(table);

    // Half the width less half the spinner: at 600 it starts at 270 and is centred on 300. The two
    // flexible margins keep it centred when the width changes.
    auto spinner = os::make<ZCActivitySpinner>(os::Rect(W / 2 - 30, tableTop + 60, 60, 60));
    spinner->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin | os::AutoresizingFlexibleRightMargin);
    // Shares this screen's reference count while pointing at its spinner delegate base; the
    // listing delegate below is passed in the same way.
    spinner->setDelegate(std::shared_ptr<ZCActivitySpinnerDelegate>(self<ZHSavedInventoryDetailController_old>(),
                                                                    static_cast<ZCActivitySpinnerDelegate*>(this)));
    root->addSubview(spinner);

    auto failed = os::make<ZCLoadFailedView>(os::Rect(0, tableTop + 20, W, 160));
    failed->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    root->addSubview(failed);
    loadFailedView_ = failed;

    // What the list says while it holds no saved car; the list shows and hides it.
    auto nothingSaved = os::make<os::Label>(os::Rect(0, tableTop, W, 80));
    nothingSaved->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    nothingSaved->setBackgroundColor(os::Color::white());
    nothingSaved->setTextAlignment(os::TextAlignment::Center);
    nothingSaved->setNumberOfLines(0);
    nothingSaved->setFont(os::Font::systemFont(15));
    nothingSaved->setTextColor(os::Color::fromHex(0x666666));
    nothingSaved->setText(kNothingSavedText);
    nothingSaved->setAccessibilityLabel("No Saved Cars");
    nothingSaved->setHidden(true);
    root->addSubview(nothingSaved);
    noSavedView_ = nothingSaved;

    // Scene object: the table controller, fed from this list and reporting the card taps here.
    auto listings = os::make<ZVVehicleInventoryTableController_iPad_old>();
    // Called by hand because the table controller is made in code, with no nib loading to do it.
    listings->awakeFromNib();
    listings->setNoResultsView(nothingSaved);
    listings->setTable(table);
    listings->setInventoryDelegate(std::shared_ptr<ZVVehicleInventoryDelegate>(
        self<ZHSavedInventoryDetailController_old>(), static_cast<ZVVehicleInventoryDelegate*>(this)));

    setView(root);
    table_ = table;
    savedInventoryHeaderView_ = header;
    summaryView_ = summary;
    numberOfReviews_ = count;
    sortByLabel_ = sortLabel;
    sortBy_ = sortButton;
    activityIndicator_ = spinner;
    vehicleInventoryTableController_ = listings;
}

void ZHSavedInventoryDetailController_old::viewDidLoad() {
    ZHViewController::viewDidLoad();
    setTitle("Saved Cars");
    // An unsave (or save) the account did not take is undone by the repository: the list shows
    // the saved listings again at once.
    os::Weak<ZHSavedInventoryDetailController_old> weak = self<ZHSavedInventoryDetailController_old>();
    // Both notifications are also posted for ordinary changes, which carry no true flag and are
    // ignored here; a tap on a card already updates the list through didToggleSavedStatus.
    auto undone = [weak](const os::Notification& note) {
        const os::Value* flag = note.userInfo.find(ZVInventoryRepository::kUndoneKey);
        if (!flag || !flag->boolean().value_or(false)) return;
        // The notification may arrive on another thread, and updateContent touches views, so the
        // work moves to the main queue. The screen may be gone by then, hence the weak reference.
        os::DispatchQueue::main()->async([weak] {
            if (auto s = weak.lock()) s->updateContent();
        });
    };
    auto center = os::NotificationCenter::defaultCenter();
    center->addObserver(self<os::Object>(), undone, ZVInventoryRepository::kInventorySavedNotification);
    center->addObserver(self<os::Object>(), undone, ZVInventoryRepository::kInventoryUnSavedNotification);
    if (vehicleInventoryTableController_) {
        vehicleInventoryTableController_->setShowDealerInfo(true);
        vehicleInventoryTableController_->setOnSavedScreen(true);
    }
    // This screen has a list of its own to clear, filter and reorder; the repository's saved
    // listings are the source it is refilled from.
    inventoryList_ = ZVVehicleInventoryList::inventoryList();
    inventoryList_->totalInventoryCount = 0;
    // The positions matter: the row index is passed to sortSavedInventory as the type, where 1
    // means descending.
    invSorts_ = {"Lowest Price", "Highest Price"};
    if (savedInventoryHeaderView_) {
        // Without the image the bar keeps the plain dark colour set in buildView.
        if (auto image = os::ImageRegistry::imageNamed("vehicle_card_title_gradient")) {
            savedInventoryHeaderView_->setImage(image);
            savedInventoryHeaderView_->setContentMode(os::ContentMode::ScaleToFill);
        }
    }
    // The table runs from under the header bar to the list's foot, level with the map beside it.
}

void ZHSavedInventoryDetailController_old::viewWillAppear(bool animated) {
    ZHViewController::viewWillAppear(animated);
    currentSortOrder_ = 0;
    // Runs at each appearance, so listings saved on other screens meanwhile are picked up.
    loadSavedInventories();
}

void ZHSavedInventoryDetailController_old::viewDidAppear(bool animated) {
    ZHViewController::viewDidAppear(animated);
    trackScreen();
}

void ZHSavedInventoryDetailController_old::didRotateFromInterfaceOrientation(os::InterfaceOrientation from) {
    ZHViewController::didRotateFromInterfaceOrientation(from);
    if (table_) table_->reloadData();
}

// ---- Content ----

void ZHSavedInventoryDetailController_old::loadSavedInventories() {
    if (loadFailedView_) loadFailedView_->dismiss();
    if (activityIndicator_) activityIndicator_->startAnimating();
    // Each load takes the next number and its answer compares it with the latest. If load 1
    // answers after load 2 has started, 1 differs from 2 and the answer is dropped, leaving the
    // spinner to load 2.
    unsigned generation = ++loadGeneration_;
    os::Weak<ZHSavedInventoryDetailController_old> weak = self<ZHSavedInventoryDetailController_old>();
    ZVInventoryRepository::sharedInstance()->loadRemoteSavedInventoryWithCallback(1, [weak, generation](bool loaded) {
        os::DispatchQueue::main()->async([weak, generation, loaded] {
            auto s = weak.lock();
            // An answer overtaken by a later load is left to that one.
            if (!s || generation != s->loadGeneration_) return;
            // With no saved car to show, a failed load says so with a way to ask again.
            bool empty = !s->inventoryList_ || s->inventoryList_->inventoryCount() == 0;
            // The spinner offers its retry only when a load failed while earlier listings are
            // still on show. With an empty list the message below offers it instead, so there are
            // never two.
            if (s->activityIndicator_) s->activityIndicator_->stopAnimatingWithRetry(!loaded && !empty);
            if (!loaded) {
                if (empty && s->loadFailedView_) {
                    // A failed load does not prove that nothing is saved, so that label, perhaps
                    // left from an earlier load, must not stand beside the failure message.
                    if (s->noSavedView_) s->noSavedView_->setHidden(true);
                    // The message view keeps this action and belongs to the screen, so the action
                    // refers to the screen weakly.
                    os::Weak<ZHSavedInventoryDetailController_old> again = s;
                    s->loadFailedView_->showMessage(kLoadFailedText, [again] {
                        if (auto c = again.lock()) c->loadSavedInventories();
                    });
                }
                // Listings from an earlier load stay on show as they were.
                return;
            }
            // A fresh load starts with the cards collapsed. The flags have to be cleared before
            // updateContent, which derives the expanded rows from them.
            for (const auto& listing : ZVInventoryRepository::sharedInstance()->savedInventory())
                if (listing) listing->expanded = false;
            s->updateContent();
            if (s->table_ && s->vehicleInventoryTableController_) {
                // The table gets its data source and delegate here, after a successful load, so
                // until the first one it has no rows to ask for. The reload comes last because it
                // needs both in place.
                auto ds = s->vehicleInventoryTableController_;
                s->table_->setDataSource(std::shared_ptr<os::TableViewDataSource>(ds, static_cast<os::TableViewDataSource*>(ds.get())));
                s->table_->setDelegate(std::shared_ptr<os::TableViewDelegate>(ds, static_cast<os::TableViewDelegate*>(ds.get())));
                s->table_->reloadData();
            }
        });
    });
}

// Rebuilds the list from the repository's saved listings and brings what depends on it into line:
// count, header, messages, expanded rows, pins and table. It makes no request, so it also serves
// after a card's saved status changes or a change is undone.
void ZHSavedInventoryDetailController_old::updateContent() {
    if (!inventoryList_) return;
    // The table controller may still hold a different list from this one, so both are emptied.
    if (vehicleInventoryTableController_ && vehicleInventoryTableController_->inventoryList())
        vehicleInventoryTableController_->inventoryList()->clearAllInventory();
    inventoryList_->clearAllInventory();
    std::set<std::string> vins;
    for (const auto& listing : ZVInventoryRepository::sharedInstance()->savedInventory()) {
        if (!listing) continue;
        // A VIN saved twice shows once.
        if (listing->vin && !vins.insert(*listing->vin).second) continue;
        inventoryList_->addInventory(listing);
    }
    // The count is what the list shows: one per VIN.
    long total = inventoryList_->inventoryCount();
    inventoryList_->totalInventoryCount = total;
    char text[64];
    std::snprintf(text, sizeof text, "%i Inventory Saved", static_cast<int>(total));
    if (numberOfReviews_) numberOfReviews_->setText(text);
    inventoryList_->lastPageLoaded = 0;
    if (vehicleInventoryTableController_) vehicleInventoryTableController_->setInventoryList(inventoryList_);
    // The header controls and the label for an empty list are opposites: with no listings the
    // label shows, with one or more the controls do.
    if (summaryView_) summaryView_->setHidden(inventoryList_->inventoryCount() == 0);
    if (noSavedView_) noSavedView_->setHidden(inventoryList_->inventoryCount() > 0);
    syncExpandedRows();
    // The parent reads the listings back from this screen's list, so the pins can be made only
    // once it is refilled.
    if (auto parent = parentController()) parent->showSavedInventoryDealersInRangeOnMap();
    if (table_) table_->reloadData();
    trackViewInventoryWithOffset(inventoryList_->listings(), 0);
}

// Sorts the list in place, descending for type 1 and ascending for any other. Prices are read once
// beforehand, so the comparison does not parse text again and again. Listings at 20000, without a
// price and at 15000 come out ascending as no price, 15000, 20000.
void ZHSavedInventoryDetailController_old::sortSavedInventory(int type) {
    if (!inventoryList_) return;
    std::vector<std::pair<double, os::Ref<ZVVehicleInventory>>> priced;
    for (const auto& listing : inventoryList_->listings()) priced.emplace_back(listing ? sortPrice(*listing) : 0, listing);
    // Equal prices keep the saved order.
    std::stable_sort(priced.begin(), priced.end(), [type](const auto& a, const auto& b) {
        return type == 1 ? a.first > b.first : a.first < b.first;
    });
    // The pairs above hold references to the listings, so these outlive the clearing and can be
    // added back in their new order.
    inventoryList_->clearAllInventory();
    for (const auto& [price, listing] : priced) inventoryList_->addInventory(listing);
    // Set before the caller reports the sort, as trackInventorySort sends this value.
    currentSortOrder_ = type;
    syncExpandedRows();
    if (table_) table_->reloadData();
    trackViewInventoryWithOffset(inventoryList_->listings(), 0);
}

// The listings carry the expanded flag, while the table controller knows expanded rows by
// position. After a reorder the positions are stale, so the set is emptied and rebuilt: if just
// the second listing is expanded, the set holds the key for section 0, row 1.
void ZHSavedInventoryDetailController_old::syncExpandedRows() {
    if (!vehicleInventoryTableController_ || !inventoryList_) return;
    // A reference to the table controller's own set, so the changes below take effect there
    // directly.
    auto& rows = vehicleInventoryTableController_->expandedIndexPaths();
    rows.clear();
    const auto& listings = inventoryList_->listings();
    for (std::size_t i = 0; i < listings.size(); ++i)
        if (listings[i] && listings[i]->expanded)
            rows.insert(ZVVehicleInventoryTableController_old::stringForIndexPath(os::IndexPath{0, static_cast<long>(i)}));
}

long ZHSavedInventoryDetailController_old::positionOf(const os::Ref<ZVVehicleInventory>& listing) const {
    // Tracking counts from 1: the listing at index 2 is reported as position 3.
    return (inventoryList_ ? inventoryList_->indexForInventory(listing) : 0) + 1;
}

void ZHSavedInventoryDetailController_old::activitySpinnerRetryTapped(ZCActivitySpinner&) { loadSavedInventories(); }

// ---- Cards ----

void ZHSavedInventoryDetailController_old::didSelectDealer(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    auto board = os::Storyboard::named(zhresearch::kStyleDetailStoryboard);
    auto page = board ? os::cast<ZHDealerDetailController_old>(
                            board->instantiateViewControllerWithIdentifier(ZHDealerDetailController_old::kSceneIdentifier))
                      : nullptr;
    if (!page) return;
    page->setDealer(listing->dealer());
    page->setVehicle(ZHStyleToVehicle::sharedInstance()->getVehicleEquivalentFromInventory(*listing));
    page->setFromSavedInventory(true);
    page->view()->setFrame(view()->frame());
    // If the page's view is a camouflage view, it is given the parent's whole view as its target
    // and not just this list, which fills one side of the screen.
    if (auto camouflage = os::cast<ZCCamoflageView>(page->view()))
        if (auto parent = parentController()) camouflage->setTarget(parent->view());
    presentViewController(page, true);
    ZCTrackingService::sharedInstance()->setTid("inventoryListing");
    trackDealerSelectedWithIndex(listing->dealer(), positionOf(listing));
}

// Called after the card has toggled, so the expanded flag already holds the new state. Opening a
// card selects its dealer's pin; closing one leaves the map alone.
void ZHSavedInventoryDetailController_old::didExpandInventory(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    if (listing->expanded)
        if (auto parent = parentController()) parent->moveMapToSelectedDealer(listing->dealer());
    trackInventoryExpansion(listing);
}

void ZHSavedInventoryDetailController_old::didSelectPicture(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    if (auto parent = parentController()) {
        // The starting point is the middle of the parent's view: bounds of 944 by 660 give 472,
        // 330.
        auto b = parent->view()->bounds();
        std::vector<os::Ref<ZCAsset>> assets;
        // A vector of photo assets does not convert to a vector of its base type, so the
        // references are copied one by one.
        for (auto& a : convertInventoryPhotosToFlipperAssets(*listing)) assets.push_back(a);
        parent->presentPhotoFlipperFromPointIndexScaleWithAssetsForInventory(
            os::Point{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, 0, 0.1f, assets, listing);
    }
    trackPictureSelected(listing);
}

void ZHSavedInventoryDetailController_old::didToggleSavedStatus(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    // Tracked before the list is rebuilt: the event reports the card's position, and a listing
    // just unsaved may no longer be in the list afterwards.
    trackFavoritesChanged(listing);
    // The flag lives on the listing, so without this a car saved again later would come back
    // expanded.
    if (!listing->saved) listing->expanded = false;
    updateContent();
}

// ---- Sort popover ----

void ZHSavedInventoryDetailController_old::prepareForSegue(os::StoryboardSegue& segue, const os::SegueSender&) {
    if (segue.identifier() != kSortSegue) return;
    popoverController_ = segue.popoverController();
    // This screen serves as data source and delegate for the sort menu alone; the cards have a
    // table controller of their own. That is why the table methods below deal with nothing but
    // sort rows.
    auto me = self<ZHSavedInventoryDetailController_old>();
    if (auto t = zcsortmenu::menuTable(
            segue, std::shared_ptr<os::TableViewDataSource>(me, static_cast<os::TableViewDataSource*>(this)),
            std::shared_ptr<os::TableViewDelegate>(me, static_cast<os::TableViewDelegate*>(this)))) {
        t->setAccessibilityLabel("Sort Menu");
        menuTable_ = t;
    }
    if (popoverController_) popoverController_->setPopoverContentSize(kSortMenuSize);
    // The popover points at the sort button.
    if (sortBy_ && view()) segue.setAnchorRect(sortBy_->convertRectToView(sortBy_->bounds(), view()));
}

long ZHSavedInventoryDetailController_old::tableViewNumberOfRowsInSection(os::TableView&, long) {
    return static_cast<long>(invSorts_.size());
}

os::Ref<os::TableViewCell> ZHSavedInventoryDetailController_old::tableViewCellForRowAtIndexPath(os::TableView& table,
                                                                                             const os::IndexPath& path) {
    return zcsortmenu::cell(table, invSorts_, path.row, path.row == currentSortOrder_);
}

void ZHSavedInventoryDetailController_old::tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) {
    table.deselectRowAtIndexPath(path, true);
    // Kept before sorting, because sortSavedInventory overwrites the current row and the old
    // checkmark still has to be cleared.
    long old = currentSortOrder_;
    // Picking the row that is already ticked sorts and reports nothing; it just closes the
    // popover.
    if (path.row != currentSortOrder_ && (path.row == 0 || path.row == 1)) {
        sortSavedInventory(static_cast<int>(path.row));
        trackInventorySort();
    }
    updateCheckmarkOnSortCurrent(old, path.row);
    if (popoverController_) popoverController_->dismissPopoverAnimated(true);
}

void ZHSavedInventoryDetailController_old::updateCheckmarkOnSortCurrent(long oldRow, long newRow) {
    // The menu table is held weakly, since it belongs to the popover and may already be gone.
    zcsortmenu::moveCheckmark(menuTable_.lock(), oldRow, newRow);
}

// ---- Tracking ----

void ZHSavedInventoryDetailController_old::trackScreen() { sendEvent(kEventTypePageEnter, nullptr, std::nullopt); }

void ZHSavedInventoryDetailController_old::trackViewInventoryWithOffset(
    const std::vector<os::Ref<ZVVehicleInventory>>& listings, long offset) {
    // The ids go out in the order shown, and the start index counts from 1, so offset 0 is sent as
    // "1".
    std::string ids = ZVVehicleInventory::inventoryIdList(listings);
    sendEvent(kEventTypeList, nullptr,
              os::Dictionary{{"inv_id_start_index", textValue(std::to_string(offset + 1))}, {"inv_id_list", textValue(ids)}});
}

// Reports the chosen row as the criteria, "0" or "1", and then a page enter under the "sort" tid,
// which therefore has to be set between the two events.
void ZHSavedInventoryDetailController_old::trackInventorySort() {
    sendEvent(kEventTypeSort, nullptr, os::Dictionary{{"criteria", textValue(std::to_string(currentSortOrder_))}});
    ZCTrackingService::sharedInstance()->setTid("sort");
    trackScreen();
}

void ZHSavedInventoryDetailController_old::trackInventoryExpansion(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    sendEvent(kEventTypeLinkClick, listing,
              os::Dictionary{{"name", textValue("listing_detail")},
                             {"link_type", textValue("display_toggle")},
                             {"link_action", textValue(listing->expanded ? "expand" : "collapse")},
                             {"position", textValue(std::to_string(positionOf(listing)))}});
    // Opening a card also counts as entering the page; closing it does not.
    if (listing->expanded) trackScreen();
}

// The number is the card's position counted from 1. The event carries no listing, so the dealer is
// identified by its parameters; the location id and phone number are left out when the dealer
// lacks them.
void ZHSavedInventoryDetailController_old::trackDealerSelectedWithIndex(const os::Ref<ZVDealer>& dealer, long number) {
    os::Dictionary params{{"name", textValue("listing_dlrname_link")}, {"position", textValue(std::to_string(number))}};
    if (dealer && dealer->locationId()) params.set("loc_id", textValue(dealer->locationId()->text()));
    if (dealer)
        if (auto digits = ZCTextUtil::niceNamePhoneNumber(dealer->phoneNumber())) params.set("phone_number", textValue(*digits));
    sendEvent(kEventTypeUserSelection, nullptr, std::move(params));
}

void ZHSavedInventoryDetailController_old::trackPictureSelected(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    sendEvent(kEventTypeUserSelection, listing,
              os::Dictionary{{"name", textValue("vin_photo_main")}, {"position", textValue(std::to_string(positionOf(listing)))}});
    if (listing->expanded) trackScreen();
}

void ZHSavedInventoryDetailController_old::trackFavoritesChanged(const os::Ref<ZVVehicleInventory>& listing) {
    if (!listing) return;
    // The saved flag already holds the new state here, so it decides between a save and an unsave
    // event.
    sendEvent(listing->saved ? kEventTypeSave : kEventTypeUnsave, listing,
              os::Dictionary{{"is_da", textValue(listing->isPriceGuaranteed() ? "1" : "0")},
                             {"position", textValue(std::to_string(positionOf(listing)))}});
}
