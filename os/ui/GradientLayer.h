#pragma once
// A layer filled with a linear gradient between two unit points of its bounds.
#include <vector>

#include "os/ui/Layer.h"

namespace os {

class GradientLayer : public Layer {
public:
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> c) { colors_ = std::move(c); }
    // Empty: spread evenly.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> l) { locations_ = std::move(l); }
    Point startPoint() const { return start_; }  // unit coordinates, (0.5, 0) by default
    void setStartPoint(Point p) { start_ = p; }
    Point endPoint() const { return end_; }  // (0.5, 1) by default
    void setEndPoint(Point p) { end_ = p; }

    void drawInContext(Context& context) const override;

private:
    std::vector<Color> colors_;
    std::vector<double> locations_;
    Point start_{0.5, 0};
    Point end_{0.5, 1};
};

}  // namespace os
