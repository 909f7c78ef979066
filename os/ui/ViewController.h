#pragma once
// View controllers: a lazily loaded view, the appearance and layout calls in the platform's order,
// containment, modal presentation, segues and rotation.
//
// Appearance: will/did-appear run on every appearance (first showing, a pop back to it, after a
// full-screen modal above it is dismissed) and are forwarded to embedded children; a controller
// that is already appearing or appeared gets no second will-appear. Presenters of a custom or
// over-full-screen presentation get no disappearance calls.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/device/Device.h"
#include "os/gfx/Geometry.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Responder.h"
#include "os/ui/StoryboardSegue.h"

namespace os {

class View;
class Window;
class Storyboard;
class NavigationController;
class TabBarController;
class TabBarItem;
class TransitioningDelegate;

enum InterfaceOrientationMask : unsigned {
    InterfaceOrientationMaskPortrait = 1u << 1,
    InterfaceOrientationMaskPortraitUpsideDown = 1u << 2,
    InterfaceOrientationMaskLandscapeRight = 1u << 3,
    InterfaceOrientationMaskLandscapeLeft = 1u << 4,
    InterfaceOrientationMaskLandscape = (1u << 3) | (1u << 4),
    InterfaceOrientationMaskAll = 30,
    InterfaceOrientationMaskAllButUpsideDown = 26,
};

enum class ModalPresentationStyle { FullScreen, PageSheet, FormSheet, CurrentContext, Custom, OverFullScreen, Popover };
enum class ModalTransitionStyle { CoverVertical, FlipHorizontal, CrossDissolve, PartialCurl };

// Where a controller stands in its appearance cycle.
enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };

class ViewController : public Responder {
public:
    using Completion = std::function<void()>;

    // The duration of an animated push, pop, presentation or dismissal on the clock.
    static constexpr double kTransitionDuration = 0.35;

    ViewController();
    ~ViewController() override;

    // ---- The view ----
    // Loads the view on first access: loadView, embed segues, then viewDidLoad (once).
    Ref<View> view();
    Ref<View> viewIfLoaded() const { return view_; }
    bool isViewLoaded() const { return view_ != nullptr; }
    // Setting the view does not run viewDidLoad.
    void setView(Ref<View> view);
    // Builds the view: the scene's builder when the controller came from a storyboard, else a
    // plain view the size of the device's screen.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void awakeFromNib() {}

    virtual void viewWillAppear(bool animated) { (void)animated; }
    virtual void viewDidAppear(bool animated) { (void)animated; }
    virtual void viewWillDisappear(bool animated) { (void)animated; }
    virtual void viewDidDisappear(bool animated) { (void)animated; }
    virtual void viewWillLayoutSubviews() {}
    virtual void viewDidLayoutSubviews() {}
    virtual void didReceiveMemoryWarning() {}

    // A layout pass of the view with the controller's hooks around it (it also runs on every
    // appearance). Views made by makeRootView run the hooks on every layout pass of their own.
    void layoutView();
    // A plain view whose every layout pass runs will- and did-layout-subviews around it: the
    // default loadView makes one, and scene builders should use it for a scene's root view.
    Ref<View> makeRootView(const Rect& frame);
    // Containers whose own root views run the hooks say so.
    void setViewRunsLayoutHooks(bool on) { viewRunsHooks_ = on; }

    // Appearance driving, for containers, windows and hosts. begin sends will-(dis)appear unless the
    // controller is already in that direction; end sends the matching did-call.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    AppearanceState appearanceState() const { return appearance_; }
    bool isAppearedOrAppearing() const {
        return appearance_ == AppearanceState::Appeared || appearance_ == AppearanceState::Appearing;
    }

    // ---- Identity ----
    const std::string& title() const { return title_; }
    // Also sets the navigation item's title.
    virtual void setTitle(std::string title);
    Ref<NavigationItem> navigationItem();
    Ref<TabBarItem> tabBarItem();
    void setTabBarItem(Ref<TabBarItem> item);
    bool hidesBottomBarWhenPushed() const { return hidesBottomBar_; }
    void setHidesBottomBarWhenPushed(bool h) { hidesBottomBar_ = h; }
    Size preferredContentSize() const { return preferredContentSize_; }
    void setPreferredContentSize(Size s) { preferredContentSize_ = s; }
    Ref<Storyboard> storyboard() const { return storyboard_; }
    const std::string& sceneIdentifier() const { return sceneIdentifier_; }
    void setStoryboard(Ref<Storyboard> storyboard, std::string sceneIdentifier);

    // ---- Containment ----
    ViewController* parentViewController() const { return parent_.lock().get(); }
    Ref<ViewController> parent() const { return parent_.lock(); }
    const std::vector<Ref<ViewController>>& childViewControllers() const { return children_; }
    // Sends willMoveToParentViewController(this) to the child; the caller adds the view and calls
    // the child's didMoveToParentViewController(this).
    void addChildViewController(const Ref<ViewController>& child);
    // Sends didMoveToParentViewController(nullptr); the caller sends willMove(nullptr) first.
    void removeFromParentViewController();
    virtual void willMoveToParentViewController(ViewController* parent) { (void)parent; }
    virtual void didMoveToParentViewController(ViewController* parent) { (void)parent; }
    // The nearest navigation or tab bar controller up the parents (and, for a presented controller,
    // none: a modal has its own).
    NavigationController* navigationController() const;
    TabBarController* tabBarController() const;
    // Which children get the appearance calls forwarded: by default every child whose view is
    // loaded and inside this controller's view.
    virtual std::vector<Ref<ViewController>> childrenForAppearanceForwarding() const;

    // ---- Presentation ----
    // On the tablet a form or page sheet is centred at its preferred content size (else 540 x 620
    // for a form sheet, 768 wide and as tall as the screen for a page sheet) over a view that dims
    // the whole screen; on the phone it fills the screen.
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    // The dimming view behind a sheet while it is presented.
    Ref<View> sheetDimmingView() const { return sheetDimmingView_; }
    void setModalPresentationStyle(ModalPresentationStyle s) { presentationStyle_ = s; }
    ModalTransitionStyle modalTransitionStyle() const { return transitionStyle_; }
    void setModalTransitionStyle(ModalTransitionStyle s) { transitionStyle_ = s; }
    Ref<TransitioningDelegate> transitioningDelegate() const { return transitioningDelegate_.lock(); }
    void setTransitioningDelegate(const Ref<TransitioningDelegate>& d) { transitioningDelegate_ = d; }
    // What this controller, or the container it is embedded in, presents.
    Ref<ViewController> presentedViewController() const;
    Ref<ViewController> presentingViewController() const;
    // Presents over this controller (or, when this one is embedded, over its top container).
    // Presenting while another presentation is showing or running is refused with a warning; the
    // completion then does not run. Returns whether it was presented.
    bool presentViewController(const Ref<ViewController>& controller, bool animated, Completion completion = {});
    // Dismisses what this controller presented, or, when it presents nothing, the presentation it
    // (or its container) is part of. The completion runs after the dismissal has finished;
    // presentedViewController stays set until then.
    void dismissViewControllerAnimated(bool animated, Completion completion = {});
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }

    // ---- Segues ----
    // Runs the scene's segue: makes the destination, prepareForSegue, then shows it. An unknown
    // identifier does nothing (and logs).
    void performSegueWithIdentifier(const std::string& identifier, const SegueSender& sender = {});
    virtual bool shouldPerformSegueWithIdentifier(const std::string& identifier, const SegueSender& sender) {
        (void)identifier; (void)sender; return true;
    }
    virtual void prepareForSegue(StoryboardSegue& segue, const SegueSender& sender) { (void)segue; (void)sender; }
    // Unwinding: the controllers up the chain are asked whether they take the action.
    virtual bool canPerformUnwindSegueAction(const std::string& action, ViewController& from) {
        (void)action; (void)from; return false;
    }
    virtual void unwindSegueAction(const std::string& action, StoryboardSegue& segue) { (void)action; (void)segue; }
    void unwindWithAction(const std::string& action, const SegueSender& sender = {});

    // ---- Rotation ----
    virtual unsigned supportedInterfaceOrientations() const { return InterfaceOrientationMaskPortrait; }
    virtual bool shouldAutorotate() const { return true; }
    virtual bool shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const {
        return o == InterfaceOrientation::Portrait;
    }
    InterfaceOrientation interfaceOrientation() const;
    // Forwarded to the children by rotateTo().
    virtual void willRotateToInterfaceOrientation(InterfaceOrientation o, double duration) { (void)o; (void)duration; }
    virtual void didRotateFromInterfaceOrientation(InterfaceOrientation from) { (void)from; }
    // The rotation driver: will-rotate down the tree, orientation change, layout, did-rotate.
    void rotateTo(InterfaceOrientation orientation, double duration = 0.3);
    static InterfaceOrientation currentOrientation();
    static void setCurrentOrientation(InterfaceOrientation o);

    // ---- Editing ----
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated);
    // A bar item that toggles editing ("Edit" / "Done").
    Ref<BarButtonItem> editButtonItem();

    // ---- Responder ----
    Ref<Responder> nextResponder() const override;

    // ---- Used by containers and presentations ----
    // The root of the presentation chain this controller's view lives in (itself, its top
    // container, or the window's root controller).
    ViewController* rootAncestor();
    void sendMemoryWarning();  // down the tree, presented controllers included

protected:
    // Runs the scene's embed segues (during the view load, before viewDidLoad).
    void fireEmbedSegues();

private:
    void forwardAppearanceBegin(bool appearing, bool animated);
    void finishPresentation(const Ref<ViewController>& presented, bool animated, Completion completion);
    void finishDismissal(bool animated, Completion completion);
    void forEachInTree(const std::function<void(ViewController&)>& f);

    Ref<View> view_;
    bool viewRunsHooks_ = false;
    bool loadingView_ = false;
    bool didLoad_ = false;
    AppearanceState appearance_ = AppearanceState::Disappeared;
    bool lastAppearing_ = false;
    bool lastAnimated_ = false;
    std::string title_;
    Ref<NavigationItem> navigationItem_;
    Ref<TabBarItem> tabBarItem_;
    bool hidesBottomBar_ = false;
    Size preferredContentSize_;
    Ref<Storyboard> storyboard_;
    std::string sceneIdentifier_;
    Weak<ViewController> parent_;
    std::vector<Ref<ViewController>> children_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    ModalTransitionStyle transitionStyle_ = ModalTransitionStyle::CoverVertical;
    Weak<TransitioningDelegate> transitioningDelegate_;
    Ref<ViewController> presented_;
    Ref<Object> activeTransition_;  // a custom transition's context, kept until it completes
    Ref<View> sheetDimmingView_;
    Weak<ViewController> presenting_;
    bool presentationRunning_ = false;
    bool beingPresented_ = false;
    bool beingDismissed_ = false;
    bool editing_ = false;
    Ref<BarButtonItem> editButtonItem_;
};

}  // namespace os
