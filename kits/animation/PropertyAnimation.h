#pragma once
// The base of spring, basic and decay animations: the property it drives, the values it goes
// from and to, a begin time (seconds after it is added) and the callbacks. The animator computes
// each frame from the time since the start, so the result does not depend on the frame rate.
#include <functional>
#include <optional>
#include <string>

#include "kits/animation/AnimatableProperty.h"

namespace os::kit {

class PropertyAnimation : public Object {
public:
    Ref<AnimatableProperty> property() const { return property_; }
    void setProperty(Ref<AnimatableProperty> property) { property_ = std::move(property); }

    // Without a from value the animation starts from the property's value when it starts.
    const std::optional<AnimatableValue>& fromValue() const { return from_; }
    void setFromValue(std::optional<AnimatableValue> v) { from_ = std::move(v); }
    const std::optional<AnimatableValue>& toValue() const { return to_; }
    void setToValue(std::optional<AnimatableValue> v) { to_ = std::move(v); }

    double beginTime() const { return beginTime_; }
    void setBeginTime(double seconds) { beginTime_ = seconds; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    std::function<void(PropertyAnimation&)> onStart;
    std::function<void(PropertyAnimation&)> onFrame;
    // finished is false when the animation was removed or replaced before its end.
    std::function<void(PropertyAnimation&, bool finished)> completionBlock;

    bool isStarted() const { return started_; }
    bool isFinished() const { return finished_; }
    // The values the animation started from (after it started).
    const AnimatableValue& startValue() const { return start_; }

    // Animator internals. begin() fixes the start value from the current one and checks the
    // sizes (kInvalidArgumentException on a mismatch); value() gives the value `elapsed` seconds
    // after the start and whether the animation is done.
    void begin(const AnimatableValue& current, double startTime);
    virtual bool valueAt(double elapsed, AnimatableValue& value) const = 0;
    void markFinished() { finished_ = true; }
    double startTime() const { return startTime_; }
    virtual AnimatableValue endValue() const;

protected:
    virtual void validate(const AnimatableValue& current) const;
    static void require(bool condition, const std::string& reason);

    Ref<AnimatableProperty> property_;
    std::optional<AnimatableValue> from_;
    std::optional<AnimatableValue> to_;
    double beginTime_ = 0;
    std::string name_;
    bool started_ = false;
    bool finished_ = false;
    AnimatableValue start_;
    double startTime_ = 0;
};

}  // namespace os::kit
