/*
 * Swaps the background between the two stored state colours when the selected flag flips; a
 * repeated flag or an equal unselected colour repaints nothing.
 */
#include "app/widgets/ZCHorizontalPickerSectionHeaderView.h"

void ZCHorizontalPickerSectionHeaderView::setSelectedSectionHeader(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    setBackgroundColorAnimated(selected ? selectedStateColor_ : normalStateColor_);
}

void ZCHorizontalPickerSectionHeaderView::setUnselectedColor(const os::Color& c) {
    if (normalStateColor_ == c) return;
    normalStateColor_ = c;
    setBackgroundColorAnimated(c);
}
