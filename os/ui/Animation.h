#pragma once
// Layer animations: stored descriptions that run on the clock and report when they stop.
// The model value is never changed by them; callers set it themselves.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {

class Animation;
class Layer;

enum class TimingFunction { Default, Linear, EaseIn, EaseOut, EaseInEaseOut };

class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(Animation&) {}
    virtual void animationDidStop(Animation&, bool finished) { (void)finished; }
};

class Animation : public Object {
public:
    Animation();
    ~Animation() override;

    double duration() const { return duration_; }
    void setDuration(double d) { duration_ = d; }
    // Seconds after it is added (the platform's begin time relative to now).
    double beginTime() const { return beginTime_; }
    void setBeginTime(double t) { beginTime_ = t; }
    TimingFunction timingFunction() const { return timing_; }
    void setTimingFunction(TimingFunction t) { timing_ = t; }
    // 0 or 1: once; infinity: forever (never stops by itself).
    double repeatCount() const { return repeatCount_; }
    void setRepeatCount(double n) { repeatCount_ = n; }
    bool autoreverses() const { return autoreverses_; }
    void setAutoreverses(bool on) { autoreverses_ = on; }
    bool isRemovedOnCompletion() const { return removedOnCompletion_; }
    void setRemovedOnCompletion(bool on) { removedOnCompletion_ = on; }
    const std::string& fillMode() const { return fillMode_; }
    void setFillMode(std::string m) { fillMode_ = std::move(m); }

    // The delegate is held strongly, as the platform does.
    const std::shared_ptr<AnimationDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<AnimationDelegate> d) { delegate_ = std::move(d); }
    // Also called when it stops (after the delegate).
    std::function<void(bool finished)> onStop;

    // The total running time (duration × repeats, doubled when it autoreverses).
    double totalDuration() const;

    // State while attached to a layer.
    bool isRunning() const { return running_; }
    bool didFinish() const { return finished_; }
    double startTime() const { return startTime_; }

    // Used by Layer: start on the clock, or stop (finished or not). Stopping twice does nothing.
    void start(const Ref<Layer>& layer, const std::string& key);
    void stop(bool finished);
    // Test seams over every running layer animation: end them now, finished or not (in start
    // order). Animations that repeat forever end too.
    static void finishAllRunning();
    static void stopAllRunning();
    static std::vector<Ref<Animation>> runningAnimations();

    // Internal observers of the stop (transactions).
    void addStopListener(std::function<void(bool finished)> listener) { stopListeners_.push_back(std::move(listener)); }

private:
    double duration_ = 0.25;
    double beginTime_ = 0;
    TimingFunction timing_ = TimingFunction::Default;
    double repeatCount_ = 0;
    bool autoreverses_ = false;
    bool removedOnCompletion_ = true;
    std::string fillMode_ = "removed";
    std::shared_ptr<AnimationDelegate> delegate_;
    bool running_ = false;
    bool finished_ = false;
    double startTime_ = 0;
    Weak<Layer> layer_;
    std::string key_;
    std::vector<std::function<void(bool)>> stopListeners_;
};

// A property animation from one value to another ("opacity", "transform.scale",
// "transform.rotation.z", "path", "position", ...). Values are plain Values (reals, arrays).
class BasicAnimation : public Animation {
public:
    BasicAnimation() = default;
    explicit BasicAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    static Ref<BasicAnimation> animationWithKeyPath(std::string keyPath) { return make<BasicAnimation>(std::move(keyPath)); }
    const std::string& keyPath() const { return keyPath_; }
    void setKeyPath(std::string k) { keyPath_ = std::move(k); }
    const Value& fromValue() const { return from_; }
    void setFromValue(Value v) { from_ = std::move(v); }
    const Value& toValue() const { return to_; }
    void setToValue(Value v) { to_ = std::move(v); }
    const Value& byValue() const { return by_; }
    void setByValue(Value v) { by_ = std::move(v); }
    // The value at a fraction 0..1 of the way for real from/to values (linear).
    double interpolatedReal(double fraction) const;

private:
    std::string keyPath_;
    Value from_;
    Value to_;
    Value by_;
};

// Values at key times.
class KeyframeAnimation : public Animation {
public:
    KeyframeAnimation() = default;
    explicit KeyframeAnimation(std::string keyPath) : keyPath_(std::move(keyPath)) {}
    const std::string& keyPath() const { return keyPath_; }
    const Array& values() const { return values_; }
    void setValues(Array v) { values_ = std::move(v); }
    const std::vector<double>& keyTimes() const { return keyTimes_; }
    void setKeyTimes(std::vector<double> t) { keyTimes_ = std::move(t); }

private:
    std::string keyPath_;
    Array values_;
    std::vector<double> keyTimes_;
};

// A layer transition: "fade", "push", "moveIn", "reveal", with an optional subtype.
class TransitionAnimation : public Animation {
public:
    const std::string& type() const { return type_; }
    void setType(std::string t) { type_ = std::move(t); }
    const std::string& subtype() const { return subtype_; }
    void setSubtype(std::string s) { subtype_ = std::move(s); }

private:
    std::string type_ = "fade";
    std::string subtype_;
};

// Groups layer changes: disable implicit actions, and run a completion once every animation
// added within the group has stopped (on the next turn when none was added).
class Transaction {
public:
    static void begin();
    static void commit();
    static void setDisableActions(bool on);
    static bool disableActions();
    static void setAnimationDuration(double d);
    static double animationDuration();
    static void setCompletionBlock(std::function<void()> block);
    // Used by Layer: an animation added while a transaction is open.
    static void noteAnimationAdded(const Ref<Animation>& animation);
};

}  // namespace os
