#pragma once
// Runs property animations on the main run loop, a frame every 1/60 s of os::Clock (so the
// virtual clock of tests drives them). Each target keeps its animations by key; adding one under a
// key in use replaces the old one, which completes unfinished. Targets are held weakly: an
// animation whose target has gone is dropped, unfinished. Add and remove on the main thread, and
// from completion blocks (not from the start and apply callbacks, which run mid-frame).
#include <map>
#include <string>
#include <vector>

#include "kits/animation/PropertyAnimation.h"

namespace os {
class Timer;
}

namespace os::kit {

class Animator : public Object {
public:
    static constexpr double kFrameInterval = 1.0 / 60.0;

    Animator();
    ~Animator() override;
    static Ref<Animator> sharedInstance();

    // Raises kInvalidArgumentException when the animation has no property or its values do not
    // fit it (checked when it starts: at once with no begin time).
    void addAnimation(const Ref<Object>& target, const Ref<PropertyAnimation>& animation, const std::string& key);
    void removeAnimation(const Ref<Object>& target, const std::string& key);  // completes unfinished
    void removeAllAnimations(const Ref<Object>& target);
    Ref<PropertyAnimation> animationForKey(const Ref<Object>& target, const std::string& key) const;
    std::vector<std::string> animationKeys(const Ref<Object>& target) const;
    bool hasAnimations() const;

    // Tests: jump every running or waiting animation to its end value and complete it finished.
    void finishAllAnimations();

    // One frame at the clock's time (the timer calls it; public for tests that step by hand).
    void tick();

private:
    struct Running {
        std::string key;
        Ref<PropertyAnimation> animation;
        double addedAt;
    };
    struct Entry {
        Weak<Object> target;
        std::vector<Running> animations;
    };
    std::map<const Object*, Entry> entries_;
    Ref<Timer> timer_;

    void startIfDue(Object& target, Running& running, double now);
    void scheduleTimer();
    void stopTimerWhenIdle();
    static void complete(const Ref<PropertyAnimation>& animation, bool finished);
};

}  // namespace os::kit
