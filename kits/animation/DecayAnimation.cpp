/*
 * Computes a value coasting to rest from the start value, velocity and friction alone, so skipped
 * frames do not change its path.
 */
#include "kits/animation/DecayAnimation.h"

#include <cmath>

namespace os::kit {

void DecayAnimation::setFriction(double perSecond) {
    if (std::isfinite(perSecond) && perSecond > 0) friction_ = perSecond;
}

void DecayAnimation::validate(const AnimatableValue& current) const {
    require(velocity_.size() == current.size(), "the velocity does not fit the property");
}

AnimatableValue DecayAnimation::endValue() const {
    AnimatableValue end(start_.size());
    // A start of 0 at 100 a second with friction 2 ends at 50.
    for (std::size_t i = 0; i < start_.size(); ++i) end[i] = start_[i] + velocity_[i] / friction_;
    return end;
}

bool DecayAnimation::valueAt(double t, AnimatableValue& value) const {
    double factor = std::exp(-friction_ * t);
    double threshold = property_ ? property_->threshold() : 0.01;
    value.resize(start_.size());
    bool resting = true;
    for (std::size_t i = 0; i < start_.size(); ++i) {
        value[i] = start_[i] + velocity_[i] * (1 - factor) / friction_;
        // At rest when each component's speed is below ten thresholds: with 0.01, under 0.1 a
        // second. The value then snaps to the exact end.
        if (std::abs(velocity_[i] * factor) >= threshold * 10) resting = false;
    }
    if (resting) {
        value = endValue();
        return true;
    }
    return false;
}

}  // namespace os::kit
