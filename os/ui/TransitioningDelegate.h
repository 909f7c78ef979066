#pragma once
// Custom presentations: a transitioning delegate hands out animators; an animator gives a duration
// and animates inside a context, which it tells when the transition is complete.

#include <string>

#include "os/base/Object.h"

namespace os {

class View;
class ViewController;

class ContextTransitioning : public Object {
public:
    virtual Ref<View> containerView() const = 0;
    // "from" or "to".
    virtual Ref<ViewController> viewControllerForKey(const std::string& key) const = 0;
    virtual bool isAnimated() const = 0;
    // May be called right after the animation starts or later from a completion; only the first
    // call counts.
    virtual void completeTransition(bool didComplete) = 0;
};

inline const std::string kTransitionContextFromViewControllerKey = "from";
inline const std::string kTransitionContextToViewControllerKey = "to";

class AnimatedTransitioning : public Object {
public:
    virtual double transitionDuration(ContextTransitioning& context) = 0;
    virtual void animateTransition(ContextTransitioning& context) = 0;
};

// A protocol: held weakly, implemented by any object (it does not derive from Object).
class TransitioningDelegate {
public:
    virtual ~TransitioningDelegate() = default;
    virtual Ref<AnimatedTransitioning> animationControllerForPresentedController(
        const Ref<ViewController>& presented, const Ref<ViewController>& presenting, const Ref<ViewController>& source) {
        (void)presented; (void)presenting; (void)source; return nullptr;
    }
    virtual Ref<AnimatedTransitioning> animationControllerForDismissedController(const Ref<ViewController>& dismissed) {
        (void)dismissed; return nullptr;
    }
};

}  // namespace os
