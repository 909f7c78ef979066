#pragma once
// A picker label whose text colour shows whether it is selected.
#include "app/widgets/pickers/ZCHorizontalPickerSectionHeaderState.h"
#include "app/widgets/pickers/ZCHorizontalPickerStateLabel.h"

class ZCHorizontalPickerSectionHeaderLabel : public ZCHorizontalPickerStateLabel, public ZCHorizontalPickerSectionHeaderState {
public:
    using ZCHorizontalPickerStateLabel::ZCHorizontalPickerStateLabel;

    void setSelectedSectionHeader(bool selected) override { applySelected(selected); }
};
