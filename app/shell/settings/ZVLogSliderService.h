#pragma once
// Maps a slider position (0 to 1) to a value on a curve that is fine near `min` and coarse near
// `max`: min + (max - min) * sinh(x ln base) / sinh(ln base), base 200, rounded to a multiple of 5.
#include "os/base/Object.h"

class ZVLogSliderService : public os::Object {
public:
    ZVLogSliderService(double min, double max) : min_(min), max_(max) {}

    double min() const { return min_; }
    void setMin(double v) { min_ = v; }
    double max() const { return max_; }
    void setMax(double v) { max_ = v; }

    long sliderValue(float position) const;

    std::string className() const override { return "ZVLogSliderService"; }

private:
    double min_;
    double max_;
    double base_ = 200;
};
