#pragma once
// Moves on from the start value at the given velocity, slowing down by `deceleration` every
// millisecond, and ends where it comes to rest (its to value, worked out at the start).
#include "kits/animation/PropertyAnimation.h"

namespace os::kit {

class DecayAnimation : public PropertyAnimation {
public:
    static Ref<DecayAnimation> animation() { return make<DecayAnimation>(); }

    const AnimatableValue& velocity() const { return velocity_; }
    void setVelocity(AnimatableValue v) { velocity_ = std::move(v); }  // units a second
    double deceleration() const { return deceleration_; }
    void setDeceleration(double d);  // default 0.998; kept within (0, 1)

    // Where it comes to rest; valid once started.
    AnimatableValue endValue() const override;
    bool valueAt(double elapsed, AnimatableValue& value) const override;

protected:
    void validate(const AnimatableValue& current) const override;

private:
    AnimatableValue velocity_;
    double deceleration_ = 0.998;
};

}  // namespace os::kit
