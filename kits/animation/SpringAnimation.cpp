/*
 * Solves the damped spring in closed form: the value at a given time comes straight from the start
 * value, target and velocity, with nothing carried from frame to frame. valueAt() indexes start_
 * and velocity_ by the target's size, so begin() must have checked the sizes first.
 */
#include "kits/animation/SpringAnimation.h"

#include <algorithm>
#include <cmath>

namespace os::kit {

namespace {
constexpr double kLongest = 60;  // seconds: a spring that never settles is stopped here
}

// std::clamp would let NaN through, hence the separate fallback to the default.
void SpringAnimation::setSpringBounciness(double b) { bounciness_ = std::isfinite(b) ? std::clamp(b, 0.0, 20.0) : 4; }

void SpringAnimation::setSpringSpeed(double s) { speed_ = std::isfinite(s) ? std::clamp(s, 0.0, 20.0) : 12; }

// Bounciness 0 gives 1 (critical damping), 4 gives 0.81 and 20 gives 0.05; never reaching zero,
// the motion dies out.
double SpringAnimation::dampingRatio() const { return 1.0 - bounciness_ / 20.0 * 0.95; }

double SpringAnimation::naturalFrequency() const { return 5.0 + speed_ * 1.25; }

void SpringAnimation::validate(const AnimatableValue& current) const {
    PropertyAnimation::validate(current);
    if (velocity_) require(velocity_->size() == current.size(), "the velocity does not fit the property");
}

bool SpringAnimation::valueAt(double t, AnimatableValue& value) const {
    const AnimatableValue& to = *to_;
    double zeta = dampingRatio();
    double w0 = naturalFrequency();
    double threshold = property_ ? property_->threshold() : 0.01;
    value.resize(to.size());
    bool settled = true;
    for (std::size_t i = 0; i < to.size(); ++i) {
        double d0 = start_[i] - to[i];
        double v0 = velocity_ ? (*velocity_)[i] : 0;
        double d, v;
        // At a ratio of 1, wd would be zero and b a division by it, so critical damping has its
        // own formula.
        if (zeta < 1) {
            double wd = w0 * std::sqrt(1 - zeta * zeta);
            double decay = std::exp(-zeta * w0 * t);
            double b = (v0 + zeta * w0 * d0) / wd;
            double c = std::cos(wd * t), s = std::sin(wd * t);
            d = decay * (d0 * c + b * s);
            v = decay * ((-zeta * w0) * (d0 * c + b * s) + (-d0 * wd * s + b * wd * c));
        } else {
            double decay = std::exp(-w0 * t);
            double b = v0 + w0 * d0;
            d = (d0 + b * t) * decay;
            v = (b - w0 * (d0 + b * t)) * decay;
        }
        value[i] = to[i] + d;
        // Speed counts too: an oscillating spring crosses the target while still moving fast.
        if (std::abs(d) >= threshold || std::abs(v) >= threshold * 10) settled = false;
    }
    if (settled || t >= kLongest) {
        value = to;
        return true;
    }
    return false;
}

}  // namespace os::kit
