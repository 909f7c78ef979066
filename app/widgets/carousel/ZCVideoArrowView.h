#pragma once
// The round play marker of video tiles: a white ring and a triangle pointing right.
#include "os/ui/View.h"

class ZCVideoArrowView : public os::View {
public:
    using os::View::View;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }
    // The point at `angle` degrees on the circle, as (cx + r·sin a, cy + r·cos a).
    static os::Point circumferencePointForRadiusCenterAngle(double radius, os::Point center, double angle);
};
