/*
 * Turns touch sequences into tap, pan, pinch, swipe and long-press gestures through one shared
 * state machine. Each subclass measures touches and asks transitionTo() for a state; that method
 * applies failure requirements and vetoes, fires the actions and returns the recognizer to
 * Possible after an end, cancel or failure. A recognizer that depends on another parks its result
 * until the other finishes, which finish() announces to dependants. Tap and long press also use
 * main run loop timers, which must be cancelled when the touches overtake them.
 */
#include "os/ui/GestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "os/runtime/Clock.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/View.h"

namespace os {

namespace {
// Timer names; together with the recognizer's address they pick out which pending request to
// cancel.
const char* const kTapTimeout = "os.ui.TapGestureRecognizer.timeout";
const char* const kLongPress = "os.ui.LongPressGestureRecognizer.timer";
// Longest gap between taps of one multi-tap, and also the delay before an incomplete one fails.
constexpr double kMultiTapInterval = 0.35;
// Shared by tap and pan: movement of exactly 10 starts a pan, while a tap fails only beyond 10.
constexpr double kTapSlop = 10;

double distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }
}  // namespace

GestureRecognizer::GestureRecognizer() = default;

GestureRecognizer::GestureRecognizer(Action action, const void* target) { addTarget(target, std::move(action)); }

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addTarget(const void* target, Action action) {
    if (action) actions_.push_back({target, std::move(action)});
}

void GestureRecognizer::removeTarget(const void* target) {
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(),
                                  [&](const TargetAction& t) { return target == nullptr || t.target == target; }),
                   actions_.end());
}

void GestureRecognizer::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // A gesture under way is cancelled so that its actions hear of it; otherwise the state is
    // cleared silently.
    if (!on) {
        if (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed)
            transitionTo(GestureRecognizerState::Cancelled);
        else
            reset();
    }
}

void GestureRecognizer::requireGestureRecognizerToFail(const Ref<GestureRecognizer>& other) {
    // A recognizer requiring itself would wait for itself. The link is stored on both sides: this
    // one checks its requirements, and the other notifies its dependants.
    if (!other || other.get() == this) return;
    requiredToFail_.push_back(other);
    other->dependants_.push_back(self<GestureRecognizer>());
}

// Averages the touches in window coordinates, then converts: (10, 20) and (30, 40) give (20, 30).
// A null view leaves the result in window coordinates, and no touches give the origin.
Point GestureRecognizer::locationInView(const Ref<View>& view) const {
    if (touchLocations_.empty()) return {0, 0};
    Point c{0, 0};
    for (const auto& p : touchLocations_) {
        c.x += p.x;
        c.y += p.y;
    }
    c.x /= static_cast<double>(touchLocations_.size());
    c.y /= static_cast<double>(touchLocations_.size());
    return view ? view->convertPointFromView(c, nullptr) : c;
}

Point GestureRecognizer::locationOfTouchInView(long index, const Ref<View>& view) const {
    if (index < 0 || index >= numberOfTouches()) return {0, 0};
    Point p = touchLocations_[static_cast<std::size_t>(index)];
    return view ? view->convertPointFromView(p, nullptr) : p;
}

// Replaces the list, so after an end event it holds the touches that were lifted.
void GestureRecognizer::recordTouches(const TouchSet& touches) {
    touchLocations_.clear();
    for (const auto& t : touches) touchLocations_.push_back(t->windowLocation());
}

void GestureRecognizer::simulateState(GestureRecognizerState state) { transitionTo(state); }

// Sets the location first because actions may read it, then takes the same route as real touches,
// vetoes and requirements included.
void GestureRecognizer::simulateState(GestureRecognizerState state, Point windowLocation) {
    touchLocations_ = {windowLocation};
    transitionTo(state);
}

// Either the delegate or the view can refuse; the view is asked only if the delegate did not.
bool GestureRecognizer::shouldBegin() {
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(*this)) return false;
    if (auto v = view(); v && !v->gestureRecognizerShouldBegin(*this)) return false;
    return true;
}

// The single gate for state changes. Returns false only when shouldBegin() refuses; a parked
// result returns true although the state is still Possible.
bool GestureRecognizer::transitionTo(GestureRecognizerState state) {
    auto keep = self<GestureRecognizer>();
    bool starting = state_ == GestureRecognizerState::Possible &&
                    (state == GestureRecognizerState::Began || state == GestureRecognizerState::Ended ||
                     state == GestureRecognizerState::Changed);
    // Failure fires no actions. Failed is visible only while dependants are being told, since
    // reset() then restores Possible.
    if (state == GestureRecognizerState::Failed) {
        pendingRecognize_ = false;
        state_ = GestureRecognizerState::Failed;
        finish(false);
        reset();
        return true;
    }
    if (starting) {
        // Wait only for requirements still deciding about the same gesture.
        bool waiting = std::any_of(requiredToFail_.begin(), requiredToFail_.end(), [](const Weak<GestureRecognizer>& w) {
            auto g = w.lock();
            return g && g->isEnabled() && g->view() && g->isInvolved();
        });
        if (waiting) {
            // Remembers the wanted state without entering it. A single tap requiring a double tap
            // to fail parks Ended here when the first tap lifts, then fires when the double tap
            // times out or fails when the double tap succeeds.
            pendingRecognize_ = true;
            pendingState_ = state;
            return true;
        }
        if (!shouldBegin()) {
            state_ = GestureRecognizerState::Failed;
            finish(false);
            reset();
            return false;
        }
        recognizedInSequence_ = true;
    }
    // Actions see Began first even if the caller jumped straight from Possible to Changed.
    if (state == GestureRecognizerState::Changed && starting) state = GestureRecognizerState::Began;
    state_ = state;
    if (state != GestureRecognizerState::Possible) fireActions();
    // The actions have already run, so they could read the gesture's values before reset() clears
    // them.
    if (state == GestureRecognizerState::Ended || state == GestureRecognizerState::Cancelled) {
        finish(state == GestureRecognizerState::Ended);
        reset();
    }
    return true;
}

void GestureRecognizer::fireActions() {
    auto me = self<GestureRecognizer>();
    // Iterates over a copy because an action may add or remove targets.
    auto actions = actions_;
    for (const auto& a : actions) a.action(me);
}

void GestureRecognizer::finish(bool recognized) {
    // Cleared before the dependants are told, so one that checks its requirements again does not
    // find this recognizer still deciding.
    involved_ = false;
    auto dependants = dependants_;
    for (const auto& w : dependants)
        if (auto d = w.lock()) d->requiredRecognizerDidFinish(*this, recognized);
}

void GestureRecognizer::requiredRecognizerDidFinish(GestureRecognizer& other, bool recognized) {
    (void)other;
    // Nothing is parked, so the other's outcome does not matter here.
    if (!pendingRecognize_) return;
    pendingRecognize_ = false;
    if (recognized) {
        // The required gesture won. This one fails in turn and passes the news on to its own
        // dependants.
        state_ = GestureRecognizerState::Failed;
        finish(false);
        reset();
        return;
    }
    auto pending = pendingState_;
    // The requirement failed: recognize now, as if it had not been there.
    auto requirements = std::move(requiredToFail_);
    // With the requirements moved aside, transitionTo() cannot park the result again; they are put
    // back afterwards for the next gesture.
    requiredToFail_.clear();
    transitionTo(pending);
    requiredToFail_ = std::move(requirements);
}

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event&) {
    recordTouches(touches);
    // From now until finish(), recognizers that require this one to fail will wait for it.
    involved_ = true;
}
void GestureRecognizer::touchesMoved(const TouchSet& touches, const Event&) { recordTouches(touches); }
void GestureRecognizer::touchesEnded(const TouchSet& touches, const Event&) { recordTouches(touches); }

void GestureRecognizer::touchesCancelled(const TouchSet& touches, const Event&) {
    recordTouches(touches);
    // Only a gesture that had begun reports Cancelled to its actions. One still undecided fails
    // instead, which releases any dependants waiting on it.
    if (state_ == GestureRecognizerState::Began || state_ == GestureRecognizerState::Changed)
        transitionTo(GestureRecognizerState::Cancelled);
    else if (involved_)
        transitionTo(GestureRecognizerState::Failed);
    else
        reset();
}

void GestureRecognizer::reset() {
    state_ = GestureRecognizerState::Possible;
}

// ---- Tap ----

TapGestureRecognizer::~TapGestureRecognizer() { RunLoop::cancelPreviousPerformRequests(this, kTapTimeout); }

void TapGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    if (touches.empty()) return;
    // A new touch arrived in time, so the timeout from the previous tap must not fail the
    // sequence.
    RunLoop::cancelPreviousPerformRequests(this, kTapTimeout);
    double now = Clock::now();
    if (taps_ > 0 && now - lastTapTime_ > kMultiTapInterval) taps_ = 0;
    start_ = touches.front()->windowLocation();
}

void TapGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (touches.empty() || state() != GestureRecognizerState::Possible) return;
    if (distance(touches.front()->windowLocation(), start_) > kTapSlop) transitionTo(GestureRecognizerState::Failed);
}

void TapGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    if (touches.empty() || state() != GestureRecognizerState::Possible || isWaitingForFailure()) return;
    const Touch& touch = *touches.front();
    // The lift has its own position, which may differ from the last reported move.
    if (distance(touch.windowLocation(), start_) > kTapSlop) {
        transitionTo(GestureRecognizerState::Failed);
        return;
    }
    // Takes the larger of the recognizer's own count and the touch's. With two taps required, the
    // first lift gives 1 and starts the timeout; a second in time gives 2 and ends the gesture.
    taps_ = std::max<long>(taps_ + 1, touch.tapCount());
    lastTapTime_ = Clock::now();
    if (taps_ == tapsRequired_) {
        transitionTo(GestureRecognizerState::Ended);
    } else if (taps_ > tapsRequired_) {
        transitionTo(GestureRecognizerState::Failed);
    } else {
        // The timer holds a weak reference, so waiting for another tap does not keep the
        // recognizer alive.
        Weak<GestureRecognizer> weak = self<GestureRecognizer>();
        RunLoop::main()->performAfter(kMultiTapInterval, this, kTapTimeout, [weak] {
            if (auto g = weak.lock(); g && g->state() == GestureRecognizerState::Possible)
                static_cast<TapGestureRecognizer&>(*g).transitionTo(GestureRecognizerState::Failed);
        });
    }
}

void TapGestureRecognizer::reset() {
    GestureRecognizer::reset();
    // Ending or failing starts the count again, so taps never carry over into the next gesture.
    taps_ = 0;
}

// ---- Pan ----

void PanGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    // A further finger during an active pan leaves the start point and translation alone.
    if (touches.empty() || state() != GestureRecognizerState::Possible) return;
    start_ = last_ = touches.front()->windowLocation();
    lastTime_ = Clock::now();
    translation_ = {0, 0};
    velocity_ = {0, 0};
}

void PanGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (touches.empty()) return;
    Point p = touches.front()->windowLocation();
    double now = Clock::now();
    double dt = now - lastTime_;
    Point step{p.x - last_.x, p.y - last_.y};
    // Two events at the same clock time would divide by zero, so the previous velocity is kept.
    // Until the pan threshold is passed, last_ and lastTime_ stay at the touch-down, making this
    // the average since then.
    if (dt > 0) velocity_ = {step.x / dt, step.y / dt};
    if (state() == GestureRecognizerState::Possible) {
        if (distance(p, start_) >= kTapSlop) {
            // The distance covered before recognition counts: moving from (0, 0) to (6, 8) is
            // exactly 10 and begins with translation (6, 8).
            translation_ = {p.x - start_.x, p.y - start_.y};
            last_ = p;
            lastTime_ = now;
            transitionTo(GestureRecognizerState::Began);
        }
        return;
    }
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
        // Adds steps instead of measuring from start_, so a value given to setTranslationInView()
        // becomes the new base. An action that sets it to zero each time receives the movement per
        // event.
        translation_ = {translation_.x + step.x, translation_.y + step.y};
        last_ = p;
        lastTime_ = now;
        transitionTo(GestureRecognizerState::Changed);
    }
}

void PanGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
        if (!touches.empty()) {
            Point p = touches.front()->windowLocation();
            // Includes the movement between the last move event and the lift; velocity keeps its
            // last value.
            translation_ = {translation_.x + p.x - last_.x, translation_.y + p.y - last_.y};
            last_ = p;
        }
        transitionTo(GestureRecognizerState::Ended);
    } else if (state() == GestureRecognizerState::Possible) {
        transitionTo(GestureRecognizerState::Failed);
    }
}

void PanGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesCancelled(touches, event);
}

// Translation and velocity survive the reset and can be read until the next touch-down clears
// them.
void PanGestureRecognizer::reset() { GestureRecognizer::reset(); }

Point PanGestureRecognizer::translationInView(const Ref<View>& view) const {
    (void)view;
    return translation_;
}

void PanGestureRecognizer::setTranslationInView(Point translation, const Ref<View>& view) {
    (void)view;
    translation_ = translation;
}

Point PanGestureRecognizer::velocityInView(const Ref<View>& view) const {
    (void)view;
    return velocity_;
}

// ---- Pinch ----

void PinchGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    // Touch pointers serve only as identity keys to match later events; the position is stored
    // beside each.
    for (const auto& t : touches) active_.emplace_back(t.get(), t->windowLocation());
    GestureRecognizer::touchesBegan(touches, event);
    if (active_.size() == 2 && state() == GestureRecognizerState::Possible) {
        // The distance when the second finger lands is the baseline for scale.
        startDistance_ = distance(active_[0].second, active_[1].second);
        scale_ = 1;
    }
}

void PinchGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    (void)event;
    for (const auto& t : touches)
        for (auto& a : active_)
            if (a.first == t.get()) a.second = t->windowLocation();
    // Needs two fingers and a nonzero baseline, which is the divisor below.
    if (active_.size() < 2 || startDistance_ <= 0) return;
    // A baseline of 100 stretched to 106 gives 1.06, past the 0.05 threshold, so the pinch begins;
    // 104 gives 1.04 and does not.
    double s = distance(active_[0].second, active_[1].second) / startDistance_;
    scale_ = s;
    if (state() == GestureRecognizerState::Possible) {
        if (std::fabs(s - 1) > 0.05) transitionTo(GestureRecognizerState::Began);
    } else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
        transitionTo(GestureRecognizerState::Changed);
    }
}

void PinchGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    (void)event;
    // Lifted touches are removed before the transition because reset() looks at how many remain.
    // Lifting either of two fingers ends an active pinch, while an undecided one fails only when
    // no finger is left.
    for (const auto& t : touches)
        active_.erase(std::remove_if(active_.begin(), active_.end(), [&](const auto& a) { return a.first == t.get(); }),
                      active_.end());
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed)
        transitionTo(GestureRecognizerState::Ended);
    else if (active_.empty() && state() == GestureRecognizerState::Possible)
        transitionTo(GestureRecognizerState::Failed);
}

void PinchGestureRecognizer::reset() {
    GestureRecognizer::reset();
    // With two fingers still down the baseline is kept, since no new touch-down would set it
    // again.
    if (active_.size() < 2) {
        scale_ = 1;
        velocity_ = 0;
        startDistance_ = 0;
    }
}

// ---- Swipe ----

void SwipeGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    if (!touches.empty()) start_ = touches.front()->windowLocation();
}

void SwipeGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    if (touches.empty() || state() != GestureRecognizerState::Possible) return;
    Point p = touches.front()->windowLocation();
    double dx = p.x - start_.x, dy = p.y - start_.y;
    unsigned dir = 0;
    // The main axis needs at least 50 and more than twice the other: (60, 20) is a right swipe,
    // but (60, 40) matches neither test, leaves dir at 0 and fails. Both tests cannot pass
    // together.
    if (std::fabs(dx) >= 50 && std::fabs(dy) < std::fabs(dx) / 2) dir = dx > 0 ? SwipeDirectionRight : SwipeDirectionLeft;
    if (std::fabs(dy) >= 50 && std::fabs(dx) < std::fabs(dy) / 2) dir = dy > 0 ? SwipeDirectionDown : SwipeDirectionUp;
    // direction_ is a mask, so one recognizer can accept several directions.
    transitionTo(dir & direction_ ? GestureRecognizerState::Ended : GestureRecognizerState::Failed);
}

// ---- Long press ----

LongPressGestureRecognizer::~LongPressGestureRecognizer() { RunLoop::cancelPreviousPerformRequests(this, kLongPress); }

void LongPressGestureRecognizer::cancelTimer() {
    if (timerPending_) RunLoop::cancelPreviousPerformRequests(this, kLongPress);
    timerPending_ = false;
}

void LongPressGestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesBegan(touches, event);
    if (touches.empty() || state() != GestureRecognizerState::Possible) return;
    start_ = touches.front()->windowLocation();
    // Another finger landing before recognition restarts the wait from its own position.
    cancelTimer();
    timerPending_ = true;
    Weak<GestureRecognizer> weak = self<GestureRecognizer>();
    RunLoop::main()->performAfter(minimumPressDuration_, this, kLongPress, [weak] {
        auto g = weak.lock();
        if (!g) return;
        auto& lp = static_cast<LongPressGestureRecognizer&>(*g);
        // Cleared first, as the request has been used up and cancelTimer() has nothing left to
        // cancel.
        lp.timerPending_ = false;
        if (lp.state() == GestureRecognizerState::Possible) lp.transitionTo(GestureRecognizerState::Began);
    });
}

void LongPressGestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesMoved(touches, event);
    if (touches.empty()) return;
    if (state() == GestureRecognizerState::Possible) {
        if (distance(touches.front()->windowLocation(), start_) > allowableMovement_) {
            // The timer must go before the failure: failing puts the state back to Possible, and a
            // timer still pending would then begin a press.
            cancelTimer();
            transitionTo(GestureRecognizerState::Failed);
        }
    } else if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed) {
        transitionTo(GestureRecognizerState::Changed);
    }
}

void LongPressGestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    GestureRecognizer::touchesEnded(touches, event);
    // Lifting before the minimum duration stops the timer, and the gesture then fails below.
    cancelTimer();
    if (state() == GestureRecognizerState::Began || state() == GestureRecognizerState::Changed)
        transitionTo(GestureRecognizerState::Ended);
    else if (state() == GestureRecognizerState::Possible)
        transitionTo(GestureRecognizerState::Failed);
}

void LongPressGestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    cancelTimer();
    GestureRecognizer::touchesCancelled(touches, event);
}

void LongPressGestureRecognizer::reset() {
    GestureRecognizer::reset();
}

}  // namespace os
