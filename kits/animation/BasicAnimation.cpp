/*
 * Moves a value from start to end along a timing curve. valueAt() turns elapsed time into a
 * fraction, ease() bends it, and each component is interpolated with the result.
 */
#include "kits/animation/BasicAnimation.h"

#include <algorithm>
#include <cmath>

namespace os::kit {

namespace {

// A cubic Bézier curve from (0, 0) to (1, 1) with control points (x1, y1) and (x2, y2).
double bezier(double t, double p1, double p2) {
    double u = 1 - t;
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

// Finds the curve parameter whose x equals the given progress, then returns the y there. Halving
// works because x never decreases when both control x values lie in 0 to 1, as they do in ease().
double solve(double x, double x1, double y1, double x2, double y2) {
    double lo = 0, hi = 1, t = x;
    for (int i = 0; i < 60; ++i) {
        double value = bezier(t, x1, x2);
        if (std::abs(value - x) < 1e-9) break;
        if (value < x)
            lo = t;
        else
            hi = t;
        t = (lo + hi) / 2;
    }
    return bezier(t, y1, y2);
}

}  // namespace

Ref<BasicAnimation> BasicAnimation::animation(AnimationTiming timing) {
    auto a = make<BasicAnimation>();
    a->setTiming(timing);
    return a;
}

double BasicAnimation::ease(AnimationTiming timing, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (timing) {
        case AnimationTiming::Linear: return t;
        case AnimationTiming::EaseIn: return solve(t, 0.42, 0, 1, 1);
        case AnimationTiming::EaseOut: return solve(t, 0, 0, 0.58, 1);
        case AnimationTiming::EaseInEaseOut: return solve(t, 0.42, 0, 0.58, 1);
        case AnimationTiming::Default: return solve(t, 0.25, 0.1, 0.25, 1);
    }
    return t;
}

bool BasicAnimation::valueAt(double elapsed, AnimatableValue& value) const {
    // The to value must be set, and start_ must have as many components.
    const AnimatableValue& to = *to_;
    if (duration_ <= 0 || elapsed >= duration_) {
        value = to;
        return true;
    }
    double p = ease(timing_, elapsed / duration_);
    value.resize(to.size());
    // From 10 to 30 over 0.4 s, linear, 0.1 s in: p is 0.25 and the value 15.
    for (std::size_t i = 0; i < to.size(); ++i) value[i] = start_[i] + (to[i] - start_[i]) * p;
    return false;
}

}  // namespace os::kit
