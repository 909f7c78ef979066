#pragma once
// Gesture recognizers. The window feeds them the touches of the views they are attached to
// (the hit view and its superviews); each reports through its targets. Continuous ones (pan,
// pinch, long press) go began, changed..., ended; discrete ones (tap, swipe) go straight to ended.
// Tests may also drive a recognizer by hand with simulateState().
#include <functional>
#include <memory>
#include <vector>

#include "os/gfx/Geometry.h"
#include "os/ui/Responder.h"

namespace os {

class View;
class GestureRecognizer;

enum class GestureRecognizerState { Possible, Began, Changed, Ended, Cancelled, Failed };
constexpr GestureRecognizerState kGestureRecognizerStateRecognized = GestureRecognizerState::Ended;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWith(GestureRecognizer&, GestureRecognizer& other) {
        (void)other;
        return false;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch& touch) {
        (void)touch;
        return true;
    }
};

class GestureRecognizer : public Object {
public:
    using Action = std::function<void(const Ref<GestureRecognizer>& sender)>;

    GestureRecognizer();
    explicit GestureRecognizer(Action action, const void* target = nullptr);
    ~GestureRecognizer() override;

    void addTarget(const void* target, Action action);
    void removeTarget(const void* target);  // null removes all

    GestureRecognizerState state() const { return state_; }
    Ref<View> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool on);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool on) { delaysTouchesBegan_ = on; }
    bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
    void setDelaysTouchesEnded(bool on) { delaysTouchesEnded_ = on; }

    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& d) { delegate_ = d; }

    // This recognizer waits until `other` fails, and fails when `other` recognizes.
    void requireGestureRecognizerToFail(const Ref<GestureRecognizer>& other);
    const std::vector<Weak<GestureRecognizer>>& failureRequirements() const { return requiredToFail_; }

    // The centroid of the current (or last) touches.
    Point locationInView(const Ref<View>& view) const;
    Point locationOfTouchInView(long index, const Ref<View>& view) const;
    long numberOfTouches() const { return static_cast<long>(touchLocations_.size()); }

    // Test seam: moves the recognizer to `state` as if touches had (the location is in window
    // coordinates when given). Began and a discrete Ended ask should-begin first and fail on no.
    void simulateState(GestureRecognizerState state);
    void simulateState(GestureRecognizerState state, Point windowLocation);

    // ---- Fed by the window ----
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
    // Back to Possible once a gesture ends, fails or is cancelled.
    virtual void reset();
    // Discrete recognizers go straight to Ended; continuous ones report began/changed.
    virtual bool isContinuous() const { return false; }

    // Used by View when attached.
    void setView(const Ref<View>& view) { view_ = view; }
    // Called when a recognizer this one must wait for fails or recognizes.
    void requiredRecognizerDidFinish(GestureRecognizer& other, bool recognized);
    bool isWaitingForFailure() const { return pendingRecognize_; }
    // Taking part in the current gesture: touched and not yet recognized or failed.
    bool isInvolved() const { return involved_; }
    // Set when the recognizer begins or recognizes; cleared when a new touch sequence starts.
    bool hasRecognizedInSequence() const { return recognizedInSequence_; }
    void clearRecognizedInSequence() { recognizedInSequence_ = false; }

protected:
    // Moves to a state: asks should-begin for Began (and a discrete Ended from Possible), calls
    // the targets for Began, Changed, Ended and Cancelled, informs dependants, resets after an
    // end. Returns false when refused.
    bool transitionTo(GestureRecognizerState state);
    void recordTouches(const TouchSet& touches);
    bool shouldBegin();
    const std::vector<Point>& touchLocations() const { return touchLocations_; }

private:
    void fireActions();
    void finish(bool recognized);

    struct TargetAction {
        const void* target;
        Action action;
    };
    std::vector<TargetAction> actions_;
    GestureRecognizerState state_ = GestureRecognizerState::Possible;
    Weak<View> view_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool delaysTouchesEnded_ = true;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<Weak<GestureRecognizer>> requiredToFail_;
    std::vector<Weak<GestureRecognizer>> dependants_;
    std::vector<Point> touchLocations_;  // window coordinates
    bool pendingRecognize_ = false;
    GestureRecognizerState pendingState_ = GestureRecognizerState::Possible;
    bool recognizedInSequence_ = false;
    bool involved_ = false;  // has touches of the current gesture and has not finished
};

// Taps: recognizes after `numberOfTapsRequired` taps, each within 0.35 s of the last and moving
// less than 10 points. A touch's own tap count (double taps from the driver) counts.
class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    long numberOfTapsRequired() const { return tapsRequired_; }
    void setNumberOfTapsRequired(long n) { tapsRequired_ = n < 1 ? 1 : n; }
    long numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(long n) { touchesRequired_ = n < 1 ? 1 : n; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;
    ~TapGestureRecognizer() override;

private:
    long tapsRequired_ = 1;
    long touchesRequired_ = 1;
    long taps_ = 0;
    double lastTapTime_ = -1;
    Point start_;
};

// Pans: begins once a touch moves 10 points; translation and velocity in a view's coordinates.
class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    bool isContinuous() const override { return true; }
    long minimumNumberOfTouches() const { return minTouches_; }
    void setMinimumNumberOfTouches(long n) { minTouches_ = n; }
    long maximumNumberOfTouches() const { return maxTouches_; }
    void setMaximumNumberOfTouches(long n) { maxTouches_ = n; }

    Point translationInView(const Ref<View>& view) const;
    void setTranslationInView(Point translation, const Ref<View>& view);
    Point velocityInView(const Ref<View>& view) const;
    // Test seam: the values reported with the next simulateState calls (window coordinates).
    void setSimulatedTranslation(Point t) { translation_ = t; }
    void setSimulatedVelocity(Point v) { velocity_ = v; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    long minTouches_ = 1;
    long maxTouches_ = 1000;
    Point start_;
    Point last_;
    double lastTime_ = 0;
    Point translation_;  // window coordinates
    Point velocity_;     // points a second, window coordinates
};

// Pinches: two touches; scale is the distance ratio since the gesture began.
class PinchGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    bool isContinuous() const override { return true; }
    double scale() const { return scale_; }
    void setScale(double s) { scale_ = s; }
    double velocity() const { return velocity_; }
    void setSimulatedVelocity(double v) { velocity_ = v; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    double startDistance_ = 0;
    double scale_ = 1;
    double velocity_ = 0;
    std::vector<std::pair<const Touch*, Point>> active_;
};

enum SwipeGestureRecognizerDirection : unsigned {
    SwipeDirectionRight = 1u << 0,
    SwipeDirectionLeft = 1u << 1,
    SwipeDirectionUp = 1u << 2,
    SwipeDirectionDown = 1u << 3,
};

// Swipes: a touch that moves 50 points mainly in an allowed direction and lifts.
class SwipeGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    unsigned direction() const { return direction_; }
    void setDirection(unsigned d) { direction_ = d; }
    long numberOfTouchesRequired() const { return touchesRequired_; }
    void setNumberOfTouchesRequired(long n) { touchesRequired_ = n; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    unsigned direction_ = SwipeDirectionRight;
    long touchesRequired_ = 1;
    Point start_;
};

// Long presses: began after the touch stays down `minimumPressDuration` (on the clock), changed
// as it moves, ended when it lifts.
class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    bool isContinuous() const override { return true; }
    double minimumPressDuration() const { return minimumPressDuration_; }
    void setMinimumPressDuration(double d) { minimumPressDuration_ = d; }
    double allowableMovement() const { return allowableMovement_; }
    void setAllowableMovement(double m) { allowableMovement_ = m; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    void reset() override;

private:
    void cancelTimer();
    double minimumPressDuration_ = 0.5;
    double allowableMovement_ = 10;
    Point start_;
    bool timerPending_ = false;
};

}  // namespace os
