#pragma once
// A stepper: taps on the minus (left) or plus (right) half step the value and send value-changed.
#include "os/ui/Control.h"

namespace os {

class Stepper : public Control {
public:
    Stepper();
    explicit Stepper(const Rect& frame);  // always 94 × 29 points

    double value() const { return value_; }
    void setValue(double v);  // clamped; no action
    double minimumValue() const { return min_; }
    void setMinimumValue(double v) { min_ = v; setValue(value_); }
    double maximumValue() const { return max_; }
    void setMaximumValue(double v) { max_ = v; setValue(value_); }
    double stepValue() const { return step_; }
    void setStepValue(double v) { if (v > 0) step_ = v; }
    bool wraps() const { return wraps_; }
    void setWraps(bool on) { wraps_ = on; }
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }
    bool autorepeat() const { return autorepeat_; }
    void setAutorepeat(bool on) { autorepeat_ = on; }

    // One step up or down, as a tap on that half does (sends value-changed when it changes).
    void step(bool up, const Event* event = nullptr);

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void drawRect(Context& context, const Rect& rect) override;
    bool drawsContent() const override { return true; }
    void setFrame(const Rect& frame) override;
    Size sizeThatFits(Size size) const override { (void)size; return {94, 29}; }

private:
    double value_ = 0;
    double min_ = 0;
    double max_ = 100;
    double step_ = 1;
    bool wraps_ = false;
    bool continuous_ = true;
    bool autorepeat_ = true;
};

}  // namespace os
