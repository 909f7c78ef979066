#pragma once
// A rounded colour swatch with a thin black border and an optional gloss (a gradient layer that
// shows only when the button was made with it on).
#include "os/ui/Control.h"
#include "os/ui/GradientLayer.h"

class ZCColorButton : public os::Control {
public:
    explicit ZCColorButton(const os::Rect& frame = os::Rect::zero(), bool useGradient = false);

    bool useGradient() const { return useGradient_; }
    // Stored only: the gloss keeps the visibility it was made with.
    void setUseGradient(bool on) { useGradient_ = on; }
    const os::Ref<os::GradientLayer>& gradient() const { return gradient_; }
    void layoutSubviews() override;

private:
    bool useGradient_ = false;
    os::Ref<os::GradientLayer> gradient_;
};
