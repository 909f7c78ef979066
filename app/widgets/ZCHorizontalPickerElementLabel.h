#pragma once
// A picker label whose text colour shows whether it is selected.
#include "app/widgets/ZCHorizontalPickerElementState.h"
#include "app/widgets/ZCHorizontalPickerStateLabel.h"

class ZCHorizontalPickerElementLabel : public ZCHorizontalPickerStateLabel, public ZCHorizontalPickerElementState {
public:
    using ZCHorizontalPickerStateLabel::ZCHorizontalPickerStateLabel;

    void setSelectedElement(bool selected) override { applySelected(selected); }
};
