#pragma once
// Moves on from the start value at the given velocity, which dies away exponentially at
// `friction` per second (v(t) = v0 e^(-friction t)), and ends where it comes to rest: start +
// v0 / friction, its end value, worked out at the start.
#include "kits/animation/PropertyAnimation.h"

namespace os::kit {

class DecayAnimation : public PropertyAnimation {
public:
    static Ref<DecayAnimation> animation() { return make<DecayAnimation>(); }

    const AnimatableValue& velocity() const { return velocity_; }
    void setVelocity(AnimatableValue v) { velocity_ = std::move(v); }  // units a second
    double friction() const { return friction_; }
    void setFriction(double perSecond);  // default 2; a value that is not positive keeps it

    // Where it comes to rest; valid once started.
    AnimatableValue endValue() const override;
    bool valueAt(double elapsed, AnimatableValue& value) const override;

protected:
    void validate(const AnimatableValue& current) const override;

private:
    AnimatableValue velocity_;
    double friction_ = 2;
};

}  // namespace os::kit
