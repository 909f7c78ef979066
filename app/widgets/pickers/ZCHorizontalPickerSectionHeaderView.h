#pragma once
// A picker view whose background colour shows whether it is selected.
#include "app/widgets/pickers/ZCHorizontalPickerSectionHeaderState.h"
#include "app/widgets/pickers/ZCHorizontalPickerStateView.h"

class ZCHorizontalPickerSectionHeaderView : public ZCHorizontalPickerStateView, public ZCHorizontalPickerSectionHeaderState {
public:
    using ZCHorizontalPickerStateView::ZCHorizontalPickerStateView;

    void setSelectedSectionHeader(bool selected) override { applySelected(selected); }
};
