/*
 * Builds the title label in each constructor but adds it to the cell later, on the first label()
 * call or when the cell moves to a superview.
 */
#include "app/widgets/tables/ZVSectionHeaderCell.h"

ZVSectionHeaderCell::ZVSectionHeaderCell(os::TableViewCellStyle style, std::string reuseIdentifier)
    : os::TableViewCell(style, std::move(reuseIdentifier)) {
    sharedInit(frame());
}

ZVSectionHeaderCell::ZVSectionHeaderCell(const os::Rect& frame, std::string reuseIdentifier)
    : os::TableViewCell(os::TableViewCellStyle::Default, std::move(reuseIdentifier)) {
    // The base constructor used here takes no frame, so it is set separately, before the label is
    // sized from the same rectangle.
    setFrame(frame);
    sharedInit(frame);
}

ZVSectionHeaderCell::ZVSectionHeaderCell(const os::Rect& frame) : os::TableViewCell(frame) { sharedInit(frame); }

void ZVSectionHeaderCell::sharedInit(const os::Rect& frame) {
    label_ = os::make<os::Label>(os::Rect(15, 0, frame.size.width - 30, frame.size.height));
    label_->setFont(os::Font::fontWithName("HelveticaNeue-Medium", 12));
    label_->setTextColor(os::Color::withWhite(0.2));
    label_->setNumberOfLines(0);
    // The label follows the cell's size and keeps its side insets: 290 wide in a 320 cell, 370
    // once that cell grows to 400.
    label_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
    setSelectionStyle(os::TableViewCellSelectionStyle::None);
}

const os::Ref<os::Label>& ZVSectionHeaderCell::label() {
    if (!added_) {
        // Set before addSubview so that a nested label() call cannot add the label again.
        added_ = true;
        addSubview(label_);
    }
    return label_;
}

void ZVSectionHeaderCell::setTransparent(bool) { label()->setBackgroundColor(os::Color::clear()); }
