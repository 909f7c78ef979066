#include "kits/animation/DecayAnimation.h"

#include <cmath>

namespace os::kit {

void DecayAnimation::setDeceleration(double d) {
    deceleration_ = (std::isfinite(d) && d > 0 && d < 1) ? d : 0.998;
}

void DecayAnimation::validate(const AnimatableValue& current) const {
    require(velocity_.size() == current.size(), "the velocity does not fit the property");
}

AnimatableValue DecayAnimation::endValue() const {
    AnimatableValue end(start_.size());
    double k = 1000 * (1 - deceleration_);
    for (std::size_t i = 0; i < start_.size(); ++i) end[i] = start_[i] + velocity_[i] / k;
    return end;
}

bool DecayAnimation::valueAt(double t, AnimatableValue& value) const {
    double factor = std::pow(deceleration_, 1000 * t);
    double k = 1000 * (1 - deceleration_);
    double threshold = property_ ? property_->threshold() : 0.01;
    value.resize(start_.size());
    bool resting = true;
    for (std::size_t i = 0; i < start_.size(); ++i) {
        value[i] = start_[i] + velocity_[i] * (1 - factor) / k;
        if (std::abs(velocity_[i] * factor) >= threshold * 10) resting = false;
    }
    if (resting) {
        value = endValue();
        return true;
    }
    return false;
}

}  // namespace os::kit
