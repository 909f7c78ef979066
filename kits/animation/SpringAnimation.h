#pragma once
// A damped spring from the start value to the to value. Bounciness (0 to 20) sets how far it
// overshoots: 0 settles without overshoot; speed (0 to 20) sets how fast it gets there. It ends
// when every component is within the property's threshold of the target and nearly at rest.
#include <optional>

#include "kits/animation/PropertyAnimation.h"

namespace os::kit {

class SpringAnimation : public PropertyAnimation {
public:
    static Ref<SpringAnimation> animation() { return make<SpringAnimation>(); }

    double springBounciness() const { return bounciness_; }
    void setSpringBounciness(double b);  // default 4, kept within 0 to 20
    double springSpeed() const { return speed_; }
    void setSpringSpeed(double s);  // default 12, kept within 0 to 20
    // Starting velocity per component (units a second); zero when unset.
    const std::optional<AnimatableValue>& velocity() const { return velocity_; }
    void setVelocity(std::optional<AnimatableValue> v) { velocity_ = std::move(v); }

    // The damping ratio and natural frequency (radians a second) the two settings give.
    double dampingRatio() const;
    double naturalFrequency() const;

    bool valueAt(double elapsed, AnimatableValue& value) const override;

protected:
    void validate(const AnimatableValue& current) const override;

private:
    double bounciness_ = 4;
    double speed_ = 12;
    std::optional<AnimatableValue> velocity_;
};

}  // namespace os::kit
