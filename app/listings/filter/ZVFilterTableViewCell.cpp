/*
 * Builds the plain option row in code and swaps its check mark image when the row's selection
 * changes. The cell holds its label and image view weakly, so the content view they are added to
 * is what keeps them alive.
 */
#include "app/listings/filter/ZVFilterTableViewCell.h"

#include "os/gfx/Font.h"
#include "os/device/ImageRegistry.h"

os::Ref<ZVFilterTableViewCell> ZVFilterTableViewCell::prototype(double width) {
    auto cell = os::make<ZVFilterTableViewCell>();
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->setFrame(os::Rect(0, 0, width, 44));
    cell->setSelectionStyle(os::TableViewCellSelectionStyle::None);
    // At width 320 the label runs from 15 to 268 and the check mark from 283 to 305, so long text
    // is cut before it reaches the mark.
    auto name = os::make<os::Label>(os::Rect(15, 11, width - 15 - 52, 22));
    name->setFont(os::Font::systemFont(14));
    name->setTextColor(os::Color::fromHex(0x333333));
    name->setLineBreakMode(os::LineBreakMode::TruncateTail);
    name->setAutoresizingMask(os::AutoresizingFlexibleWidth);
    cell->contentView()->addSubview(name);
    cell->filterNameLabel_ = name;
    cell->accessoryImageView_ = addCheckMark(*cell, width);
    cell->setFromNib(true);
    // No nib is loaded here, so the wake-up call is made by hand, after the label and image view
    // are in place.
    cell->awakeFromNib();
    return cell;
}

os::Ref<os::ImageView> ZVFilterTableViewCell::addCheckMark(os::TableViewCell& cell, double width) {
    auto check = os::make<os::ImageView>(os::Rect(width - 37, 11, 22, 22));
    check->setAutoresizingMask(os::AutoresizingFlexibleLeftMargin);
    check->setContentMode(os::ContentMode::ScaleAspectFit);
    showCheckMark(check, false);
    cell.contentView()->addSubview(check);
    return check;
}

void ZVFilterTableViewCell::showCheckMark(const os::Ref<os::ImageView>& view, bool selected) {
    if (view) view->setImage(os::ImageRegistry::imageNamed(selected ? "FilterSelected" : "FilterDeselected"));
}

void ZVFilterTableViewCell::setSelectedAnimated(bool selected, bool animated) {
    os::TableViewCell::setSelectedAnimated(selected, animated);
    showCheckMark(accessoryImageView(), selected);
}
