#pragma once
#include "app/widgets/sliders/ZVRangeSliderValue.h"

using _FCRangeSliderValue = _ZVRangeSliderValue;
