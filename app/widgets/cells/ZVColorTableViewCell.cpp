/*
 * Builds a colour row in code and then finishes it through the awake step of a nib-loaded cell.
 * The layout has to come first, because waking puts the border on the swatch it finds through the
 * outlet. The content view owns both subviews, and the cell refers to them weakly.
 */
#include "app/widgets/cells/ZVColorTableViewCell.h"

#include "os/gfx/Font.h"
#include "os/ui/Layer.h"

os::Ref<ZVColorTableViewCell> ZVColorTableViewCell::prototype(double width) {
    auto cell = os::make<ZVColorTableViewCell>();
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->buildColorContent(width);
    cell->setFromNib(true);
    cell->awakeFromNib();
    return cell;
}

void ZVColorTableViewCell::buildColorContent(double width, double trailing) {
    setFrame(os::Rect(os::Point{0, 0}, os::Size{width, 44}));
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
    auto chip = os::make<os::View>(os::Rect(os::Point{12, 9}, os::Size{26, 26}));
    // The name starts at 48 and leaves 12 points plus `trailing` at the right: a 320-point row
    // without trailing gives a width of 260, ending at 308.
    auto name = os::make<os::Label>(os::Rect(os::Point{48, 11}, os::Size{width - 60 - trailing, 22}));
    name->setFont(os::Font::systemFont(14));
    name->setTextColor(os::Color::fromHex(0x333333));
    name->setLineBreakMode(os::LineBreakMode::TruncateTail);
    contentView()->addSubview(chip);
    contentView()->addSubview(name);
    colorChip_ = chip;
    colorNameLabel_ = name;
}

void ZVColorTableViewCell::awakeFromNib() {
    os::TableViewCell::awakeFromNib();
    // The outlet is empty if no content was built before waking.
    if (auto chip = colorChip()) {
        chip->layer()->setBorderWidth(0.5);
        chip->layer()->setBorderColor(os::Color::withRGBA(0.8, 0.8, 0.8, 1));
    }
}
