#pragma once
// Colour stops for linear and radial gradients, in RGB.

#include <vector>

#include "os/gfx/Color.h"

namespace os {

struct Gradient {
    struct Stop {
        double location = 0;  // 0..1
        Color color;
    };
    std::vector<Stop> stops;

    Gradient() = default;
    explicit Gradient(std::vector<Stop> s) : stops(std::move(s)) {}
    // Colours spread evenly when `locations` is empty; otherwise one location per colour.
    Gradient(const std::vector<Color>& colors, const std::vector<double>& locations = {});
};

enum GradientDrawingOptions : unsigned {
    DrawsBeforeStartLocation = 1u << 0,
    DrawsAfterEndLocation = 1u << 1,
};

}  // namespace os
