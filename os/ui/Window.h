#pragma once
// A window: the root view of a tree on screen. It owns the first responder and delivers touches
// (hit testing, gesture recognizers, then the touched view's responder chain).
#include <map>
#include <memory>

#include "os/ui/KeyboardView.h"
#include "os/ui/View.h"

namespace os {

class Context;
class ViewController;
class Image;

class Window : public View {
public:
    Window();
    explicit Window(const Rect& frame);
    ~Window() override;

    Ref<Window> window() const override;
    Ref<Responder> nextResponder() const override;

    // The root controller's view fills the window. Defined with the view controllers, which know
    // how a controller's view is loaded and shown. While the window is hidden, the root's
    // appearance waits for makeKeyAndVisible.
    Ref<ViewController> rootViewController() const { return rootViewController_; }
    void setRootViewController(const Ref<ViewController>& controller);

    // Makes this the application's key window (and adds it to its windows) and shows it.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    double windowLevel() const { return windowLevel_; }
    void setWindowLevel(double level) { windowLevel_ = level; }
    // The screen scale the window renders at (the device's screen scale by default).
    double screenScale() const;
    void setScreenScale(double scale) { screenScale_ = scale; }

    // First responder tracking. While a text input is first responder the keyboard is drawn in
    // its frame at the bottom of the window (digits for number, phone and decimal pads), and the
    // input's accessory view in front, full width, right on top of it.
    Ref<Responder> firstResponder() const { return firstResponder_.lock(); }
    void setFirstResponder(const Ref<Responder>& responder);
    // The accessory view shown for the first responder, when it has one.
    Ref<View> shownInputAccessoryView() const { return accessory_.lock(); }
    // The drawn keyboard while it is shown (nullptr otherwise).
    Ref<KeyboardView> shownKeyboardView() const;
    // The keyboard's shown frame in window coordinates.
    Rect keyboardFrame() const;
    void layoutSubviews() override;
    // Alerts and action sheets stay above every other view of the window (a keyboard bar shown
    // after them included).
    void didAddSubview(const Ref<View>& subview) override;

    // ---- Touch delivery (the UI driver and the hosts use these) ----
    // Points are in window coordinates. Each touch id is tracked from began to ended/cancelled.
    void touchBegan(Point p, int touchId = 0, int tapCount = 1);
    void touchMoved(Point p, int touchId = 0);
    void touchEnded(Point p, int touchId = 0);
    void touchCancelled(int touchId = 0);
    // A touch down and up at one point; returns the view that was hit (nullptr when none).
    Ref<View> tap(Point p, int tapCount = 1);
    // A tap on the status bar: the one visible scroll view that scrolls to the top does so.
    // Returns false when there is none or more than one.
    bool tapStatusBar();
    // The view the touch with that id is over, when one is tracked.
    Ref<View> touchedView(int touchId = 0) const;

    // Lays out the tree and renders it at the screen scale.
    Ref<Image> snapshot();
    bool writeSnapshot(const std::string& path);
    // Lays out and renders into the window's own frame bitmap, kept while the size and scale hold;
    // valid until the next frame (a host hands its pixels on without a copy).
    const Context& drawFrame();

private:
    struct ActiveTouch {
        Ref<Touch> touch;
        std::vector<Ref<GestureRecognizer>> recognizers;
        std::vector<const GestureRecognizer*> excluded;  // failed because another one began
        bool deliverToView = true;
    };
    void deliver(ActiveTouch& active, TouchPhase phase);
    void keepForTrackingControl(ActiveTouch& active);
    void showKeyboardView(bool shown, KeyboardView::Layout layout);
    void showInputAccessoryView(const Ref<View>& accessory);
    void placeInputAccessoryView();
    void keepInputViewsInFront();

    Ref<ViewController> rootViewController_;
    Weak<Responder> firstResponder_;
    Weak<View> accessory_;
    Ref<KeyboardView> keyboardView_;
    double windowLevel_ = 0;
    double screenScale_ = 0;
    std::map<int, ActiveTouch> touches_;
    bool rootAppearancePending_ = false;
    std::unique_ptr<Context> frame_;
};

}  // namespace os
