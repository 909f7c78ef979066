/*
 * Builds a listing row in code and lays it out from top to bottom. makePrototype sizes the cell,
 * has build create the subviews and then runs awakeFromNib, which needs the swatch to exist
 * already. The content view keeps the subviews alive while the cell's own fields are weak, so the
 * getters can return null and are tested before use. A touch on the save button goes through
 * saveTapped to the delegate, which prepareForReuse drops, so it has to be set again for the next
 * listing.
 */
#include "app/listings/ZVVehicleInventoryTableViewCell.h"

#include <algorithm>

#include "app/listings/ZVInventoryTVCDelegate.h"
#include "app/widgets/labels/ZCLabelFactory.h"
#include "os/gfx/Font.h"
#include "os/ui/Button.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"

namespace {

constexpr double kMargin = 12;

os::Ref<os::Label> makeLabel(const os::Font& font, const os::Color& color) {
    auto label = zclabel::make(os::Rect::zero(), font, color);
    label->setBackgroundColor(os::Color::clear());
    return label;
}

}  // namespace

ZVVehicleInventoryTableViewCell::ZVVehicleInventoryTableViewCell() = default;

ZVVehicleInventoryTableViewCell::ZVVehicleInventoryTableViewCell(os::TableViewCellStyle style,
                                                                 std::string reuseIdentifier)
    : os::TableViewCell(style, std::move(reuseIdentifier)) {}

os::Ref<ZVVehicleInventoryTableViewCell> ZVVehicleInventoryTableViewCell::makePrototype(
    const std::string& reuseIdentifier, bool withSpecialOffer, double width) {
    auto cell = os::make<ZVVehicleInventoryTableViewCell>(os::TableViewCellStyle::Default, reuseIdentifier);
    // The two heights differ by 19, the height layoutSubviews gives the offer line; change one and
    // the other must follow.
    cell->setFrame(os::Rect(0, 0, width, withSpecialOffer ? kOfferHeight : kStandardHeight));
    cell->build(withSpecialOffer);
    cell->awakeFromNib();
    return cell;
}

void ZVVehicleInventoryTableViewCell::build(bool withSpecialOffer) {
    // Lets layoutSubviews place the subviews; a cell that did not go through build keeps its
    // frames.
    prototype_ = true;
    setBackgroundColor(os::Color::white());
    auto content = contentView();
    auto image = os::make<os::ImageView>();
    image->setContentMode(os::ContentMode::ScaleAspectFill);
    image->setClipsToBounds(true);
    image->setBackgroundColor(os::Color::withWhite(0.93));
    content->addSubview(image);
    vehicleImage_ = image;

    auto dark = os::Color::fromRGB255(51, 51, 51);
    auto state = makeLabel(os::Font::systemFont(12), os::Color::fromRGB255(102, 102, 102));
    auto yearMake = makeLabel(os::Font::boldSystemFont(17), dark);
    auto modelTrim = makeLabel(os::Font::systemFont(15), dark);
    auto price = makeLabel(os::Font::systemFont(14), dark);
    auto left = makeLabel(os::Font::systemFont(13), dark);
    auto right = makeLabel(os::Font::systemFont(13), dark);
    for (const auto& label : {state, yearMake, modelTrim, price, left, right}) content->addSubview(label);
    publicationStateLabel_ = state;
    yearMakeLabel_ = yearMake;
    modelTrimLabel_ = modelTrim;
    priceLabel_ = price;
    leftDetailLabel_ = left;
    rightDetailLabel_ = right;
    // Without an offer the field stays empty, and layoutSubviews then leaves no gap for the line.
    if (withSpecialOffer) {
        auto offer = makeLabel(os::Font::systemFont(13), dark);
        content->addSubview(offer);
        specialOfferLabel_ = offer;
    }
    auto chip = os::make<os::View>();
    content->addSubview(chip);
    colorChip_ = chip;

    auto save = os::make<os::Button>();
    save->setImageForState(os::ImageRegistry::imageNamed("SaveListing"), os::ControlStateNormal);
    save->setImageForState(os::ImageRegistry::imageNamed("SaveListingSelected"), os::ControlStateSelected);
    save->setAccessibilityLabel("Save Listing");
    content->addSubview(save);
    setSaveButton(save);
}

// Moves the tap handler from the old button to the new one. Setting the same button twice still
// leaves one handler, because the old target is removed first; null leaves the cell without a
// button.
void ZVVehicleInventoryTableViewCell::setSaveButton(const os::Ref<os::Button>& v) {
    if (auto old = saveButton_.lock()) old->removeTarget(this);
    saveButton_ = v;
    if (!v) return;
    // The cell's view tree holds the button and the button holds this handler, so a strong
    // reference here would keep the cell alive for good.
    os::Weak<ZVVehicleInventoryTableViewCell> weak = self<ZVVehicleInventoryTableViewCell>();
    v->addTarget(
        this,
        [weak](const os::Ref<os::Control>&, const os::Event*) {
            if (auto cell = weak.lock()) cell->saveTapped();
        },
        os::ControlEventTouchUpInside);
}

void ZVVehicleInventoryTableViewCell::awakeFromNib() {
    auto chip = colorChip();
    if (!chip) return;
    auto layer = chip->layer();
    layer->setBorderWidth(1);
    layer->setBorderColor(os::Color::withRGBA(229.0 / 255.0, 229.0 / 255.0, 229.0 / 255.0, 1.0));
    layer->setMasksToBounds(true);
}

void ZVVehicleInventoryTableViewCell::prepareForReuse() {
    os::TableViewCell::prepareForReuse();
    url_.clear();
    if (auto save = saveButton()) save->setSelected(false);
    delegate_.reset();
}

void ZVVehicleInventoryTableViewCell::saveTapped() {
    if (auto d = delegate()) d->inventorySaveStateChanged(*this);
}

// Stacks the lines by a running y. Without an offer they end at 358 of the 372 points, with one at
// 377 of 391, so 14 points stay free below in both cases.
void ZVVehicleInventoryTableViewCell::layoutSubviews() {
    os::TableViewCell::layoutSubviews();
    if (!prototype_) return;
    double width = contentView()->bounds().size.width;
    double inner = std::max(0.0, width - 2 * kMargin);
    if (auto v = vehicleImage()) v->setFrame(os::Rect(0, 0, width, kPhotoHeight));
    if (auto v = saveButton()) v->setFrame(os::Rect(width - 52, 6, 44, 44));
    double y = kPhotoHeight + 8;
    // Moves y on even when the view is missing, so the lines below keep their places.
    auto place = [&](const os::Ref<os::View>& v, double height) {
        if (v) v->setFrame(os::Rect(kMargin, y, inner, height));
        y += height;
    };
    place(publicationStateLabel(), 16);
    place(yearMakeLabel(), 22);
    place(modelTrimLabel(), 20);
    y += 4;
    place(priceLabel(), 30);
    if (auto offer = specialOfferLabel()) place(offer, 19);
    y += 4;
    auto left = leftDetailLabel();
    if (left) {
        // Leaves room for the swatch beside the text: in a 320-point row inner is 296 and the text
        // gets at most 270. A text 80 points wide puts the swatch at 12 + 80 + 6 = 98.
        double textWidth = std::min(inner - 26, left->sizeThatFits({inner, 18}).width);
        left->setFrame(os::Rect(kMargin, y, std::max(0.0, textWidth), 18));
        if (auto chip = colorChip()) chip->setFrame(os::Rect(kMargin + textWidth + 6, y + 2, 22, 14));
    }
    y += 22;
    place(rightDetailLabel(), 18);
}
