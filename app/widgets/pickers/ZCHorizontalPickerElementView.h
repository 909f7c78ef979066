#pragma once
// A picker view whose background colour shows whether it is selected.
#include "app/widgets/pickers/ZCHorizontalPickerElementState.h"
#include "app/widgets/pickers/ZCHorizontalPickerStateView.h"

class ZCHorizontalPickerElementView : public ZCHorizontalPickerStateView, public ZCHorizontalPickerElementState {
public:
    using ZCHorizontalPickerStateView::ZCHorizontalPickerStateView;

    void setSelectedElement(bool selected) override { applySelected(selected); }
};
