#pragma once
#include "app/widgets/sliders/ZVRangeSliderDelegate.h"

// The older slider's delegate: the same single optional operation.
class FCRangeSliderDelegate : public ZVRangeSliderDelegate {};
