/*
 * Switches a view's background between two optional colours when its selected flag changes, and at
 * once when a different unselected colour is set.
 */
#include "app/widgets/pickers/ZCHorizontalPickerStateView.h"

void ZCHorizontalPickerStateView::applySelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    setBackgroundColorAnimated(selected ? selectedStateColor_ : normalStateColor_);
}

void ZCHorizontalPickerStateView::setUnselectedColor(const os::Color& c) {
    if (normalStateColor_ == c) return;
    normalStateColor_ = c;
    setBackgroundColorAnimated(c);
}
