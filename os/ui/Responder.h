#pragma once
// The responder chain and touches. A view's next responder is the controller that owns it (when
// one is set) or else its superview; a controller's next responder is its view's superview; the
// window's next responder is the application.
#include <vector>

#include "os/base/Object.h"
#include "os/gfx/Geometry.h"

namespace os {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch : public Object {
public:
    Touch(Ref<View> view, Ref<Window> window, Point windowLocation, TouchPhase phase, int tapCount, double timestamp);

    Ref<View> view() const { return view_.lock(); }
    Ref<Window> window() const { return window_.lock(); }
    TouchPhase phase() const { return phase_; }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }
    Point windowLocation() const { return location_; }
    Point previousWindowLocation() const { return previous_; }
    // In `view`'s coordinates; window coordinates for nullptr.
    Point locationInView(const Ref<View>& view) const;
    Point previousLocationInView(const Ref<View>& view) const;

    // Used by the window as the touch moves.
    void update(Point windowLocation, TouchPhase phase, double timestamp);
    void setView(const Ref<View>& view) { view_ = view; }

private:
    Weak<View> view_;
    Weak<Window> window_;
    Point location_;
    Point previous_;
    TouchPhase phase_;
    int tapCount_;
    double timestamp_;
};

using TouchSet = std::vector<Ref<Touch>>;

struct Event {
    TouchSet allTouches;
    double timestamp = 0;
};

class Responder : public Object {
public:
    virtual Ref<Responder> nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Makes this the window's first responder; the previous one resigns first (and may refuse).
    virtual bool becomeFirstResponder();
    virtual bool resignFirstResponder();
    virtual bool isFirstResponder() const;
    // Stops being first responder without asking (endEditing with force); text inputs still
    // report the end of editing.
    virtual void forceResignFirstResponder();

    // Default bodies pass the touches up the responder chain.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);

    // Shake and other motion; the default passes it on.
    virtual void motionEnded(const Event& event);

    // The window that tracks first responders for this responder (nullptr when none).
    virtual Ref<Window> responderWindow() const { return nullptr; }
};

}  // namespace os
