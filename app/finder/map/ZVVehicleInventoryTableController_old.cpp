/*
 * Drives a table of listing cards from a list held by reference, acting as the table's data source
 * and delegate and as the delegate of each card it hands out. The set of expanded index-path keys
 * is the shared state: a row tap changes it, and the height and cell methods read it, so it has to
 * be updated before the table lays its rows out again. Photos arrive asynchronously and are
 * matched to a card by index path. Save taps go to the inventory repository, whose notifications
 * reload the table on the main queue.
 */
#include "app/finder/map/ZVVehicleInventoryTableController_old.h"

#include "app/core/ZCNibUtil.h"
#include "app/core/ZCUtil.h"
#include "app/finder/map/ZVVehicleInventoryCard_iPad.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "app/widgets/tables/ZVSectionHeaderCell.h"
#include "os/base/NotificationCenter.h"
#include "os/net/URL.h"
#include "os/device/ImageRegistry.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Animation.h"
#include "os/ui/Application.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Nib.h"
#include "os/ui/TableView.h"

namespace {

// The card's photo: the listing's own thumbnail, else (a new car the dealer has no photos of) the
// first stock photo of its photo list, in the rendition nearest the thumbnail's width.
std::optional<std::string> cardPhotoPath(const ZVVehicleInventory& listing, double width) {
    // An empty thumbnail string counts as missing, so such a listing still gets a stock photo.
    if (listing.thumbnailUrl && !listing.thumbnailUrl->empty()) return listing.thumbnailUrl;
    // The roll must be known to hold an entry before front() is called below.
    if (!listing.photos || listing.photos->photoRoll().empty()) return std::nullopt;
    auto path = listing.photos->photoRoll().front()->pathForSizeRetina(width, false);
    if (!path || path->empty()) return std::nullopt;
    return path;
}

}  // namespace

// Fills the nib name and the fallback photo. setTable() calls it when the nib name is still empty,
// so a controller created in code is set up as well.
void ZVVehicleInventoryTableController_old::awakeFromNib() {
    nibName_ = ZCNibUtil::platformNibName("ZVVehicleInventoryCard");
    notAvailableImage_ = os::ImageRegistry::imageNamed("noimageavailable.gif");
}

// Any orientation other than the two portrait ones counts as landscape, which picks the lower row
// heights.
bool ZVVehicleInventoryTableController_old::isPortrait() {
    auto o = os::Application::sharedApplication()->statusBarOrientation();
    return o == os::StatusBarOrientation::Portrait || o == os::StatusBarOrientation::PortraitUpsideDown;
}

// Attaches a table, or detaches with null. Setting the same table again changes nothing; a
// different one starts with every card collapsed, because the old keys belong to the old table's
// rows.
void ZVVehicleInventoryTableController_old::setTable(const os::Ref<os::TableView>& table) {
    if (table == table_.lock()) return;
    table_ = table;
    expandedIndexPaths_.clear();
    if (!table) return;
    // Runs for each new table, but the observers are added only the first time.
    observeSavedChanges();
    if (nibName_.empty()) awakeFromNib();
    ZVVehicleInventoryCard_iPad::registerNib();
    if (auto nib = os::Nib::nibWithName(nibName_)) table->registerNibForCellReuseIdentifier(nib, kCellIdentifier);
}

// Registers one reload block for both notifications, guarded by observingSaved_ so that a second
// table does not cause double reloads.
void ZVVehicleInventoryTableController_old::observeSavedChanges() {
    if (observingSaved_) return;
    observingSaved_ = true;
    os::Weak<ZVVehicleInventoryTableController_old> weak = self<ZVVehicleInventoryTableController_old>();
    auto reload = [weak](const os::Notification&) {
        // The block moves to the main queue before touching the table, and it looks the table up
        // only then, so the table attached at that moment is the one reloaded.
        os::DispatchQueue::main()->async([weak] {
            if (auto s = weak.lock())
                if (auto t = s->table()) t->reloadData();
        });
    };
    auto center = os::NotificationCenter::defaultCenter();
    center->addObserver(self<os::Object>(), reload, ZVInventoryRepository::kInventorySavedNotification);
    center->addObserver(self<os::Object>(), reload, ZVInventoryRepository::kInventoryUnSavedNotification);
}

void ZVVehicleInventoryTableController_old::setInventoryList(const os::Ref<ZVVehicleInventoryList>& list) {
    // The post comes before the assignment, so an observer called during the post still reads the
    // previous list.
    os::NotificationCenter::defaultCenter()->post(kUpdateNotification);
    if (list != inventoryList_) inventoryList_ = list;
}

// Joins section and row without a separator: section 0, row 12 gives "012". The keys are distinct
// because the table has a single section; a second one would need a separator.
std::string ZVVehicleInventoryTableController_old::stringForIndexPath(const os::IndexPath& path) {
    return std::to_string(path.section) + std::to_string(path.row);
}

// Asks the repository each time instead of relying on the flag kept in the listing, which is only
// a copy made when a cell is built.
bool ZVVehicleInventoryTableController_old::isInventorySaved(const os::Ref<ZVVehicleInventory>& listing) const {
    return ZVInventoryRepository::sharedInstance()->isSaved(listing);
}

long ZVVehicleInventoryTableController_old::numberOfSectionsInTableView(os::TableView& table) {
    // Adopts the asking table if none is attached, which also registers the nib and the save
    // observers before any cell is requested.
    if (!table_.lock()) setTable(table.self<os::TableView>());
    return 1;
}

long ZVVehicleInventoryTableController_old::tableViewNumberOfRowsInSection(os::TableView&, long) {
    // With no listings the tablet still reports one row, which shows the message cell, while the
    // phone reports none. The no-results view is shown or hidden here too, so it follows each row
    // count the table asks for.
    long n = inventoryList_ ? inventoryList_->inventoryCount() : 0;
    if (noResultsView_) noResultsView_->setHidden(n > 0);
    if (n > 0) return n;
    return ZCUtil::isiPad() ? 1 : 0;
}

os::Ref<os::TableViewCell> ZVVehicleInventoryTableController_old::tableViewCellForRowAtIndexPath(
    os::TableView& table, const os::IndexPath& path) {
    // The same test as in the row count; it also guarantees the non-null list that the inventory
    // cell method relies on.
    if (inventoryList_ && inventoryList_->inventoryCount() > 0) return tableViewInventoryCellForIndexPath(table, path);
    return tableViewEmptyCellForIndexPath(table, path);
}

os::Ref<os::TableViewCell> ZVVehicleInventoryTableController_old::tableViewEmptyCellForIndexPath(os::TableView& table,
                                                                                                const os::IndexPath&) {
    // Reuses a message cell or makes one with the same identifier. The title is set on each call,
    // so a changed message shows at the next reload.
    auto cell = std::dynamic_pointer_cast<ZVSectionHeaderCell>(table.dequeueReusableCellWithIdentifier(kEmptyCellIdentifier));
    if (!cell) cell = os::make<ZVSectionHeaderCell>(os::TableViewCellStyle::Default, std::string(kEmptyCellIdentifier));
    cell->setTitle(darkLaunchMessage_.value_or(""));
    cell->label()->setBackgroundColor(os::Color::clear());
    cell->setAccessibilityLabel("No Listings");
    cell->setTransparent(ZCUtil::isiPad());
    return cell;
}

std::optional<double> ZVVehicleInventoryTableController_old::tableViewHeightForRowAtIndexPath(os::TableView&,
                                                                                            const os::IndexPath& path) {
    auto listing = inventoryList_ ? inventoryList_->inventoryAtIndex(static_cast<std::int32_t>(path.row)) : nullptr;
    // Without a listing this is the message row. A listing without a make gets 104, matching the
    // data-not-available state its card is given.
    if (!listing) return 80.0;
    if (!listing->make) return 104.0;
    bool portrait = isPortrait();
    // Expanding adds 250 in either orientation: 210 becomes 460 in portrait, and 160 becomes 410
    // in landscape.
    if (expandedIndexPaths_.count(stringForIndexPath(path))) return portrait ? 460.0 : 410.0;
    return portrait ? 210.0 : 160.0;
}

// Needs a non-null inventoryList_, which tableViewCellForRowAtIndexPath checks first. The card may
// be a reused one, so its expansion, screen flags and delegate are all set again here.
os::Ref<os::TableViewCell> ZVVehicleInventoryTableController_old::tableViewInventoryCellForIndexPath(
    os::TableView& table, const os::IndexPath& path) {
    auto listing = inventoryList_->inventoryAtIndex(static_cast<std::int32_t>(path.row));
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    auto card = std::dynamic_pointer_cast<ZVInventoryCard>(cell);
    // Covers both no reusable cell and one of another type: the card is then loaded from the nib
    // at the table's width.
    if (!card) {
        ZVVehicleInventoryCard_iPad::registerNib();
        card = ZVVehicleInventoryCard_iPad::loadFromNib(table.bounds().size.width);
    }
    bool expanded = expandedIndexPaths_.count(stringForIndexPath(path)) > 0;
    if (const auto& e = card->expandedContainer()) e->setHidden(!expanded);
    card->setOnSavedScreen(onSavedScreen_);
    card->setShowDealerInfo(showDealerInfo_);
    card->setExpanded(expanded);
    // The pointer shares ownership with this controller but points at its ZVInventoryCellDelegate
    // base.
    card->setDelegate(std::shared_ptr<ZVInventoryCellDelegate>(self<ZVVehicleInventoryTableController_old>(),
                                                               static_cast<ZVInventoryCellDelegate*>(this)));
    if (listing) {
        // Both flags are brought up to date before the listing is handed to the card below, so
        // whatever the card reads from it matches the set and the repository.
        listing->expanded = expanded;
        listing->saved = isInventorySaved(listing);
        auto thumb = card->thumbnail();
        auto photo = thumb ? cardPhotoPath(*listing, thumb->frame().size.width) : std::nullopt;
        if (photo)
            loadImageForViewInTableAtIndexPath(*photo, thumb, table.self<os::TableView>(), path);
        else if (thumb)
            thumb->setImage(notAvailableImage_);
    }
    card->setVehicleInventory(listing);
    card->setInventoryDataNotAvailable(listing && !listing->make);
    return card;
}

// Uses the view only for its size. The callback carries the index path instead, because by the
// time the image arrives the view may be showing another row.
void ZVVehicleInventoryTableController_old::loadImageForViewInTableAtIndexPath(const std::string& path,
                                                                           const os::Ref<os::ImageView>& view,
                                                                           const os::Ref<os::TableView>& table,
                                                                           const os::IndexPath& indexPath) {
    os::Weak<ZVVehicleInventoryTableController_old> weak = self<ZVVehicleInventoryTableController_old>();
    os::Weak<os::TableView> weakTable = table;
    ZCImageRepository::sharedInstance()->downloadImageByPathKeySizeCallbackRetina(
        path, self<os::Object>(), view->frame().size,
        [weak, weakTable, indexPath](os::Ref<os::Image> image, std::optional<os::Error>) {
            // The image is applied on the main queue, and dropped if the controller or the table
            // has gone by then.
            os::DispatchQueue::main()->async([weak, weakTable, indexPath, image] {
                auto s = weak.lock();
                auto t = weakTable.lock();
                if (s && t) s->didLoadImageForIndexPathInTable(image, indexPath, t);
            });
        },
        false);
}

void ZVVehicleInventoryTableController_old::didLoadImageForIndexPathInTable(const os::Ref<os::Image>& image,
                                                                          const os::IndexPath& indexPath,
                                                                          const os::Ref<os::TableView>& table) {
    if (!image || !table) return;
    // Looks up the card now at that row; without one the image is simply not shown.
    auto card = std::dynamic_pointer_cast<ZVInventoryCard>(table->cellForRowAtIndexPath(indexPath));
    if (!card) return;
    if (auto thumb = card->thumbnail()) thumb->setImage(image);
}

// Toggles the expansion of a row. The order matters: set and listing first, then the screen's
// delegate, then the card, and last the table update that uses the new height. An unavailable or
// missing listing is only deselected.
void ZVVehicleInventoryTableController_old::tableViewDidSelectRowAtIndexPath(os::TableView& table,
                                                                           const os::IndexPath& path) {
    auto listing = inventoryList_ ? inventoryList_->inventoryAtIndex(static_cast<std::int32_t>(path.row)) : nullptr;
    if (listing && !listing->notAvailable) {
        auto key = stringForIndexPath(path);
        bool wasExpanded = expandedIndexPaths_.count(key) > 0;
        if (wasExpanded)
            expandedIndexPaths_.erase(key);
        else
            expandedIndexPaths_.insert(key);
        listing->expanded = !wasExpanded;
        if (auto d = inventoryDelegate()) d->didExpandInventory(listing);
        auto card = std::dynamic_pointer_cast<ZVInventoryCard>(table.cellForRowAtIndexPath(path));
        if (card) card->setExpanded(!wasExpanded);
        // When expanding, the container is made visible and laid out before the height change, so
        // its content is already in place as the row grows.
        if (card && !wasExpanded && card->expandedContainer()) {
            card->expandedContainer()->setHidden(false);
            card->setNeedsLayout();
            card->layoutIfNeeded();
        }
        os::Weak<ZVInventoryCard> weakCard = card;
        os::Weak<os::TableView> weakTable = table.self<os::TableView>();
        // No rows are inserted or deleted between beginUpdates and endUpdates; what has changed is
        // the height this controller now returns for the row.
        table.beginUpdates();
        os::Transaction::setCompletionBlock([weakCard, weakTable, wasExpanded] {
            if (wasExpanded) {
                auto c = weakCard.lock();
                // A collapsing card keeps its container visible until the update ends. The
                // expanded() check leaves it alone if another tap has opened the card in the
                // meantime.
                if (c && !c->expanded() && c->expandedContainer()) c->expandedContainer()->setHidden(true);
            } else if (auto t = weakTable.lock()) {
                t->scrollToNearestSelectedRowAtScrollPosition(os::TableViewScrollPosition::Top, true);
            }
        });
        table.endUpdates();
    }
    table.deselectRowAtIndexPath(path, path.section == 0);
}

// Toggles the saved state in the repository, then tells the delegate, then refreshes the card's
// button. A cell without a listing is ignored.
void ZVVehicleInventoryTableController_old::inventoryCellDidTapSave(ZVInventoryCell& cell) {
    auto listing = cell.vehicleInventory();
    if (!listing) return;
    auto repository = ZVInventoryRepository::sharedInstance();
    if (repository->isSaved(listing))
        repository->unsaveRemoteInventory(listing);
    else
        repository->addToRemoteSavedInventory(listing);
    auto d = inventoryDelegate();
    // On the saved-listings list the row's expansion key is dropped before the delegate hears of
    // the toggle, so the row is measured as collapsed from then on.
    if (d && d->isSavedInventoryList()) {
        if (auto card = dynamic_cast<ZVInventoryCard*>(&cell); card && table())
            if (auto path = table()->indexPathForCell(card->self<os::TableViewCell>()))
                expandedIndexPaths_.erase(stringForIndexPath(*path));
    }
    if (d) d->didToggleSavedStatus(listing);
    if (auto card = dynamic_cast<ZVInventoryCard*>(&cell)) card->updateSaveButton();
}

void ZVVehicleInventoryTableController_old::inventoryCellDidTapPhone(ZVInventoryCell& cell) {
    // Calling is for the phone only; on the tablet the tap ends here and the delegate is not told.
    if (ZCUtil::isiPad()) return;
    auto listing = cell.vehicleInventory();
    auto dealer = listing ? listing->dealer() : nullptr;
    if (!dealer) return;
    if (auto url = dealer->phoneNumberURL()) os::Application::sharedApplication()->openURL(url->absoluteString());
    if (auto d = dealerDelegate()) d->didCallDealer(dealer);
}

void ZVVehicleInventoryTableController_old::inventoryCellDidTapPhoto(ZVInventoryCell& cell) {
    if (auto d = inventoryDelegate(); d && cell.vehicleInventory()) d->didSelectPicture(cell.vehicleInventory());
}

void ZVVehicleInventoryTableController_old::inventoryCellDidTapDealer(ZVInventoryCell& cell) {
    if (auto d = inventoryDelegate(); d && cell.vehicleInventory()) d->didSelectDealer(cell.vehicleInventory());
}
