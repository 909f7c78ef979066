/*
 * Draws one vehicle listing as a white card with photo, style, price, mileage, colors, dealer and
 * a save button. buildCard creates the views in code and layoutSubviews places them by width,
 * while awakeFromNib styles views that are already connected. Assigning a listing then fills the
 * views from it, and the price text and color come from a helper that weighs the guarantee against
 * the caller's flag. Every view is checked before use, so a layout may leave some out. A tap on
 * the save button is only passed on to the delegate.
 */
#include "app/listings/ZVInventoryTableCell.h"

#include "app/core/NumberFormatterPrice.h"
#include "app/vehicles/listings/ZVInventoryCellDelegate.h"
#include "app/listings/ZVInventoryDealerOffers.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/categories/ColorExtra.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/ui/Button.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"

namespace {

// The named color lookup can come back empty; the fixed hex value then stands in, so callers get a
// color either way.
os::Color green() { return ZCNamedColorGreen().value_or(os::Color::fromHex(0x58A200)); }
os::Color grayCC() { return ZCNamedColorGrayCC().value_or(os::Color::fromHex(0xCCCCCC)); }
os::Color gray99() { return ZCNamedColorGray99().value_or(os::Color::fromHex(0x999999)); }

// Labels start with a zero frame and stay invisible until layoutSubviews gives them a size.
os::Ref<os::Label> label(double size, bool bold = false) {
    return zclabel::make(os::Rect::zero(), size, bold, os::Color::fromRGB255(51, 51, 51));
}

}  // namespace

ZVInventoryTableCell::ZVInventoryTableCell() = default;
ZVInventoryTableCell::ZVInventoryTableCell(os::TableViewCellStyle style, std::string reuseIdentifier)
    : os::TableViewCell(style, std::move(reuseIdentifier)) {}

// Call this once per cell: nothing here removes an earlier card, so a second call would stack
// another one on top.
void ZVInventoryTableCell::buildCard(double width) {
    // Lets layoutSubviews set frames. Without it the method leaves the views where they are, which
    // keeps the frames of a cell that was not built here.
    built_ = true;
    setFrame(os::Rect(0, 0, width, 150));
    auto content = contentView();
    auto card = os::make<os::View>();
    card->setBackgroundColor(os::Color::white());
    content->addSubview(card);
    cardView_ = card;
    auto top = os::make<os::View>();
    card->addSubview(top);
    topBorderView_ = top;
    auto photo = os::make<os::ImageView>();
    photo->setContentMode(os::ContentMode::ScaleAspectFill);
    photo->setClipsToBounds(true);
    card->addSubview(photo);
    inventoryImageView_ = photo;
    auto da = os::make<os::View>();
    auto daImage = os::make<os::ImageView>();
    daImage->setImage(os::ImageRegistry::imageNamed("ExclusiveOffer"));
    da->addSubview(daImage);
    card->addSubview(da);
    dealAnchorContainerView_ = da;
    dealAnchorImageView_ = daImage;
    auto style = label(15, true), priceType = label(11), price = label(20, true), mileage = label(12),
         ext = label(12), in = label(12), dealer = label(12);
    // This text is set once; filling the cell later changes only the label's visibility and color.
    priceType->setText("MSRP");
    for (const auto& l : {style, priceType, price, mileage, ext, in, dealer}) card->addSubview(l);
    styleLabel_ = style;
    priceTypeLabel_ = priceType;
    priceLabel_ = price;
    mileageLabel_ = mileage;
    extColorLabel_ = ext;
    intColorLabel_ = in;
    dealerLabel_ = dealer;
    auto extView = os::make<os::View>(), intView = os::make<os::View>();
    card->addSubview(extView);
    card->addSubview(intView);
    extColorView_ = extView;
    intColorView_ = intView;
    auto chevron = os::make<os::ImageView>();
    card->addSubview(chevron);
    chevronImageView_ = chevron;
    auto save = os::make<os::Button>();
    save->setImageForState(os::ImageRegistry::imageNamed("SaveListing"), os::ControlStateNormal);
    save->setImageForState(os::ImageRegistry::imageNamed("SaveListingSelected"), os::ControlStateSelected);
    save->setAccessibilityLabel("Save Listing");
    card->addSubview(save);
    // Goes through the setter rather than the field because the setter also connects the tap
    // handler.
    setSaveUnsaveButton(save);
}

void ZVInventoryTableCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    if (!built_) return;
    double w = contentView()->bounds().size.width;
    // The card is inset 8 points on both sides. With 6 points above and a height of 138 it ends at
    // 144, leaving 6 below in the 150-point cell.
    double cw = w - 16;
    if (auto v = cardView()) v->setFrame(os::Rect(8, 6, cw, 138));
    if (auto v = topBorderView()) v->setFrame(os::Rect(0, 0, cw, 4));
    if (auto v = inventoryImageView()) v->setFrame(os::Rect(8, 12, 100, 75));
    if (auto v = dealAnchorContainerView()) v->setFrame(os::Rect(8, 92, 20, 20));
    if (auto v = dealAnchorImageView()) v->setFrame(os::Rect(3, 3, 14, 14));
    // Text starts right of the photo, which ends at 108, and stops 30 points before the card's
    // edge to clear the chevron. For a content width of 320, cw is 304 and tw is 158, so text ends
    // at 274 and the chevron starts at 282.
    double x = 116, tw = cw - x - 30;
    if (auto v = styleLabel()) v->setFrame(os::Rect(x, 10, tw, 20));
    if (auto v = priceTypeLabel()) v->setFrame(os::Rect(x, 32, tw, 14));
    if (auto v = priceLabel()) v->setFrame(os::Rect(x, 46, tw, 26));
    if (auto v = mileageLabel()) v->setFrame(os::Rect(x, 74, tw, 16));
    if (auto v = extColorView()) v->setFrame(os::Rect(x, 94, 12, 12));
    if (auto v = extColorLabel()) v->setFrame(os::Rect(x + 16, 92, tw / 2 - 16, 16));
    // The two colors share the text column by halves. With tw at 158 the interior swatch starts at
    // 116 + 79 = 195 and its label at 211, 63 points wide.
    if (auto v = intColorView()) v->setFrame(os::Rect(x + tw / 2, 94, 12, 12));
    if (auto v = intColorLabel()) v->setFrame(os::Rect(x + tw / 2 + 16, 92, tw / 2 - 16, 16));
    if (auto v = dealerLabel()) v->setFrame(os::Rect(x, 112, tw, 16));
    if (auto v = chevronImageView()) v->setFrame(os::Rect(cw - 22, 56, 9, 14));
    if (auto v = saveUnsaveButton()) v->setFrame(os::Rect(cw - 40, 96, 32, 32));
}

void ZVInventoryTableCell::setSaveUnsaveButton(const os::Ref<os::Button>& v) {
    // Detaches the cell from the former button first, so a replaced button can no longer report
    // taps to it.
    if (auto old = saveUnsaveButton_.lock()) old->removeTarget(this);
    saveUnsaveButton_ = v;
    if (!v) return;
    // The handler is kept by the button, which sits inside the cell's own view tree. A strong
    // reference here would form a cycle and keep the cell alive.
    os::Weak<ZVInventoryTableCell> weak = self<ZVInventoryTableCell>();
    v->addTarget(
        this,
        [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto cell = weak.lock()) cell->handleSaveTap();
        },
        os::ControlEventTouchUpInside);
}

void ZVInventoryTableCell::awakeFromNib() {
    if (auto v = cardView()) {
        v->layer()->setBorderWidth(0.5);
        v->layer()->setBorderColor(grayCC());
    }
    if (auto v = saveUnsaveButton()) {
        v->layer()->setBorderWidth(1.5);
        v->layer()->setBorderColor(grayCC());
        v->layer()->setCornerRadius(5);
    }
    for (const auto& v : {extColorView(), intColorView()}) {
        if (!v) continue;
        v->layer()->setBorderWidth(0.5);
        v->layer()->setBorderColor(grayCC());
    }
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
}

void ZVInventoryTableCell::setVehicleInventory(const os::Ref<ZVVehicleInventory>& inventory) {
    // The plain setter never shows the guaranteed amount; callers who want it use the longer form.
    setVehicleInventoryShowGuaranteedPrice(inventory, false);
}

void ZVInventoryTableCell::setVehicleInventoryShowGuaranteedPrice(const os::Ref<ZVVehicleInventory>& inventory,
                                                                  bool showGuaranteedPrice) {
    vehicleInventory_ = inventory;
    // A null listing is stored, but the views keep their earlier contents, the save button
    // included.
    if (!inventory) return;
    const ZVVehicleInventory& l = *inventory;
    updateSaveButton();
    if (auto v = chevronImageView()) v->setHidden(l.notAvailable);
    auto style = vehicleDisplayStringFromVehicleInventory(l);
    if (auto v = styleLabel()) {
        // Cells are reused, so visibility is set in both directions; otherwise a label hidden for
        // one listing would stay hidden for the next.
        v->setHidden(!style);
        v->setText(style.value_or(""));
    }
    // The MSRP caption appears only for a new vehicle, and only while the guaranteed price is not
    // requested.
    if (auto v = priceTypeLabel()) v->setHidden(!(l.isNew() && !showGuaranteedPrice));
    bool guaranteed = l.isPriceGuaranteed();
    // The badge, border and chevron colors follow the listing's guarantee alone, whatever
    // showGuaranteedPrice says.
    if (auto v = dealAnchorContainerView()) v->setHidden(!guaranteed);
    if (auto v = topBorderView()) v->setBackgroundColor(guaranteed ? green() : grayCC());
    if (auto v = chevronImageView()) v->setImage(os::ImageRegistry::imageNamed(guaranteed ? "Chevron_Green" : "Chevron_Blue"));
    if (auto v = priceTypeLabel()) v->setTextColor(guaranteed ? gray99() : os::Color::black());
    if (auto v = priceLabel()) v->setAttributedText(attributedPriceStringFromVehicleInventoryShowGuaranteedPrice(l, showGuaranteedPrice));
    if (auto v = mileageLabel()) {
        // New vehicles and listings without mileage show no mileage line; the text is cleared too,
        // so no value of an earlier listing remains.
        if (l.isNew() || !l.mileage()) {
            v->setHidden(true);
            v->setText("");
        } else {
            v->setHidden(false);
            v->setText(l.mileageNumber().value_or("") + " miles");
        }
    }
    if (auto v = extColorView()) v->setBackgroundColor(l.exteriorColor());
    if (auto v = extColorLabel()) v->setText("Ext: " + l.exteriorColorName().value_or("N/A"));
    if (auto v = intColorView()) v->setBackgroundColor(l.interiorColor());
    if (auto v = intColorLabel()) v->setText("Int: " + l.interiorColorName().value_or("N/A"));
    if (auto v = dealerLabel()) {
        auto dealer = l.dealer();
        if (!dealer || !dealer->name()) {
            v->setText("");
        } else {
            std::string distance = dealer->formattedDistance();
            // A known distance follows the name, as in "Name (12 mi)"; an empty one leaves the
            // name alone, without empty brackets.
            v->setText(distance.empty() ? *dealer->name() : *dealer->name() + " (" + distance + " mi)");
        }
    }
    setNeedsLayout();
}

std::optional<std::string> ZVInventoryTableCell::vehicleDisplayStringFromVehicleInventory(const ZVVehicleInventory& l) const {
    return l.displayTrim;
}

os::AttributedString ZVInventoryTableCell::attributedPriceStringFromVehicleInventoryShowGuaranteedPrice(
    const ZVVehicleInventory& l, bool showGuaranteedPrice) const {
    bool guaranteed = l.isPriceGuaranteed();
    std::string text;
    // The guaranteed amount needs all three: a guaranteed listing, the caller's request and an
    // amount. Otherwise the actual price is used, and "Not Listed" appears only when that is
    // absent too. A price the formatter rejects gives an empty text.
    if (guaranteed && showGuaranteedPrice && l.guaranteed()) text = formatPrice(l.guaranteed()).value_or("");
    else if (l.actualPrice()) text = formatPrice(l.actualPrice()).value_or("");
    else text = "Not Listed";
    os::TextAttributes attributes{.color = os::Color::black()};
    if (guaranteed && showGuaranteedPrice) {
        attributes.color = green();
    } else if (guaranteed) {
        // Here the listing is guaranteed but the guaranteed price was not requested. If the make
        // permits crossing out, the price stays black with a line through it; if not, it is grayed
        // without a line.
        if (zvDealerOffers()->isOKToCrossOutPriceForMake(l.make)) attributes.strikethrough = true;
        else attributes.color = grayCC();
    }
    return os::AttributedString(text, attributes);
}

void ZVInventoryTableCell::handleSaveTap() {
    // Neither the listing nor the button changes here. The button shows a new state once
    // updateSaveButton runs again, which happens when a listing is assigned.
    if (auto d = delegate()) d->inventoryCellDidTapSave(*this);
}

void ZVInventoryTableCell::updateSaveButton() {
    // Reads the listing's current saved flag; with no listing the button is unselected.
    if (auto v = saveUnsaveButton()) v->setSelected(vehicleInventory_ && vehicleInventory_->saved);
}
