/*
 * Sets up a header strip whose label is built in the constructor and added on the first label()
 * call or on moving to a superview. The shared grey and font are built on first use and returned
 * as copies.
 */
#include "app/widgets/tables/ZVVehicleSectionHeader.h"

#include "app/core/ZCUtil.h"

os::Color ZVVehicleSectionHeader::backgroundGrey() {
    static const os::Color grey = os::Color::withWhite(0.9);
    return grey;
}

os::Font ZVVehicleSectionHeader::headerFont() {
    static const os::Font font = os::Font::fontWithName("HelveticaNeue-Medium", 12);
    return font;
}

ZVVehicleSectionHeader::ZVVehicleSectionHeader(const os::Rect& frame) : os::View(frame) {
    setBackgroundColor(backgroundGrey());
    const double x = ZCUtil::isiPad() ? 9 : 15;
    // Only the left side is inset: a 320 wide frame gives a label 305 wide, or 311 on an iPad.
    label_ = os::make<os::Label>(os::Rect(x, 0, frame.size.width - x, frame.size.height));
    label_->setBackgroundColor(os::Color::clear());
    label_->setFont(headerFont());
    label_->setTextColor(os::Color::withWhite(0.2));
    label_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleHeight);
}

const os::Ref<os::Label>& ZVVehicleSectionHeader::label() {
    if (!added_) {
        added_ = true;
        addSubview(label_);
    }
    return label_;
}
