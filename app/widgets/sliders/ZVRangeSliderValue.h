#pragma once
// The chosen range of a range slider: its lower and upper end.
struct _ZVRangeSliderValue {
    float start = 0;
    float end = 0;
    bool operator==(const _ZVRangeSliderValue&) const = default;
};

// A range in whole units (location, length), as the platform's range type.
struct ZVRangeSliderRange {
    unsigned location = 0;
    unsigned length = 0;
    bool operator==(const ZVRangeSliderRange&) const = default;
};
