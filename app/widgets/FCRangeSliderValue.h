#pragma once
#include "app/widgets/ZVRangeSliderValue.h"

using _FCRangeSliderValue = _ZVRangeSliderValue;
