#pragma once
class ZVRangeSliderDelegate {
public:
    virtual ~ZVRangeSliderDelegate() = default;
    // Optional: both thumbs came to rest at the slider's bounds.
    virtual void onSlidersResetToMinMaxPositions() {}
};
