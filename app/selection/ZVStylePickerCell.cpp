/*
 * Switches a picker row between its selected look, a white background with the checkmark, and its
 * plain look with the chevron. The two colours are shared by all cells and filled once, by the
 * first awakeFromNib().
 */
#include "app/selection/ZVStylePickerCell.h"

#include <mutex>

#include "os/gfx/Color.h"

namespace {
std::once_flag colorsOnce;
os::Color selectedBackground, plainBackground;
}  // namespace

ZVStylePickerCell::ZVStylePickerCell() : os::TableViewCell(os::TableViewCellStyle::Default, kReuseIdentifier) {}

void ZVStylePickerCell::awakeFromNib() {
    os::TableViewCell::awakeFromNib();
    std::call_once(colorsOnce, [] {
        selectedBackground = os::Color::white();
        plainBackground = os::Color();
    });
}

void ZVStylePickerCell::setSelectedAnimated(bool selected, bool animated) {
    os::TableViewCell::setSelectedAnimated(selected, animated);
    setBackgroundColor(selected ? selectedBackground : plainBackground);
    // Either image may be unset, so each is checked separately.
    if (chevron_) chevron_->setHidden(selected);
    if (checkmark_) checkmark_->setHidden(!selected);
}
