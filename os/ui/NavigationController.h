#pragma once
// A stack of controllers under a navigation bar. Only the top one is shown and gets the
// appearance calls. Animated pushes and pops finish after kTransitionDuration on the clock.
// Navigation controllers answer "portrait only, no autorotation" unless overridden.

#include <vector>

#include "os/ui/NavigationBar.h"
#include "os/ui/NavigationControllerDelegate.h"
#include "os/ui/ViewController.h"

namespace os {

class NavigationController : public ViewController {
public:
    NavigationController();
    // The root is adopted as a child when the view loads or the stack first changes;
    // withRootViewController() adopts it at once.
    explicit NavigationController(Ref<ViewController> root);
    static Ref<NavigationController> withRootViewController(Ref<ViewController> root);

    const std::vector<Ref<ViewController>>& viewControllers() const { return stack_; }
    void setViewControllers(std::vector<Ref<ViewController>> controllers, bool animated = false);
    Ref<ViewController> topViewController() const { return stack_.empty() ? nullptr : stack_.back(); }
    // The modal presented over the top screen when one is up, else the top screen.
    Ref<ViewController> visibleViewController() const;

    // Pushing a controller that is already in a stack is ignored.
    virtual void pushViewControllerAnimated(const Ref<ViewController>& controller, bool animated);
    // The back button calls this; nullptr when only the root is left.
    virtual Ref<ViewController> popViewControllerAnimated(bool animated);
    std::vector<Ref<ViewController>> popToRootViewControllerAnimated(bool animated);
    std::vector<Ref<ViewController>> popToViewControllerAnimated(const Ref<ViewController>& controller, bool animated);

    Ref<NavigationBar> navigationBar();
    bool isNavigationBarHidden() const { return barHidden_; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    bool isToolbarHidden() const { return toolbarHidden_; }
    void setToolbarHidden(bool hidden, bool animated = false) { (void)animated; toolbarHidden_ = hidden; }
    bool isInteractivePopGestureEnabled() const { return popGesture_; }
    void setInteractivePopGestureEnabled(bool on) { popGesture_ = on; }
    // The area the top screen's view fills.
    Rect contentFrame() const;

    std::shared_ptr<NavigationControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<NavigationControllerDelegate>& d) { delegate_ = d; }

    bool isTransitioning() const { return transitions_ > 0; }

    void loadView() override;
    unsigned supportedInterfaceOrientations() const override { return InterfaceOrientationMaskPortrait; }
    bool shouldAutorotate() const override { return false; }
    std::vector<Ref<ViewController>> childrenForAppearanceForwarding() const override;

    // Lays out the bar and the top view (the navigation view calls it).
    void layoutContent();

private:
    // How much of the status bar the view lies under.
    double statusBarOverlap() const;
    void adoptPending();
    void install(const Ref<ViewController>& controller, bool below);
    void updateBar();
    void transition(Ref<ViewController> from, Ref<ViewController> to, bool animated,
                    std::vector<Ref<ViewController>> removed);

    std::vector<Ref<ViewController>> stack_;
    Ref<NavigationBar> bar_;
    Ref<View> content_;
    bool barHidden_ = false;
    bool toolbarHidden_ = true;
    bool popGesture_ = true;
    int transitions_ = 0;
    std::weak_ptr<NavigationControllerDelegate> delegate_;
};

}  // namespace os
