#pragma once
// The unlocked-prices alert's animator as the results list drives it: one object, told before
// each transition whether it presents or dismisses.
#include "os/ui/TransitioningDelegate.h"

class ZVUnlockedAlertAnimating : public os::AnimatedTransitioning {
public:
    bool isPresenting() const { return presenting_; }
    void setIsPresenting(bool presenting) { presenting_ = presenting; }

private:
    bool presenting_ = false;
};
