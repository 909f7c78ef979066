/*
 * Checks and fixes the values an animation runs between. begin() makes its checks before it stores
 * anything, so a failed one leaves the start value, start time and started flag as they were.
 */
#include "kits/animation/PropertyAnimation.h"

#include "os/base/Exception.h"

namespace os::kit {

void PropertyAnimation::require(bool condition, const std::string& reason) {
    if (!condition) Exception::raise(kInvalidArgumentException, reason);
}

void PropertyAnimation::validate(const AnimatableValue& current) const {
    require(to_.has_value(), "the animation has no to value");
    require(to_->size() == current.size(), "the to value does not fit the property");
}

void PropertyAnimation::begin(const AnimatableValue& current, double startTime) {
    require(!current.empty(), "the property has no value to animate");
    if (from_) require(from_->size() == current.size(), "the from value does not fit the property");
    // Virtual: SpringAnimation adds its velocity check here, still before start_ changes.
    validate(current);
    start_ = from_ ? *from_ : current;
    startTime_ = startTime;
    started_ = true;
}

AnimatableValue PropertyAnimation::endValue() const { return to_ ? *to_ : start_; }

}  // namespace os::kit
