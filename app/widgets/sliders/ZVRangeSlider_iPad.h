#pragma once
#include "app/widgets/sliders/ZVRangeSlider.h"

// The segmented range slider of the tablet drawers; it adds nothing.
class ZVRangeSlider_iPad : public ZVRangeSlider {
public:
    using ZVRangeSlider::ZVRangeSlider;
};
