/*
 * Builds the swatch-and-name row in code, then calls awakeFromNib() itself to give the swatch its
 * thin grey border.
 */
#include "app/overview/ZVColorTableViewCell.h"

#include "os/gfx/Font.h"
#include "os/ui/Layer.h"

os::Ref<ZVColorTableViewCell> ZVColorTableViewCell::prototype(double width) {
    auto cell = os::make<ZVColorTableViewCell>();
    cell->setFrame(os::Rect(os::Point{0, 0}, os::Size{width, 44}));
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    // Centred in the 44-point row: 9 + 26 + 9.
    auto chip = os::make<os::View>(os::Rect(os::Point{12, 9}, os::Size{26, 26}));
    // Starts 10 points after the swatch and leaves 12 at the right: a width of 320 gives 260,
    // ending at 308.
    auto name = os::make<os::Label>(os::Rect(os::Point{48, 11}, os::Size{width - 60, 22}));
    name->setFont(os::Font::systemFont(14));
    name->setTextColor(os::Color::fromHex(0x333333));
    name->setLineBreakMode(os::LineBreakMode::TruncateTail);
    cell->contentView()->addSubview(chip);
    cell->contentView()->addSubview(name);
    // Must precede awakeFromNib(), which skips the border without a swatch.
    cell->colorChip_ = chip;
    cell->colorNameLabel_ = name;
    cell->setFromNib(true);
    cell->awakeFromNib();
    return cell;
}

void ZVColorTableViewCell::awakeFromNib() {
    if (auto chip = colorChip()) {
        chip->layer()->setBorderWidth(0.5);
        chip->layer()->setBorderColor(os::Color::withRGBA(0.8, 0.8, 0.8, 1));
    }
}
