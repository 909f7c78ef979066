/*
 * Switches a label's text colour on changes of the selected flag or of the normal colour;
 * repeating the current value leaves the text untouched.
 */
#include "app/widgets/pickers/ZCHorizontalPickerStateLabel.h"

void ZCHorizontalPickerStateLabel::applySelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    if (selected) {
        if (selectedStateColor_) setTextColor(*selectedStateColor_);
    } else {
        setTextColor(normalStateColor_);
    }
}

void ZCHorizontalPickerStateLabel::setNormalStateColor(const os::Color& c) {
    if (c == normalStateColor_) return;
    normalStateColor_ = c;
    setTextColor(c);
}
