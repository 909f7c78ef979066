/*
 * Keeps a list of actions, each with an owner token and an event mask, and turns raw touches into
 * control events sent through that list. A touch runs began, moved, then ended or cancelled; along
 * the way touchInside_, highlighted_ and tracking_ record where the finger is and whether the
 * tracking hooks still want it. Actions run synchronously and may change the target list or drop
 * the control, so the touch handlers hold a reference to it while they send.
 */
#include "os/ui/Control.h"

#include <algorithm>

namespace os {

Control::Control() : Control(Rect::zero()) {}
Control::Control(const Rect& frame) : View(frame) {}

void Control::addTarget(const void* target, Action action, unsigned events) {
    // An empty action would throw when called, and a zero mask could never match. Refusing both
    // means a stored mask is zero only after removeTarget() has cleared it.
    if (!action || events == 0) return;
    actions_.push_back({target, std::move(action), events});
}

void Control::removeTarget(const void* target, unsigned events) {
    for (auto& ta : actions_) {
        // Clears just the given bits. An action registered for TouchUpInside and ValueChanged (64
        // | 4096) keeps 4096 when 64 is removed, and the entry is erased only once its mask
        // reaches 0.
        if (target == nullptr || ta.target == target) ta.events &= ~events;
    }
    actions_.erase(std::remove_if(actions_.begin(), actions_.end(), [](const TargetAction& ta) { return ta.events == 0; }),
                   actions_.end());
}

std::vector<const void*> Control::allTargets() const {
    std::vector<const void*> out;
    for (const auto& ta : actions_) {
        // A target registered several times is listed once, at its first position.
        if (std::find(out.begin(), out.end(), ta.target) == out.end()) out.push_back(ta.target);
    }
    return out;
}

bool Control::hasActionsForControlEvents(unsigned events) const {
    return std::any_of(actions_.begin(), actions_.end(), [&](const TargetAction& ta) { return ta.events & events; });
}

void Control::sendActionsForControlEvents(unsigned events, const Event* event) {
    auto me = self<Control>();
    // An action removed by an earlier one in the same send still runs this time, and one added
    // during the send waits for the next.
    auto snapshot = actions_;  // actions may add or remove targets
    for (const auto& ta : snapshot) {
        if (ta.events & events) ta.action(me, event);
    }
}

void Control::setEnabled(bool enabled) {
    // The early return keeps stateDidChange() for real changes; the other two setters do the same.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

// The flags combine: highlighted and selected together give 1 | 4 = 5. Normal is 0, so it cannot
// be tested as a bit.
unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

bool Control::beginTrackingWithTouch(const Touch&, const Event*) { return true; }
bool Control::continueTrackingWithTouch(const Touch&, const Event*) { return true; }
void Control::endTrackingWithTouch(const Touch*, const Event*) {}
void Control::cancelTrackingWithEvent(const Event*) {}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
    if (touches.empty() || !enabled_) return;
    const Touch& touch = *touches.front();
    touchInside_ = true;
    setHighlighted(true);
    // An action may release the last outside reference, and the tracking hook below still needs
    // the object.
    auto keep = self<Control>();
    // A repeated tap sends both bits in one call, so an action registered for both runs once.
    sendActionsForControlEvents(touch.tapCount() > 1 ? (ControlEventTouchDown | ControlEventTouchDownRepeat)
                                                     : ControlEventTouchDown,
                                &event);
    tracking_ = beginTrackingWithTouch(touch, &event);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
    if (touches.empty() || !enabled_) return;
    const Touch& touch = *touches.front();
    // The negative inset widens the bounds by 70 on each side to forgive a drifting finger: a
    // control 100 wide accepts x from -70 to 170.
    bool inside = bounds().insetBy(-70, -70).contains(touch.locationInView(self<View>()));
    // Read before it is overwritten, because enter and exit are found by comparing the old value
    // with the new.
    bool wasInside = touchInside_;
    touchInside_ = inside;
    setHighlighted(inside);
    unsigned events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    if (inside && !wasInside) events |= ControlEventTouchDragEnter;
    if (!inside && wasInside) events |= ControlEventTouchDragExit;
    auto keep = self<Control>();
    sendActionsForControlEvents(events, &event);
    // Once a hook returns false, tracking stays off for the rest of the touch, though drag events
    // are still sent.
    if (tracking_) tracking_ = continueTrackingWithTouch(touch, &event);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
    if (touches.empty() || !enabled_) return;
    const Touch& touch = *touches.front();
    bool inside = bounds().insetBy(-70, -70).contains(touch.locationInView(self<View>()));
    auto keep = self<Control>();
    if (tracking_) endTrackingWithTouch(&touch, &event);
    // Tracking and highlight are cleared before the actions run, so they see the control at rest.
    tracking_ = false;
    setHighlighted(false);
    touchInside_ = inside;
    sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside, &event);
}

// Unlike the other handlers this one does not check enabled_, so a control disabled in mid-touch
// still drops its highlight and tracking.
void Control::touchesCancelled(const TouchSet&, const Event& event) {
    auto keep = self<Control>();
    if (tracking_) cancelTrackingWithEvent(&event);
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel, &event);
}

Ref<View> Control::hitTest(Point p, const Event* event) {
    // Returning before View::hitTest() also keeps the control's subviews from being hit.
    if (!enabled_) return nullptr;
    return View::hitTest(p, event);
}

}  // namespace os
