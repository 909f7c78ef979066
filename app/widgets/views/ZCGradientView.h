#pragma once
// A view whose backing layer is a gradient, set from colours and stops.
#include <vector>

#include "os/base/Value.h"
#include "os/ui/GradientLayer.h"
#include "os/ui/View.h"

class ZCGradientView : public os::View {
public:
    explicit ZCGradientView(const os::Rect& frame = os::Rect::zero());

    std::vector<os::Color> UIColors() const { return gradientLayer()->colors(); }
    void setUIColors(std::vector<os::Color> colors);
    std::vector<double> locations() const { return gradientLayer()->locations(); }
    void setLocations(std::vector<double> locations);
    // For the owner's use.
    os::Dictionary& metadata() { return metadata_; }

    os::Ref<os::GradientLayer> gradientLayer() const { return std::static_pointer_cast<os::GradientLayer>(layer()); }

private:
    os::Dictionary metadata_;
};
