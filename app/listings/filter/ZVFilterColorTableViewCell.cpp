/*
 * Builds a colour row in code, adds the check mark shared with the plain filter row, and shows or
 * hides that mark with the selection.
 */
#include "app/listings/filter/ZVFilterColorTableViewCell.h"

#include "app/listings/filter/ZVFilterTableViewCell.h"

os::Ref<ZVFilterColorTableViewCell> ZVFilterColorTableViewCell::prototype(double width) {
    auto cell = os::make<ZVFilterColorTableViewCell>();
    cell->setReuseIdentifier(kReuseIdentifier);
    cell->buildColorContent(width, 40);
    cell->accessoryImageView_ = ZVFilterTableViewCell::addCheckMark(*cell, width);
    // Marked and awakened last, when content and check mark are already in place.
    cell->setFromNib(true);
    cell->awakeFromNib();
    return cell;
}

void ZVFilterColorTableViewCell::setSelectedAnimated(bool selected, bool animated) {
    ZVColorTableViewCell::setSelectedAnimated(selected, animated);
    ZVFilterTableViewCell::showCheckMark(accessoryImageView(), selected);
}
