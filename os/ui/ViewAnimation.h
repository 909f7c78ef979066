#pragma once
// Timed view animations on the clock. The model values jump to their end at once, or once the
// delay has passed for a delayed block (the views hold their start values until then); a completion
// runs on the main loop when the clock passes delay + duration (in end-time order) with finished
// true, or with finished false when the animation is interrupted: a later animation changes the
// same property of the same view, the view's layer drops its animations, or a test interrupts it.
#include <functional>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os {

class View;

enum ViewAnimationOptions : unsigned {
    ViewAnimationOptionLayoutSubviews = 1u << 0,
    ViewAnimationOptionAllowUserInteraction = 1u << 1,
    ViewAnimationOptionBeginFromCurrentState = 1u << 2,
    ViewAnimationOptionRepeat = 1u << 3,
    ViewAnimationOptionAutoreverse = 1u << 4,
    ViewAnimationOptionOverrideInheritedDuration = 1u << 5,
    ViewAnimationOptionOverrideInheritedCurve = 1u << 6,
    ViewAnimationOptionAllowAnimatedContent = 1u << 7,
    ViewAnimationOptionShowHideTransitionViews = 1u << 8,
    ViewAnimationOptionCurveEaseInOut = 0u << 16,
    ViewAnimationOptionCurveEaseIn = 1u << 16,
    ViewAnimationOptionCurveEaseOut = 2u << 16,
    ViewAnimationOptionCurveLinear = 3u << 16,
    ViewAnimationOptionTransitionNone = 0u << 20,
    ViewAnimationOptionTransitionFlipFromLeft = 1u << 20,
    ViewAnimationOptionTransitionFlipFromRight = 2u << 20,
    ViewAnimationOptionTransitionCurlUp = 3u << 20,
    ViewAnimationOptionTransitionCurlDown = 4u << 20,
    ViewAnimationOptionTransitionCrossDissolve = 5u << 20,
    ViewAnimationOptionTransitionFlipFromTop = 6u << 20,
    ViewAnimationOptionTransitionFlipFromBottom = 7u << 20,
};

enum class ViewAnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

enum class ViewAnimationKind { Basic, Spring, Keyframes, Transition };

// A record of one animation, readable by tests.
struct ViewAnimationRecord {
    unsigned long id = 0;
    ViewAnimationKind kind = ViewAnimationKind::Basic;
    double duration = 0;
    double delay = 0;
    unsigned options = 0;
    double springDamping = 0;
    double springVelocity = 0;
    double startTime = 0;  // on the clock, when it was made
    double endTime = 0;    // startTime + delay + duration
    std::string name;      // begin/commit animations
    bool running = true;
    bool finished = false;  // how it ended, once it has
};

class ViewAnimation {
public:
    using Block = std::function<void()>;
    using Completion = std::function<void(bool finished)>;

    static unsigned long animateWithDuration(double duration, Block animations, Completion completion = {});
    static unsigned long animateWithDuration(double duration, double delay, unsigned options, Block animations,
                                             Completion completion = {});
    static unsigned long animateWithSpring(double duration, double delay, double damping, double velocity,
                                           unsigned options, Block animations, Completion completion = {});
    // Keyframes: call addKeyframe inside `animations`; every keyframe's block runs at once.
    static unsigned long animateKeyframesWithDuration(double duration, double delay, unsigned options, Block animations,
                                                      Completion completion = {});
    static void addKeyframe(double relativeStartTime, double relativeDuration, Block animations);
    // A transition of one view's content (the block runs at once).
    static unsigned long transitionWithView(const Ref<View>& view, double duration, unsigned options, Block animations,
                                            Completion completion = {});
    // Replaces `from` by `to` in from's superview; with ShowHideTransitionViews hides `from` and
    // shows `to` instead of removing and adding.
    static unsigned long transitionFromViewToView(const Ref<View>& from, const Ref<View>& to, double duration,
                                                  unsigned options, Completion completion = {});
    // Runs the block with animation tracking off.
    static void performWithoutAnimation(Block block);

    // Begin/commit style: settings apply to the innermost open group; the did-stop callback gets
    // the group's name and whether it finished.
    static void beginAnimations(const std::string& name = {});
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    static void setAnimationCurve(ViewAnimationCurve curve);
    static void setAnimationBeginsFromCurrentState(bool on);
    static void setAnimationDidStop(std::function<void(const std::string& name, bool finished)> callback);
    static unsigned long commitAnimations();

    // True inside an animation block.
    static bool isAnimating();
    static bool areAnimationsEnabled();
    static void setAnimationsEnabled(bool on);

    // Used by views' setters: the property now belongs to the animation being built, and any
    // earlier running animation that owned it is interrupted.
    static void noteChange(const View& view, const char* property);
    // Interrupts every running animation that changed `view` (finished false).
    static void interruptAnimationsOfView(const View& view);

    // ---- Test seams ----
    static std::vector<ViewAnimationRecord> runningAnimations();
    // The most recent animations, running or ended (up to 64).
    static std::vector<ViewAnimationRecord> recentAnimations();
    static void completeAll();   // every running animation ends now, finished
    static void interruptAll();  // every running animation ends now, unfinished
    static void interrupt(unsigned long id);
    static void reset();         // forget everything (no completions run)
};

}  // namespace os
