/*
 * A table cell whose card is laid out in code: loadFromNib makes the object, builds its subviews
 * and then wakes it, in that order. The cell holds its listing strongly, but its subviews, save
 * button and delegate only weakly. The style and price texts come from const virtual methods that
 * take the listing as an argument, so a subclass can reword the card without touching the cell's
 * state.
 */
#pragma once
// The older inventory card: style line, price (the listed price, or on request the guaranteed
// price), colours, mileage of a used listing, dealer with its distance, chevron and save toggle.
// Subclasses may replace the style text and the price text.
#include <memory>
#include <optional>
#include <string>

#include "app/core/ZVOutlet.h"
#include "app/vehicles/listings/ZVInventoryCell.h"
#include "os/gfx/AttributedString.h"
#include "os/ui/TableViewCell.h"

namespace os {
class Button;
class ImageView;
class Label;
}

class ZVInventoryCellDelegate;
class ZVVehicleInventory;

class ZVInventoryTableCell : public os::TableViewCell, public ZVInventoryCell {
public:
    ZVInventoryTableCell();
    ZVInventoryTableCell(os::TableViewCellStyle style, std::string reuseIdentifier);

    // The card as its nib lays it out, every outlet connected; awakeFromNib has run.
    template <class Cell> static os::Ref<Cell> loadFromNib(double width = 320) {
        auto cell = os::make<Cell>(os::TableViewCellStyle::Default, std::string());
        // buildCard is private and not virtual, so each Cell class gets the same card.
        // awakeFromNib is virtual and must come second, because an override may count on the
        // outlets being there.
        cell->buildCard(width);
        cell->awakeFromNib();
        return cell;
    }

    ZV_OUTLET(os::View, cardView, CardView)
    ZV_OUTLET(os::View, topBorderView, TopBorderView)
    ZV_OUTLET(os::View, dealAnchorContainerView, DealAnchorContainerView)
    ZV_OUTLET(os::ImageView, dealAnchorImageView, DealAnchorImageView)
    ZV_OUTLET(os::Label, priceTypeLabel, PriceTypeLabel)
    ZV_OUTLET(os::Label, priceLabel, PriceLabel)
    ZV_OUTLET(os::Label, styleLabel, StyleLabel)
    ZV_OUTLET(os::View, extColorView, ExtColorView)
    ZV_OUTLET(os::View, intColorView, IntColorView)
    ZV_OUTLET(os::Label, extColorLabel, ExtColorLabel)
    ZV_OUTLET(os::Label, intColorLabel, IntColorLabel)
    ZV_OUTLET(os::Label, mileageLabel, MileageLabel)
    ZV_OUTLET(os::Label, dealerLabel, DealerLabel)
    ZV_OUTLET(os::ImageView, chevronImageView, ChevronImageView)
    ZV_OUTLET(os::ImageView, inventoryImageView, InventoryImageView)
    os::Ref<os::Button> saveUnsaveButton() const { return saveUnsaveButton_.lock(); }
    void setSaveUnsaveButton(const os::Ref<os::Button>& v);
    // Null once the delegate has gone; whoever sets it must keep it alive.
    std::shared_ptr<ZVInventoryCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZVInventoryCellDelegate>& d) { delegate_ = d; }
    // The reference is to the cell's own member, so it shows another listing once that member
    // changes. Copy the Ref to hold on to one listing.
    const os::Ref<ZVVehicleInventory>& vehicleInventory() const override { return vehicleInventory_; }

    void awakeFromNib() override;
    virtual void setVehicleInventory(const os::Ref<ZVVehicleInventory>& inventory);
    void setVehicleInventoryShowGuaranteedPrice(const os::Ref<ZVVehicleInventory>& inventory, bool showGuaranteedPrice);
    // An empty optional means there is nothing to name the listing by, as when the saved card
    // finds each part missing.
    virtual std::optional<std::string> vehicleDisplayStringFromVehicleInventory(const ZVVehicleInventory& inventory) const;
    virtual os::AttributedString attributedPriceStringFromVehicleInventoryShowGuaranteedPrice(
        const ZVVehicleInventory& inventory, bool showGuaranteedPrice) const;
    void handleSaveTap();
    void updateSaveButton();

    void layoutSubviews() override;
    std::string className() const override { return "ZVInventoryTableCell"; }

private:
    void buildCard(double width);

    // These references keep no view alive, so a view lasts only while something else owns it. Test
    // an outlet for null before use, as the saved card does with priceTypeLabel.
    os::Weak<os::View> cardView_, topBorderView_, dealAnchorContainerView_, extColorView_, intColorView_;
    os::Weak<os::ImageView> dealAnchorImageView_, chevronImageView_, inventoryImageView_;
    os::Weak<os::Label> priceTypeLabel_, priceLabel_, styleLabel_, extColorLabel_, intColorLabel_, mileageLabel_,
        dealerLabel_;
    os::Weak<os::Button> saveUnsaveButton_;
    std::weak_ptr<ZVInventoryCellDelegate> delegate_;
    os::Ref<ZVVehicleInventory> vehicleInventory_;
    bool built_ = false;
};
