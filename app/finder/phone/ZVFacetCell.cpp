/*
 * Builds the facet rows in code and gives them their look. The nib factories create a cell, attach
 * its label and any images, and then call awakeFromNib(). Configuring a cell compares its facet
 * with the available and selected lists, which sets the gradient, text colour and whether it
 * reacts to taps; subclasses then add the name, check mark or icon. The gradient layer itself
 * records the selected look, and it is recognised by its place as the lowest sublayer. Cells are
 * recycled, so configuring has to undo what the previous facet left behind.
 */
#include "app/finder/phone/ZVFacetCell.h"

#include <cctype>

#include "os/device/ImageRegistry.h"
#include "os/gfx/Font.h"
#include "os/ui/GradientLayer.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"
#include "os/ui/Nib.h"

namespace {

// Design width of a row; the resizing masks of label and check mark adapt them when the cell gets
// another width.
constexpr double kPhoneFacetCellWidth = 320;

os::Ref<os::Label> makeFacetLabel(double x, double width) {
    auto label = os::make<os::Label>(os::Rect(x, 0, width, ZVFacetCell::kRowHeight));
    label->setFont(os::Font::fontWithName("Helvetica-Bold", 15));
    label->setTextColor(os::Color::fromHex(0xFFFFFF));
    label->setBackgroundColor(os::Color::clear());
    label->setLineBreakMode(os::LineBreakMode::TruncateTail);
    label->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    return label;
}

// Starts hidden and is shown by setSelectionState(). A height of 24 at y 13 centres it in the
// 50-point row, and at x 280 it leaves 16 points on the right.
os::Ref<os::ImageView> makeCheckmark() {
    auto check = os::make<os::ImageView>(os::ImageRegistry::imageNamed("facet_checkmark.png"));
    check->setFrame(os::Rect(kPhoneFacetCellWidth - 40, 13, 24, 24));
    check->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    check->setHidden(true);
    check->setAccessibilityLabel("Selected");
    return check;
}

// The label ends at x 272 whatever its start, 8 points before the check mark: a start of 15 gives
// a width of 257, a start of 80 gives 192.
template <class Cell> os::Ref<Cell> makeCell(const char* identifier, double labelX) {
    auto cell = os::make<Cell>(os::Rect(0, 0, kPhoneFacetCellWidth, ZVFacetCell::kRowHeight));
    cell->setReuseIdentifier(identifier);
    cell->setBackgroundColor(os::Color::clear());
    auto label = makeFacetLabel(labelX, kPhoneFacetCellWidth - labelX - 48);
    cell->contentView()->addSubview(label);
    cell->setFacetLabel(label);
    return cell;
}

}  // namespace

ZVFacetCell::ZVFacetCell() : os::TableViewCell(os::Rect(0, 0, kPhoneFacetCellWidth, kRowHeight)) {}
ZVFacetCell::ZVFacetCell(const os::Rect& frame) : os::TableViewCell(frame) {}

void ZVFacetCell::registerNibs() {
    os::Nib::registerNib(ZVFacetMakeCell::kNibName, [](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        auto cell = makeCell<ZVFacetMakeCell>(ZVFacetMakeCell::kIdentifier, 15);
        // Has to follow makeCell(), because the make cell colours its label in this hook and skips
        // that when no label is set.
        cell->awakeFromNib();
        return {cell};
    });
    os::Nib::registerNib(ZVFacetTypeCell::kNibName, [](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        auto cell = makeCell<ZVFacetTypeCell>(ZVFacetTypeCell::kIdentifier, 80);
        auto icon = os::make<os::ImageView>(os::Rect(10, 5, 60, 40));
        icon->setContentMode(os::ContentMode::ScaleAspectFit);
        cell->contentView()->addSubview(icon);
        cell->setFaceTypeImageView(icon);
        auto check = makeCheckmark();
        cell->contentView()->addSubview(check);
        cell->setCheckmarkImageView(check);
        cell->awakeFromNib();
        return {cell};
    });
    // The tag is a null reference that carries nothing but the cell class, read through
    // element_type; it is not dereferenced. The factories below copy this lambda because they
    // outlive this call.
    auto checkCell = [](auto tag, const char* identifier) {
        using Cell = typename decltype(tag)::element_type;
        auto cell = makeCell<Cell>(identifier, 15);
        auto check = makeCheckmark();
        cell->contentView()->addSubview(check);
        cell->setCheckmarkImageView(check);
        cell->awakeFromNib();
        return cell;
    };
    os::Nib::registerNib(ZVFacetFeatureCell::kNibName, [checkCell](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        return {checkCell(os::Ref<ZVFacetFeatureCell>(), ZVFacetFeatureCell::kIdentifier)};
    });
    os::Nib::registerNib(ZVFacetModelCell::kNibName, [checkCell](const os::Ref<os::Object>&) -> std::vector<os::Ref<os::Object>> {
        return {checkCell(os::Ref<ZVFacetModelCell>(), ZVFacetModelCell::kIdentifier)};
    });
}

void ZVFacetCell::awakeFromNib() {
    os::TableViewCell::awakeFromNib();
    cellType_ = 1;
}

void ZVFacetCell::configure() {
    setIsAccessibilityElement(true);
    setAlpha(1);
}

// A null facet counts as neither selected nor available, giving a grey, locked row. The name is
// left to subclasses, so this base version shows no text of its own.
void ZVFacetCell::configureWithFacetAvailableFacetsSelectedFacets(const os::Ref<ZHFacet>& facet, const ZHFacetList& available,
                                                                  const ZHFacetList& selected) {
    configure();
    facet_ = facet;
    bool isSelected = facet && ZHFacetListContains(selected, *facet);
    bool isAvailable = facet && ZHFacetListContains(available, *facet);
    // A virtual call, so cells with a check mark update it here as well.
    setSelectionState(isSelected);
    if (isAvailable) {
        setUserInteractionEnabled(true);
        if (facetLabel_) facetLabel_->setTextColor(os::Color::fromHex(cellType_ == 1 ? 0xFFFFFF : 0x555555));
    } else {
        if (facetLabel_) facetLabel_->setTextColor(os::Color::fromHex(0x999999));
        // A facet that is no longer offered but still selected stays tappable, so that it can be
        // removed from the selection.
        setUserInteractionEnabled(isSelected);
    }
}

// Looks at the lowest sublayer alone; another layer inserted at index 0 would hide the gradient
// from this test and from the code that removes it.
bool ZVFacetCell::hasSelectionGradient() const {
    const auto& layers = layer()->sublayers();
    return !layers.empty() && os::cast<os::GradientLayer>(layers.front());
}

// The old gradient is taken off first, so repeated calls on a recycled cell never stack two of
// them.
void ZVFacetCell::setSelectionState(bool selected) {
    if (hasSelectionGradient()) layer()->sublayers().front()->removeFromSuperlayer();
    if (!selected) return;
    auto gradient = os::make<os::GradientLayer>();
    gradient->setFrame(bounds());
    gradient->setColors({os::Color::fromHex(0x111111), os::Color::fromHex(0x333333)});
    // Index 0 keeps the gradient behind the cell's content and is where hasSelectionGradient()
    // looks for it.
    layer()->insertSublayerAtIndex(gradient, 0);
}

// Switching off also removes the gradient; switching on just sets the flag and draws nothing.
void ZVFacetCell::setHighlightState(bool highlighted) {
    isHighlighted_ = highlighted;
    if (!highlighted && hasSelectionGradient()) layer()->sublayers().front()->removeFromSuperlayer();
}

// The accessibility label is set before the check, so a cell without a visible label can still be
// announced.
void ZVFacetCell::showName(const ZHFacet& facet) {
    setAccessibilityLabel(facet.name());
    if (!facetLabel_) return;
    facetLabel_->setText(facet.name());
    facetLabel_->setHidden(false);
}

void ZVFacetCheckCell::setSelectionState(bool selected) {
    ZVFacetCell::setSelectionState(selected);
    if (checkmarkImageView_) checkmarkImageView_->setHidden(!selected);
}

void ZVFacetCheckCell::configureWithFacetAvailableFacetsSelectedFacets(const os::Ref<ZHFacet>& facet, const ZHFacetList& available,
                                                                       const ZHFacetList& selected) {
    ZVFacetCell::configureWithFacetAvailableFacetsSelectedFacets(facet, available, selected);
    if (facet) showName(*facet);
}

// This grey lasts until the cell is configured, which picks the text colour by availability.
void ZVFacetMakeCell::loadUISettings() {
    if (facetLabel_) facetLabel_->setTextColor(os::Color::fromHex(0x999999));
}

void ZVFacetMakeCell::configureWithFacetAvailableFacetsSelectedFacets(const os::Ref<ZHFacet>& facet, const ZHFacetList& available,
                                                                      const ZHFacetList& selected) {
    ZVFacetCell::configureWithFacetAvailableFacetsSelectedFacets(facet, available, selected);
    if (facet) showName(*facet);
}

// For example, "4-Door SUV" becomes "4doorsuv". The characters are read as unsigned because
// isalnum and tolower are undefined for negative values other than EOF.
std::string ZVFacetTypeCell::iconBase(const std::string& name) {
    std::string out;
    for (unsigned char c : name)
        if (std::isalnum(c) || c == '_') out.push_back(static_cast<char>(std::tolower(c)));
    return out;
}

// Without a facet the earlier icon stays. An offered "Pickup Truck" in a cell of type 1 gives
// "VehicleTypes_pickuptruck.png".
void ZVFacetTypeCell::configureWithFacetAvailableFacetsSelectedFacets(const os::Ref<ZHFacet>& facet, const ZHFacetList& available,
                                                                      const ZHFacetList& selected) {
    ZVFacetCheckCell::configureWithFacetAvailableFacetsSelectedFacets(facet, available, selected);
    if (!facet) return;
    std::string base = iconBase(facet->name());
    if (cellType_ != 1) base += "_off";
    bool offered = ZHFacetListContains(available, *facet);
    iconName_ = offered ? "VehicleTypes_" + base + ".png" : "VehicleTypes_" + base + "_off.png";
    // Checked after the name is stored, so iconName() is current even when there is no image view.
    if (!faceTypeImageView_) return;
    auto image = os::ImageRegistry::imageNamed(iconName_);
    faceTypeImageView_->setImage(image);
    // A facet that is not offered gets no highlighted image, which also clears the one left from
    // an earlier use of the cell.
    faceTypeImageView_->setHighlightedImage(offered ? image : nullptr);
}
