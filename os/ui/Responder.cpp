/*
 * Holds a touch's position through its life, hands unhandled touches and motion along the
 * responder chain, and moves first-responder status between responders. The window stores who is
 * first, so each query or change here goes through it, and without a window nothing can become
 * first.
 */
#include "os/ui/Responder.h"

#include "os/ui/View.h"
#include "os/ui/Window.h"

namespace os {

// The previous location starts equal to the current one, so a new touch shows no movement until
// its first update.
Touch::Touch(Ref<View> view, Ref<Window> window, Point windowLocation, TouchPhase phase, int tapCount,
             double timestamp)
    : view_(view), window_(window), location_(windowLocation), previous_(windowLocation), phase_(phase),
      tapCount_(tapCount), timestamp_(timestamp) {}

Point Touch::locationInView(const Ref<View>& view) const {
    if (!view) return location_;
    // Locations are kept in window coordinates, which the null source view stands for, and
    // converted on each call, so the result follows the view's present geometry.
    return view->convertPointFromView(location_, nullptr);
}

Point Touch::previousLocationInView(const Ref<View>& view) const {
    if (!view) return previous_;
    return view->convertPointFromView(previous_, nullptr);
}

void Touch::update(Point windowLocation, TouchPhase phase, double timestamp) {
    // Must run before the location is overwritten, or the movement between updates would be lost.
    previous_ = location_;
    location_ = windowLocation;
    phase_ = phase;
    timestamp_ = timestamp;
}

bool Responder::becomeFirstResponder() {
    if (!canBecomeFirstResponder()) return false;
    auto window = responderWindow();
    if (!window) return false;
    auto current = window->firstResponder();
    if (current.get() == this) return true;
    // The current holder gives up its place before the new one is stored; if it refuses, the
    // window is left as it was.
    if (current && !current->resignFirstResponder()) return false;
    window->setFirstResponder(self<Responder>());
    return true;
}

bool Responder::resignFirstResponder() {
    auto window = responderWindow();
    // The identity check keeps a responder that is not first from clearing another one's status.
    if (window && window->firstResponder().get() == this) window->setFirstResponder(nullptr);
    return true;
}

void Responder::forceResignFirstResponder() {
    auto window = responderWindow();
    // Clears the window directly instead of calling the virtual resign method, so an override that
    // refuses is not asked.
    if (window && window->firstResponder().get() == this) window->setFirstResponder(nullptr);
}

bool Responder::isFirstResponder() const {
    auto window = responderWindow();
    return window && window->firstResponder().get() == this;
}

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
    // An override that does not call this ends the passing there; at the end of the chain the
    // touches are dropped.
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

void Responder::motionEnded(const Event& event) {
    if (auto next = nextResponder()) next->motionEnded(event);
}

}  // namespace os
