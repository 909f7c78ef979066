/*
 * Acts as the root of a view tree: it routes touches, hosts the keyboard and its accessory bar,
 * and renders frames. A touch is hit-tested once, when it begins; its target view and the
 * recognizers around it are stored under the touch id, and later phases look them up there.
 * deliver offers each phase to the recognizers first and then to the view, so a recognized gesture
 * can take the touch away. Changing the first responder picks the keyboard views, which are
 * ordinary subviews kept in front of the screens but below alerts and action sheets.
 */
#include "os/ui/Window.h"

#include <algorithm>
#include <functional>

#include "os/device/Device.h"
#include "os/gfx/Context.h"
#include "os/gfx/Image.h"
#include "os/runtime/Clock.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/AlertView.h"
#include "os/ui/Application.h"
#include "os/ui/Control.h"
#include "os/ui/GestureRecognizer.h"
#include "os/ui/Keyboard.h"
#include "os/ui/KeyboardView.h"
#include "os/ui/Renderer.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TextField.h"
#include "os/ui/TextView.h"

namespace os {

Window::Window() : Window(Device::currentDevice()->screenBounds()) {}

Window::Window(const Rect& frame) : View(frame) {}

Window::~Window() = default;

Ref<Window> Window::window() const {
    // The window is its own window. shared_from_this needs an owning shared pointer, so this must
    // not be called from the constructor.
    return std::const_pointer_cast<Window>(std::static_pointer_cast<const Window>(shared_from_this()));
}

Ref<Responder> Window::nextResponder() const { return Application::sharedApplication(); }

void Window::makeKeyWindow() {
    auto app = Application::sharedApplication();
    app->addWindow(window());
    app->setKeyWindow(window());
}

bool Window::isKeyWindow() const { return Application::sharedApplication()->keyWindow().get() == this; }

double Window::screenScale() const {
    // A positive screenScale_ overrides the device's scale; zero or less means unset.
    return screenScale_ > 0 ? screenScale_ : Device::currentDevice()->screenScale();
}

// The responder's kind decides what is shown: text fields may ask for the number pad, text views
// get the letters layout, and other responders leave both the keyboard and the bar hidden.
void Window::setFirstResponder(const Ref<Responder>& responder) {
    firstResponder_ = responder;
    Ref<View> accessory;
    bool typing = false;
    auto layout = KeyboardView::Layout::Letters;
    if (auto field = cast<TextField>(responder)) {
        accessory = field->inputAccessoryView();
        typing = true;
        auto type = field->keyboardType();
        if (type == KeyboardType::NumberPad || type == KeyboardType::PhonePad || type == KeyboardType::DecimalPad)
            layout = KeyboardView::Layout::NumberPad;
    } else if (auto text = cast<TextView>(responder)) {
        accessory = text->inputAccessoryView();
        typing = true;
    }
    showKeyboardView(typing, layout);
    showInputAccessoryView(accessory);
}

// The keyboard view is made on first use and kept after it is removed, so showing it again reuses
// the same object.
void Window::showKeyboardView(bool shown, KeyboardView::Layout layout) {
    if (!shown) {
        if (keyboardView_ && keyboardView_->superview().get() == this) keyboardView_->removeFromSuperview();
        return;
    }
    if (!keyboardView_) keyboardView_ = make<KeyboardView>();
    keyboardView_->setLayout(layout);
    if (keyboardView_->superview().get() != this) addSubview(keyboardView_);
    // Needed even though didAddSubview reorders too, since a keyboard that is already attached
    // skips addSubview above.
    keepInputViewsInFront();
    placeInputAccessoryView();
}

Ref<KeyboardView> Window::shownKeyboardView() const {
    return keyboardView_ && keyboardView_->superview().get() == this ? keyboardView_ : nullptr;
}

Rect Window::keyboardFrame() const {
    Rect keyboard = Keyboard::sharedKeyboard()->shownFrame();
    // The shared keyboard's frame is shifted into window coordinates: a keyboard at y 264 in a
    // window whose origin is at y 20 comes out at 244.
    return keyboard.offsetBy(-frame().origin.x, -frame().origin.y);
}

void Window::showInputAccessoryView(const Ref<View>& accessory) {
    auto shown = accessory_.lock();
    // Also true when both are null, including when the old accessory has been destroyed, since
    // accessory_ does not own it.
    if (shown == accessory) {
        keepInputViewsInFront();
        placeInputAccessoryView();
        return;
    }
    // The parent is checked because the owner may have moved the old accessory elsewhere; it must
    // not be pulled out of another view.
    if (shown && shown->superview().get() == this) shown->removeFromSuperview();
    accessory_ = accessory;
    if (!accessory) return;
    addSubview(accessory);
    placeInputAccessoryView();
}

// The keyboard in its frame at the bottom of the window, the accessory view right on top of it.
void Window::placeInputAccessoryView() {
    Rect keyboard = keyboardFrame();
    // A keyboard that starts below the window is held to its bottom edge. In a 480-high window
    // with the keyboard at 264, a 44-high bar sits at 220; with the keyboard at 480 or lower, it
    // sits at 436.
    double top = std::min(bounds().size.height, keyboard.minY());
    if (keyboardView_ && keyboardView_->superview().get() == this)
        keyboardView_->setFrame(Rect(0, top, bounds().size.width, keyboard.size.height));
    auto accessory = accessory_.lock();
    if (!accessory || accessory->superview().get() != this) return;
    // A bar without a height gets 44. That height is then in its frame, so placing it again gives
    // the same result.
    double height = accessory->frame().size.height > 0 ? accessory->frame().size.height : 44;
    accessory->setFrame(Rect(0, top - height, bounds().size.width, height));
}

void Window::layoutSubviews() {
    View::layoutSubviews();
    placeInputAccessoryView();
}

void Window::didAddSubview(const Ref<View>& subview) {
    View::didAddSubview(subview);
    keepInputViewsInFront();
}

// The keyboard, then its bar, above the screens' views; alerts and action sheets above them all.
void Window::keepInputViewsInFront() {
    // Views that belong to another parent are left alone, and one already in front is not moved
    // again. The parent check also guarantees that the subview list is not empty when back() is
    // read.
    auto front = [&](const Ref<View>& v) {
        if (v && v->superview().get() == this && subviews().back() != v) bringSubviewToFront(v);
    };
    front(keyboardView_);
    front(accessory_.lock());
    auto isModal = [](const Ref<View>& v) { return isKindOf<AlertView>(v) || isKindOf<ActionSheet>(v); };
    // Collected first because bringing a view to the front reorders the very list being walked.
    // Moving them in their existing order keeps the order of several alerts among themselves.
    std::vector<Ref<View>> modals;
    for (const auto& v : subviews())
        if (isModal(v)) modals.push_back(v);
    for (const auto& m : modals) front(m);
}

// ---- Touches ----

namespace {

// A single-tap recognizer on a view above a control does not take the control's taps.
bool controlBetween(const Ref<View>& hit, const Ref<View>& recognizerView) {
    // The walk includes the hit view but stops before recognizerView, so a control carrying the
    // recognizer itself does not count.
    for (auto v = hit; v && v != recognizerView; v = v->superview()) {
        if (isKindOf<Control>(v)) return true;
    }
    return false;
}

}  // namespace

void Window::touchBegan(Point p, int touchId, int tapCount) {
    if (Application::sharedApplication()->isIgnoringInteractionEvents()) return;
    // An id still in use is cancelled first, so the recognizers and view of the old touch see it
    // end. For an unused id this does nothing.
    touchCancelled(touchId);
    auto hit = hitTest(p, nullptr);
    if (!hit) return;
    ActiveTouch active;
    active.touch = make<Touch>(hit, window(), p, TouchPhase::Began, tapCount, Clock::now());
    // Collected once, from the hit view outwards, so inner recognizers are served first and one
    // added later does not join this touch.
    for (auto v = hit; v; v = v->superview()) {
        for (const auto& g : v->gestureRecognizers()) {
            if (!g->isEnabled()) continue;
            // With a button hit inside a panel, the panel's single-tap recognizer is left out,
            // while its double-tap or pan recognizer still takes part.
            if (auto tap = cast<TapGestureRecognizer>(g); tap && tap->numberOfTapsRequired() == 1 && v != hit &&
                                                            controlBetween(hit, v))
                continue;
            if (auto d = g->delegate(); d && !d->gestureRecognizerShouldReceiveTouch(*g, *active.touch)) continue;
            active.recognizers.push_back(g);
        }
    }
    auto& slot = touches_[touchId] = std::move(active);
    deliver(slot, TouchPhase::Began);
}

void Window::touchMoved(Point p, int touchId) {
    auto it = touches_.find(touchId);
    // A touch that hit nothing, or began while interaction was ignored, has no entry, so its later
    // phases are dropped here.
    if (it == touches_.end()) return;
    it->second.touch->update(p, TouchPhase::Moved, Clock::now());
    deliver(it->second, TouchPhase::Moved);
}

void Window::touchEnded(Point p, int touchId) {
    auto it = touches_.find(touchId);
    if (it == touches_.end()) return;
    // Taken out of the map before delivery, so code run by the callbacks no longer finds this
    // touch and may begin a new one under the same id.
    ActiveTouch active = std::move(it->second);
    touches_.erase(it);
    active.touch->update(p, TouchPhase::Ended, Clock::now());
    deliver(active, TouchPhase::Ended);
}

void Window::touchCancelled(int touchId) {
    auto it = touches_.find(touchId);
    if (it == touches_.end()) return;
    ActiveTouch active = std::move(it->second);
    touches_.erase(it);
    // A cancellation brings no point of its own, so the last known location is kept.
    active.touch->update(active.touch->windowLocation(), TouchPhase::Cancelled, Clock::now());
    deliver(active, TouchPhase::Cancelled);
}

Ref<View> Window::tap(Point p, int tapCount) {
    // Looked up before the touch is delivered, since a handler may change the view tree. The view
    // is returned even if the application is ignoring touches.
    auto hit = hitTest(p, nullptr);
    touchBegan(p, 0, tapCount);
    touchEnded(p, 0);
    return hit;
}

// Scrolls just when exactly one visible scroll view wants it; with none, or with two, nothing
// moves. A hidden or nearly transparent view rules out its whole subtree.
bool Window::tapStatusBar() {
    std::vector<Ref<ScrollView>> candidates;
    std::function<void(const Ref<View>&)> walk = [&](const Ref<View>& v) {
        if (v->isHidden() || v->alpha() < 0.01) return;
        if (auto s = cast<ScrollView>(v); s && s->scrollsToTop()) candidates.push_back(s);
        for (const auto& sub : v->subviews()) walk(sub);
    };
    for (const auto& sub : subviews()) walk(sub);
    if (candidates.size() != 1) return false;
    return candidates.front()->scrollToTop();
}

Ref<View> Window::touchedView(int touchId) const {
    auto it = touches_.find(touchId);
    return it == touches_.end() ? nullptr : it->second.touch->view();
}

void Window::deliver(ActiveTouch& active, TouchPhase phase) {
    TouchSet set{active.touch};
    Event event{set, Clock::now()};
    // The copy keeps the recognizers alive and the list stable while their callbacks run, which
    // also keeps the raw pointers in excluded valid.
    auto recognizers = active.recognizers;
    auto excluded = [&](const GestureRecognizer* g) {
        return std::find(active.excluded.begin(), active.excluded.end(), g) != active.excluded.end();
    };
    for (const auto& g : recognizers) {
        // A recognizer may be disabled, detached or excluded halfway through a touch, so this is
        // tested again for each phase.
        if (!g->isEnabled() || !g->view() || excluded(g.get())) continue;
        // Read before the event is handled, so that a change to Began or Changed can be told apart
        // from a gesture already under way.
        bool wasActive = g->state() == GestureRecognizerState::Began || g->state() == GestureRecognizerState::Changed;
        switch (phase) {
            case TouchPhase::Began:
                // Clears the mark of an earlier touch; otherwise the check further down would
                // cancel this touch in the view at once.
                g->clearRecognizedInSequence();
                g->touchesBegan(set, event);
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary: g->touchesMoved(set, event); break;
            case TouchPhase::Ended: g->touchesEnded(set, event); break;
            case TouchPhase::Cancelled: g->touchesCancelled(set, event); break;
        }
        bool began = !wasActive && g->isContinuous() &&
                     (g->state() == GestureRecognizerState::Began || g->state() == GestureRecognizerState::Changed);
        if (!began) continue;
        // A continuous gesture that begins takes the touch from the others, unless either side
        // allows both at once.
        for (const auto& other : recognizers) {
            if (other == g || excluded(other.get())) continue;
            // A recognizer that has already left Possible is not disturbed. If a pan begins while
            // a long press is still waiting, the long press is failed and gets no more of this
            // touch.
            if (other->state() != GestureRecognizerState::Possible) continue;
            auto dg = g->delegate();
            auto dother = other->delegate();
            bool together = (dg && dg->gestureRecognizerShouldRecognizeSimultaneouslyWith(*g, *other)) ||
                            (dother && dother->gestureRecognizerShouldRecognizeSimultaneouslyWith(*other, *g));
            if (together) continue;
            active.excluded.push_back(other.get());
            other->simulateState(GestureRecognizerState::Failed);
        }
    }
    auto view = active.touch->view();
    if (!view || !active.deliverToView) return;
    // If a tap is recognized as the finger lifts, the view gets touchesCancelled in place of
    // touchesEnded. deliverToView then stays false, so the view is told once.
    bool cancelled = std::any_of(recognizers.begin(), recognizers.end(), [](const Ref<GestureRecognizer>& g) {
        return g->cancelsTouchesInView() && g->hasRecognizedInSequence();
    });
    if (cancelled) {
        active.deliverToView = false;
        // In the Began phase the view has not yet seen the touch, so there is nothing to cancel.
        if (phase != TouchPhase::Began) view->touchesCancelled(set, event);
        return;
    }
    switch (phase) {
        case TouchPhase::Began:
            view->touchesBegan(set, event);
            // Must follow touchesBegan, because the check reads whether the control is now
            // tracking.
            keepForTrackingControl(active);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: view->touchesMoved(set, event); break;
        case TouchPhase::Ended: view->touchesEnded(set, event); break;
        case TouchPhase::Cancelled: view->touchesCancelled(set, event); break;
    }
}

// A control that began tracking a touch it keeps: the recognizers of the views around it fail.
void Window::keepForTrackingControl(ActiveTouch& active) {
    auto control = cast<Control>(active.touch->view());
    if (!control || !control->isTracking() || !control->keepsTrackedTouch()) return;
    for (const auto& g : active.recognizers) {
        auto owner = g->view();
        // Recognizers inside the control keep working. For a tracking control in a scroll view,
        // the scroll view's waiting pan is failed, so dragging the control does not scroll, and
        // the exclusion keeps later phases from it.
        if (!owner || owner->isDescendantOfView(control)) continue;
        if (g->state() != GestureRecognizerState::Possible) continue;
        active.excluded.push_back(g.get());
        g->simulateState(GestureRecognizerState::Failed);
    }
}

// ---- Snapshots ----

// The frame's bitmap goes to the image as it is; the next frame makes a new one.
Ref<Image> Window::snapshot() {
    // Called for its effect of filling frame_, from which the next line takes the bitmap.
    drawFrame();
    return frame_->takeImage();
}

const Context& Window::drawFrame() {
    // Pending layout is settled first, so the frame shows current positions.
    layoutIfNeeded();
    return Renderer::renderFrame(*this, screenScale(), frame_);
}

bool Window::writeSnapshot(const std::string& path) {
    auto image = snapshot();
    // False covers both a missing image and a failed write.
    return image && image->writePNG(path);
}

}  // namespace os
