#pragma once
#include "app/widgets/sliders/FCRangeSlider.h"

// The older slider standing up: every step runs along y.
class FCVerticalRangeSlider : public FCRangeSlider {
public:
    FCVerticalRangeSlider();
    explicit FCVerticalRangeSlider(const os::Rect& frame);

    int sliderOrientation() const override { return 1; }
    void resize() override;
    // A tile one marker image wide and a group of steps high, the ticks down it.
    void drawMarkerOnSlider() override;
};
