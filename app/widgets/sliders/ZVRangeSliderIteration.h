#pragma once
// One segment of a range slider's scale; the caller fills the fields and the slider reads them.
#include "os/base/Object.h"

class ZVRangeSliderIteration : public os::Object {
public:
    float minimumValue = 0;
    float maximumValue = 0;
    float rangeIncrement = 0;
    unsigned markerIncrement = 0;
    float thumbMinimum = 0;
    float thumbMaximum = 0;
};
