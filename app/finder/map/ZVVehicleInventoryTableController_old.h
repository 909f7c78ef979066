/*
 * Declares a controller that plugs into a table through the data source and delegate interfaces
 * and into its cards through the cell delegate. The owner sets a table, a list, the delegates and
 * the display flags; the table then pulls row counts, heights and cells. Table and delegates are
 * held weakly, while the list and the no-results view are kept alive here. Expansion is stored by
 * row position and not by listing.
 */
#pragma once
// A listing list as a column of listing cards: a tap expands a card and collapses it again, the
// card's buttons save or unsave, open the photos or the dealer, and on the phone call the dealer.
// The owner screen hears of each through ZVVehicleInventoryDelegate.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/finder/map/ZVDealerListControllerDelegate.h"
#include "app/finder/map/ZVVehicleInventoryDelegate.h"
#include "app/vehicles/listings/ZVInventoryCellDelegate.h"
#include "os/ui/TableViewDataSource.h"

namespace os {
class Image;
class ImageView;
class TableView;
class View;
}  // namespace os

class ZVVehicleInventoryList;

// It must be owned by a shared reference, since it hands out strong and weak references to itself
// for cards, observers and image callbacks.
class ZVVehicleInventoryTableController_old : public os::Object,
                                              public os::TableViewDataSource,
                                              public os::TableViewDelegate,
                                              public ZVInventoryCellDelegate {
public:
    // Posted by setInventoryList() without any payload.
    static constexpr const char* kUpdateNotification = "ZVVehicleInventoryUpdateNotification";
    // The nib is registered under this identifier in setTable(), and cells are dequeued by it, so
    // both sides must use the same constant.
    static constexpr const char* kCellIdentifier = "VehicleInventoryCell";
    static constexpr const char* kEmptyCellIdentifier = "EmptyCell";

    void awakeFromNib();

    // Null once the table has been destroyed, so callers have to check it.
    os::Ref<os::TableView> table() const { return table_.lock(); }
    void setTable(const os::Ref<os::TableView>& table);
    const os::Ref<ZVVehicleInventoryList>& inventoryList() const { return inventoryList_; }
    // Posts the update notification on every call, then keeps the list.
    void setInventoryList(const os::Ref<ZVVehicleInventoryList>& list);
    // A strong reference for the length of the call, or null if the screen has gone.
    std::shared_ptr<ZVVehicleInventoryDelegate> inventoryDelegate() const { return inventoryDelegate_.lock(); }
    void setInventoryDelegate(const std::shared_ptr<ZVVehicleInventoryDelegate>& d) { inventoryDelegate_ = d; }
    std::shared_ptr<ZVDealerListControllerDelegate> dealerDelegate() const { return dealerDelegate_.lock(); }
    void setDealerDelegate(const std::shared_ptr<ZVDealerListControllerDelegate>& d) { dealerDelegate_ = d; }
    // Hidden while there are listings and shown while there are none; may be null.
    const os::Ref<os::View>& noResultsView() const { return noResultsView_; }
    void setNoResultsView(os::Ref<os::View> v) { noResultsView_ = std::move(v); }
    // Both display flags are passed to a card when its cell is built, so a change shows only after
    // the rows are built again.
    bool showDealerInfo() const { return showDealerInfo_; }
    void setShowDealerInfo(bool v) { showDealerInfo_ = v; }
    bool onSavedScreen() const { return onSavedScreen_; }
    void setOnSavedScreen(bool v) { onSavedScreen_ = v; }
    // The title of the tablet's single row when the list is empty; unset gives an empty title.
    const std::optional<std::string>& darkLaunchMessage() const { return darkLaunchMessage_; }
    void setDarkLaunchMessage(std::optional<std::string> v) { darkLaunchMessage_ = std::move(v); }
    // A mutable reference to the live set: a change made through it reaches heights and cards only
    // when the table asks for them again.
    std::set<std::string>& expandedIndexPaths() { return expandedIndexPaths_; }
    const std::string& nibName() const { return nibName_; }

    static std::string stringForIndexPath(const os::IndexPath& path);
    bool isInventorySaved(const os::Ref<ZVVehicleInventory>& listing) const;
    // The view gives only the requested image size; the result goes to the card then found at the
    // index path.
    void loadImageForViewInTableAtIndexPath(const std::string& path, const os::Ref<os::ImageView>& view,
                                            const os::Ref<os::TableView>& table, const os::IndexPath& indexPath);
    void didLoadImageForIndexPathInTable(const os::Ref<os::Image>& image, const os::IndexPath& indexPath,
                                         const os::Ref<os::TableView>& table);
    os::Ref<os::TableViewCell> tableViewInventoryCellForIndexPath(os::TableView& table, const os::IndexPath& path);
    os::Ref<os::TableViewCell> tableViewEmptyCellForIndexPath(os::TableView& table, const os::IndexPath& path);

    long numberOfSectionsInTableView(os::TableView& table) override;
    long tableViewNumberOfRowsInSection(os::TableView& table, long section) override;
    os::Ref<os::TableViewCell> tableViewCellForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    // Must agree with the cell method about which rows are expanded; both read the same set.
    std::optional<double> tableViewHeightForRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(os::TableView& table, const os::IndexPath& path) override;

    void inventoryCellDidTapSave(ZVInventoryCell& cell) override;
    void inventoryCellDidTapPhone(ZVInventoryCell& cell) override;
    void inventoryCellDidTapPhoto(ZVInventoryCell& cell) override;
    void inventoryCellDidTapDealer(ZVInventoryCell& cell) override;

    std::string className() const override { return "ZVVehicleInventoryTableController_old"; }

private:
    // The cards follow a save or unsave undone by the repository at once.
    void observeSavedChanges();
    // Set once and not cleared, even when the table is replaced or detached.
    bool observingSaved_ = false;
    static bool isPortrait();

    os::Weak<os::TableView> table_;
    os::Ref<ZVVehicleInventoryList> inventoryList_;
    std::weak_ptr<ZVVehicleInventoryDelegate> inventoryDelegate_;
    std::weak_ptr<ZVDealerListControllerDelegate> dealerDelegate_;
    os::Ref<os::View> noResultsView_;
    bool showDealerInfo_ = false;
    bool onSavedScreen_ = false;
    std::optional<std::string> darkLaunchMessage_;
    // Keys come from stringForIndexPath(); a key's presence means the row is expanded.
    std::set<std::string> expandedIndexPaths_;
    // Empty until awakeFromNib() has run, which setTable() uses as its test.
    std::string nibName_;
    // Shown on a card whose listing yields no photo path.
    os::Ref<os::Image> notAvailableImage_;
};

// The tablet form; it adds nothing.
class ZVVehicleInventoryTableController_iPad_old : public ZVVehicleInventoryTableController_old {
public:
    std::string className() const override { return "ZVVehicleInventoryTableController_iPad_old"; }
};
