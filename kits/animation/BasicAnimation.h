#pragma once
// From the start value to the to value over `duration` seconds, along a timing curve.
#include "kits/animation/PropertyAnimation.h"

namespace os::kit {

enum class AnimationTiming { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

class BasicAnimation : public PropertyAnimation {
public:
    static Ref<BasicAnimation> animation(AnimationTiming timing = AnimationTiming::Default);

    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }  // default 0.4; 0 or less: at once
    AnimationTiming timing() const { return timing_; }
    void setTiming(AnimationTiming timing) { timing_ = timing; }

    bool valueAt(double elapsed, AnimatableValue& value) const override;
    // The eased progress (0 to 1) of the timing curve at linear progress `t` (0 to 1).
    static double ease(AnimationTiming timing, double t);

private:
    double duration_ = 0.4;
    AnimationTiming timing_ = AnimationTiming::Default;
};

}  // namespace os::kit
