/*
 * Turns a slider position into a stepped value: with bounds 10 and 3500, position 0.5 gives
 * 255.55, rounded to 255.
 */
#include "app/shell/settings/ZVLogSliderService.h"

#include <cmath>

long ZVLogSliderService::sliderValue(float position) const {
    double x = position;
    double value = min_ + (max_ - min_) * (std::pow(base_, x) - std::pow(base_, -x)) / (base_ - 1 / base_);
    return static_cast<long>(std::round(value / 5) * 5);
}
