#pragma once
// A strip painted in a target view's background colour, fading out vertically: direction 0 solid
// at the bottom, 1 solid at the top, 2 solid throughout (other values act like 0).
#include "os/ui/View.h"

class ZCCamoflageView : public os::View {
public:
    using os::View::View;

    os::Ref<os::View> target() const { return target_.lock(); }
    void setTarget(const os::Ref<os::View>& target) { target_ = target; setNeedsDisplay(); }
    int direction() const { return direction_; }
    void setDirection(int d) { direction_ = d; setNeedsDisplay(); }

    // This view's rectangle in the target's coordinates (scroll offsets ignored).
    os::Rect positionInTargetView() const;
    void drawRect(os::Context& context, const os::Rect& rect) override;
    bool drawsContent() const override { return true; }

private:
    os::Weak<os::View> target_;
    int direction_ = 0;
};
