/*
 * Keeps the views a subclass builds and hands in, and lets the handlers and the subclass reach
 * them again. Most setters only store; setVehicleInventory also asks for a layout, and
 * setInventoryDataNotAvailable shows or hides its view. A stored flag therefore takes effect only
 * when something reads it later. Getters of weakly held views and of the delegate return an empty
 * reference once the target is gone, so callers test the result.
 */
#pragma once
// The base listing card of the older inventory lists: the listing, the display flags and the
// owner; taps become messages to the owner.
#include <memory>

#include "app/vehicles/listings/ZVInventoryCell.h"
#include "app/vehicles/listings/ZVInventoryCellDelegate.h"
#include "os/ui/TableViewCell.h"

namespace os {
class Button;
class ImageView;
}  // namespace os

class ZVInventoryCard : public os::TableViewCell, public ZVInventoryCell {
public:
    using os::TableViewCell::TableViewCell;

    const os::Ref<ZVVehicleInventory>& vehicleInventory() const override { return vehicleInventory_; }
    virtual void setVehicleInventory(const os::Ref<ZVVehicleInventory>& listing);

    bool showDealerInfo() const { return showDealerInfo_; }
    void setShowDealerInfo(bool v) { showDealerInfo_ = v; }
    bool onSavedScreen() const { return onSavedScreen_; }
    void setOnSavedScreen(bool v) { onSavedScreen_ = v; }
    bool expanded() const { return expanded_; }
    // Changes the flag alone; intrinsicContentSize reads it the next time it is asked.
    void setExpanded(bool v) { expanded_ = v; }
    bool inventoryDataNotAvailable() const { return inventoryDataNotAvailable_; }
    virtual void setInventoryDataNotAvailable(bool v);

    os::Ref<os::Button> findMoreButton() const { return findMoreButton_.lock(); }
    void setFindMoreButton(const os::Ref<os::Button>& v) { findMoreButton_ = v; }
    os::Ref<os::ImageView> thumbnail() const { return thumbnail_.lock(); }
    void setThumbnail(const os::Ref<os::ImageView>& v) { thumbnail_ = v; }
    const os::Ref<os::View>& expandedContainer() const { return expandedContainer_; }
    void setExpandedContainer(os::Ref<os::View> v) { expandedContainer_ = std::move(v); }
    os::Ref<os::Button> saveButton() const { return saveButton_.lock(); }
    void setSaveButton(const os::Ref<os::Button>& v) { saveButton_ = v; }
    os::Ref<os::View> noLongerAvailableView() const { return noLongerAvailableView_.lock(); }
    void setNoLongerAvailableView(const os::Ref<os::View>& v) { noLongerAvailableView_ = v; }
    std::shared_ptr<ZVInventoryCellDelegate> delegate() const { return delegate_.lock(); }
    // Held weakly, so the owner can go away while the card still exists.
    void setDelegate(const std::shared_ptr<ZVInventoryCellDelegate>& d) { delegate_ = d; }

    // Width 100; the height reaches the expanded part's bottom + 14 when expanded, else its top.
    os::Size intrinsicContentSize() const override;

    void handleSaveTap();
    void handlePhotoTap();
    void handleDealerInfoTap();
    void handlePhoneTap();
    void handleFindMoreTap();

    // Hooks for subclasses.
    virtual void updateCellContent() {}
    // These do nothing here, so a card without such views can leave them alone.
    virtual void updateSaveButton() {}
    virtual void updateWidth(double width) { (void)width; }
    virtual void setupResizeMaskForSizing() {}

    std::string className() const override { return "ZVInventoryCard"; }

private:
    // Empty until a listing is set, and again when null is passed.
    os::Ref<ZVVehicleInventory> vehicleInventory_;
    os::Weak<os::Button> findMoreButton_;
    bool showDealerInfo_ = false;
    bool onSavedScreen_ = false;
    bool expanded_ = false;
    bool inventoryDataNotAvailable_ = false;
    os::Weak<os::ImageView> thumbnail_;
    // The one view held strongly here; the others need their superview to keep them alive.
    os::Ref<os::View> expandedContainer_;
    os::Weak<os::Button> saveButton_;
    std::weak_ptr<ZVInventoryCellDelegate> delegate_;
    os::Weak<os::View> noLongerAvailableView_;
};
