#pragma once
// Controls: target-action over control events, and touch tracking (begin, continue, end, cancel).
// Changes made from code send no actions; only touches (and sendActionsForControlEvents) do.
#include <functional>
#include <vector>

#include "os/ui/View.h"

namespace os {

enum ControlEvents : unsigned {
    ControlEventTouchDown = 1u << 0,
    ControlEventTouchDownRepeat = 1u << 1,
    ControlEventTouchDragInside = 1u << 2,
    ControlEventTouchDragOutside = 1u << 3,
    ControlEventTouchDragEnter = 1u << 4,
    ControlEventTouchDragExit = 1u << 5,
    ControlEventTouchUpInside = 1u << 6,
    ControlEventTouchUpOutside = 1u << 7,
    ControlEventTouchCancel = 1u << 8,
    ControlEventValueChanged = 1u << 12,  // 4096
    ControlEventEditingDidBegin = 1u << 16,
    ControlEventEditingChanged = 1u << 17,
    ControlEventEditingDidEnd = 1u << 18,
    ControlEventEditingDidEndOnExit = 1u << 19,
    ControlEventAllTouchEvents = 0x00000FFFu,
    ControlEventAllEditingEvents = 0x000F0000u,
    ControlEventAllEvents = 0xFFFFFFFFu,
};

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1u << 0,
    ControlStateDisabled = 1u << 1,
    ControlStateSelected = 1u << 2,
};

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

class Control : public View {
public:
    // sender is the control; event is null for actions sent from code.
    using Action = std::function<void(const Ref<Control>& sender, const Event* event)>;

    Control();
    explicit Control(const Rect& frame);

    // `target` is a token for removal (usually the owner's address); it may be null.
    void addTarget(const void* target, Action action, unsigned events);
    // Removes the target's actions for those events; a null target removes every target's.
    void removeTarget(const void* target, unsigned events = ControlEventAllEvents);
    void removeAllTargets() { removeTarget(nullptr, ControlEventAllEvents); }
    // Targets registered for any of `events` (null tokens included), in registration order.
    std::vector<const void*> allTargets() const;
    bool hasActionsForControlEvents(unsigned events) const;
    // Runs every matching action synchronously, in registration order.
    virtual void sendActionsForControlEvents(unsigned events, const Event* event = nullptr);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ContentHorizontalAlignment contentHorizontalAlignment() const { return hAlign_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a) { hAlign_ = a; setNeedsLayout(); }
    ContentVerticalAlignment contentVerticalAlignment() const { return vAlign_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a) { vAlign_ = a; setNeedsLayout(); }

    // Tracking. A false return from begin or continue ends the tracking.
    virtual bool beginTrackingWithTouch(const Touch& touch, const Event* event);
    virtual bool continueTrackingWithTouch(const Touch& touch, const Event* event);
    virtual void endTrackingWithTouch(const Touch* touch, const Event* event);
    virtual void cancelTrackingWithEvent(const Event* event);
    // A control that follows the finger (a slider's thumb) keeps a touch it tracks until the touch
    // ends: no recognizer of a view around it (a table's scrolling) takes the touch over.
    virtual bool keepsTrackedTouch() const { return false; }

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

    // Disabled controls take no touches.
    Ref<View> hitTest(Point p, const Event* event) override;

protected:
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    struct TargetAction {
        const void* target;
        Action action;
        unsigned events;
    };
    std::vector<TargetAction> actions_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment hAlign_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment vAlign_ = ContentVerticalAlignment::Center;
};

}  // namespace os
