#pragma once
// A picker label whose text colour shows whether it is selected.
#include "app/widgets/pickers/ZCHorizontalPickerElementState.h"
#include "app/widgets/pickers/ZCHorizontalPickerStateLabel.h"

class ZCHorizontalPickerElementLabel : public ZCHorizontalPickerStateLabel, public ZCHorizontalPickerElementState {
public:
    using ZCHorizontalPickerStateLabel::ZCHorizontalPickerStateLabel;

    void setSelectedElement(bool selected) override { applySelected(selected); }
};
