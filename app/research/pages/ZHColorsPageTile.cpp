/*
 * Builds a tile with a colour chip above a two-line caption and passes colours, photo and text on
 * to them. setUp has to run before the tile is filled, since the setters use the chip and label
 * without a null check. Colours and photo both go through outlineChip first, so either kind of
 * chip gets the same square layer corners and black border colour.
 */
#include "app/research/pages/ZHColorsPageTile.h"

#include "app/pricing/screens/summary/ZVColorChip.h"
#include "os/ui/Label.h"
#include "os/ui/Layer.h"

ZHColorsPageTile::ZHColorsPageTile(const os::Rect& frame) : os::View(frame) {}

void ZHColorsPageTile::setUp() {
    // A second call ends here, so the tile cannot get two chips and two labels.
    if (madeSubviews_) return;
    madeSubviews_ = true;
    os::Rect frame = this->frame();
    // The chip takes all but the lowest 40 points: in a tile 100 high it is 60 high, and the label
    // runs from 62 to 98.
    colorChip_ = ZVColorChip::colorChip(os::Rect(0, 0, frame.size.width, frame.size.height - 40));
    addSubview(colorChip_);
    label_ = os::make<os::Label>(os::Rect(0, frame.size.height - 38, frame.size.width, 36));
    label_->setFont(os::Font::systemFont(12));
    label_->setNumberOfLines(2);
    label_->setTextAlignment(os::TextAlignment::Center);
    addSubview(label_);
}

os::Size ZHColorsPageTile::colorChipSize() const { return colorChip_->frame().size; }

void ZHColorsPageTile::setCornerRadius(double radius) { colorChip_->setRadius(radius); }

void ZHColorsPageTile::outlineChip() {
    colorChip_->layer()->setCornerRadius(0);
    colorChip_->layer()->setBorderColor(os::Color::black());
}

void ZHColorsPageTile::setPrimaryColorAndSecondary(std::optional<os::Color> primary, std::optional<os::Color> secondary) {
    outlineChip();
    colorChip_->setPrimaryColor(primary);
    colorChip_->setSecondaryColor(secondary);
    colorChip_->setNeedsDisplay();
}

void ZHColorsPageTile::setImage(os::Ref<os::Image> image) {
    outlineChip();
    colorChip_->setImage(std::move(image));
}

void ZHColorsPageTile::setCaption(const std::string& caption) {
    label_->setText(caption);
    setAccessibilityLabel(caption);
}

void ZHColorsPageTile::prepareForReuse() {
    colorChip_->setSecondaryColor(std::nullopt);
    colorChip_->setImage(nullptr);
}
