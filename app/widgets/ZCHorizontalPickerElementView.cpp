/*
 * Chooses the background from two stored colours when the selected flag flips, and paints a
 * different unselected colour as soon as it arrives.
 */
#include "app/widgets/ZCHorizontalPickerElementView.h"

void ZCHorizontalPickerElementView::setSelectedElement(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    setBackgroundColorAnimated(selected ? selectedStateColor_ : normalStateColor_);
}

void ZCHorizontalPickerElementView::setUnselectedColor(const os::Color& c) {
    if (normalStateColor_ == c) return;
    normalStateColor_ = c;
    setBackgroundColorAnimated(c);
}
