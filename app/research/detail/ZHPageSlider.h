#pragma once
// The style-detail screen's page slider: a dotted track with one stop per page, drawn into a
// sublayer (the platform's track images are blank).
#include <vector>

#include "os/ui/Slider.h"

namespace os {
class Layer;
}

class ZHPageSlider : public os::Slider {
public:
    explicit ZHPageSlider(const os::Rect& frame = os::Rect::zero());
    const os::Ref<os::Layer>& backgroundLayer() const { return backgroundLayer_; }
    void setMaximumValue(float v);
    void layoutSubviews() override;

    // The x of each stop's dot in a track `width` wide with stops 0 ... `maximum`.
    static std::vector<double> dotPositions(double width, float maximum);
    // The stop nearest a tap at `x` (taken in the slider): thumb-centred, clamped to the range.
    static long stopForTap(double x, double width, double thumbWidth, float maximum);
    std::string className() const override { return "ZHPageSlider"; }

private:
    os::Ref<os::Layer> backgroundLayer_;
};
