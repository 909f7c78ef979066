/*
 * Runs a controller's life: loading its view, appearance hooks, child controllers, presentation,
 * segues, rotation, and its place as a window's root. Appearance moves in pairs of begin and end
 * calls that pass from a controller to those children whose views lie inside its own. Presenting
 * and dismissing are recorded on the topmost parent, start both sides' appearance changes, and
 * finish through one closure run at once, by a timer or by a custom animator. Hooks may drop the
 * last reference to a controller, so methods that call them first take a strong reference to it.
 */
#include "os/ui/ViewController.h"
#include "os/ui/MainThreadCheck.h"

#include <algorithm>
#include <cmath>

#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/Application.h"
#include "os/ui/NavigationController.h"
#include "os/ui/PopoverController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TabBarController.h"
#include "os/ui/TabBarItem.h"
#include "os/ui/TransitioningDelegate.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"

namespace os {

namespace {

// Tells whether the presenter goes through its disappear and appear hooks. Sheets fall under the
// default and count as covering. Presenting and dismissing each ask this, so the style has to stay
// the same in between for the hooks to pair up.
bool coversPresenter(ModalPresentationStyle style) {
    switch (style) {
    case ModalPresentationStyle::Custom:
    case ModalPresentationStyle::OverFullScreen:
    case ModalPresentationStyle::Popover:
        return false;
    default:
        return true;
    }
}

// The context a custom presentation's animator works in.
class TransitionContext : public ContextTransitioning {
public:
    TransitionContext(Ref<View> container, Ref<ViewController> from, Ref<ViewController> to, bool animated,
                      std::function<void()> done)
        : container_(std::move(container)), from_(std::move(from)), to_(std::move(to)), animated_(animated),
          done_(std::move(done)) {}
    Ref<View> containerView() const override { return container_; }
    Ref<ViewController> viewControllerForKey(const std::string& key) const override {
        if (key == kTransitionContextFromViewControllerKey) return from_;
        if (key == kTransitionContextToViewControllerKey) return to_;
        return nullptr;
    }
    bool isAnimated() const override { return animated_; }
    // Runs the closure at most once. It is moved to a local and the member cleared first, because
    // the closure takes this context out of the presenter and a repeated call must find nothing.
    // The flag passed in is not used.
    void completeTransition(bool) override {
        if (!done_) return;
        auto done = std::move(done_);
        done_ = nullptr;
        done();
    }

private:
    Ref<View> container_;
    Ref<ViewController> from_, to_;
    bool animated_;
    std::function<void()> done_;
};

// A controller's root view: every layout pass runs the controller's layout hooks around it.
class RootView : public View {
public:
    RootView(const Rect& frame, Weak<ViewController> owner) : View(frame), owner_(std::move(owner)) {}
    void layoutSubviews() override {
        // Locked once for the whole pass, so the controller lives through both hooks and they are
        // either both run or both skipped.
        auto c = owner_.lock();
        if (c) c->viewWillLayoutSubviews();
        View::layoutSubviews();
        if (c) c->viewDidLayoutSubviews();
    }

private:
    // Weak because the controller holds this view; a strong reference back would keep both alive
    // forever.
    Weak<ViewController> owner_;
};

// Gives the window the controller's view is in, or null if the view is not loaded or not in a
// window. Asking does not load the view.
Ref<View> windowOrRootView(ViewController& c) {
    auto v = c.viewIfLoaded();
    if (!v) return nullptr;
    if (auto w = v->window()) return w;
    return nullptr;
}

}  // namespace

ViewController::ViewController() = default;

ViewController::~ViewController() {
    for (auto& c : children_) c->parent_.reset();
}

// ---- The view ----

Ref<View> ViewController::view() {
    // While loadView runs, a nested call gets whatever is set so far, possibly null, instead of
    // starting a second load.
    if (view_ || loadingView_) return view_;
    loadingView_ = true;
    auto keep = self<ViewController>();
    loadView();
    // Covers a loadView override that sets no view, so a root view exists for the embed segues.
    if (!view_) setView(makeRootView(Device::currentDevice()->screenBounds()));
    // Embedded children are put in place before viewDidLoad, so that hook can already work with
    // them.
    fireEmbedSegues();
    loadingView_ = false;
    if (!didLoad_) {
        // Separate from view_, so viewDidLoad does not run again if the view is cleared and loaded
        // a second time.
        didLoad_ = true;
        viewDidLoad();
    }
    return view_;
}

Ref<View> ViewController::makeRootView(const Rect& frame) {
    return make<RootView>(frame, self<ViewController>());
}

void ViewController::setView(Ref<View> view) {
    // A replaced view must stop naming this controller as its owner; setting the same view again
    // skips this.
    if (view_ && view_ != view) view_->setOwningController(nullptr);
    view_ = std::move(view);
    if (dynamic_cast<RootView*>(view_.get())) viewRunsHooks_ = true;
    if (view_) view_->setOwningController(self<ViewController>());
}

void ViewController::loadView() {
    if (storyboard_) {
        if (auto scene = storyboard_->scene(sceneIdentifier_); scene && scene->view) {
            // The scene's builder is handed the controller and is expected to set its view. If it
            // does not, the plain screen-sized root view below is used.
            scene->view(*this);
            if (view_) return;
        }
    }
    setView(makeRootView(Device::currentDevice()->screenBounds()));
}

void ViewController::fireEmbedSegues() {
    if (!storyboard_) return;
    auto scene = storyboard_->scene(sceneIdentifier_);
    if (!scene) return;
    for (const auto& t : scene->segues) {
        if (t.kind != SegueKind::Embed) continue;
        auto dest = storyboard_->makeDestination(t);
        if (!dest) continue;
        auto segue = make<StoryboardSegue>(t.identifier, SegueKind::Embed, self<ViewController>(), dest);
        // Without a container function, or when it returns null, the child goes into the
        // controller's own view.
        Ref<View> container = t.container ? t.container(*this) : view_;
        if (!container) container = view_;
        segue->setAnchorView(container);
        // Comes before perform so the controller can set up the destination before it is embedded.
        // The sender is empty because no control triggered the segue.
        prepareForSegue(*segue, SegueSender{});
        segue->perform();
    }
}

void ViewController::layoutView() {
    if (!view_) return;
    auto keep = self<ViewController>();
    // A RootView calls the layout hooks from its own layout pass, so calling them here too would
    // run them twice. Marking it as needing layout makes the hooks run even if nothing changed.
    // Other views get the hooks called around the pass.
    if (viewRunsHooks_) {
        view_->setNeedsLayout();
        view_->layoutIfNeeded();
    } else {
        viewWillLayoutSubviews();
        view_->layoutIfNeeded();
        viewDidLayoutSubviews();
    }
    // Children come after their parent, whose layout may have changed the size of their views.
    for (auto& c : childrenForAppearanceForwarding()) c->layoutView();
}

// ---- Appearance ----

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    auto keep = self<ViewController>();
    if (appearing) {
        // Repeated calls in the same direction are ignored, but a change of direction halfway is
        // accepted: Appearing can go to Disappearing, and the next end call then reports only
        // viewDidDisappear.
        if (isAppearedOrAppearing()) return;
        view();
        // The state changes before the hook runs, so a nested call from inside viewWillAppear is
        // ignored.
        appearance_ = AppearanceState::Appearing;
        viewWillAppear(animated);
    } else {
        if (appearance_ == AppearanceState::Disappeared || appearance_ == AppearanceState::Disappearing) return;
        appearance_ = AppearanceState::Disappearing;
        viewWillDisappear(animated);
    }
    // Kept for the matching end call, which takes no argument but has to pass the same value to
    // the did hooks.
    lastAnimated_ = animated;
    for (auto& c : childrenForAppearanceForwarding()) c->beginAppearanceTransition(appearing, animated);
    if (appearing) layoutView();
}

void ViewController::endAppearanceTransition() {
    auto keep = self<ViewController>();
    if (appearance_ == AppearanceState::Appearing) {
        appearance_ = AppearanceState::Appeared;
        viewDidAppear(lastAnimated_);
    } else if (appearance_ == AppearanceState::Disappearing) {
        appearance_ = AppearanceState::Disappeared;
        viewDidDisappear(lastAnimated_);
    } else {
        // An end without a begin does nothing, for the children as well.
        return;
    }
    for (auto& c : childrenForAppearanceForwarding()) c->endAppearanceTransition();
}

std::vector<Ref<ViewController>> ViewController::childrenForAppearanceForwarding() const {
    // Returns strong references in a list of its own, so hooks may add or remove children while a
    // caller loops over it.
    std::vector<Ref<ViewController>> out;
    if (!view_) return out;
    for (auto& c : children_) {
        auto v = c->viewIfLoaded();
        // A child with no loaded view, or one outside this controller's view, gets no appearance
        // or layout calls. The test against view_ leaves out a child that shares the parent's own
        // view.
        if (v && v != view_ && v->isDescendantOfView(view_)) out.push_back(c);
    }
    return out;
}

// ---- Identity ----

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    navigationItem()->setTitle(title_);
    // An existing tab bar item is updated; one made later picks up the title in tabBarItem().
    if (tabBarItem_) tabBarItem_->setTitle(title_);
}

Ref<NavigationItem> ViewController::navigationItem() {
    if (!navigationItem_) navigationItem_ = make<NavigationItem>(title_);
    return navigationItem_;
}

Ref<TabBarItem> ViewController::tabBarItem() {
    if (!tabBarItem_) {
        tabBarItem_ = make<TabBarItem>();
        tabBarItem_->setTitle(title_);
    }
    return tabBarItem_;
}

void ViewController::setTabBarItem(Ref<TabBarItem> item) { tabBarItem_ = std::move(item); }

void ViewController::setStoryboard(Ref<Storyboard> storyboard, std::string sceneIdentifier) {
    storyboard_ = std::move(storyboard);
    sceneIdentifier_ = std::move(sceneIdentifier);
}

// ---- Containment ----

void ViewController::addChildViewController(const Ref<ViewController>& child) {
    checkMainThread("ViewController::addChildViewController");
    if (!child || child.get() == this) return;
    if (auto old = child->parent()) {
        if (old.get() == this) return;
        // Leaving the old parent first keeps a controller in one child list at a time.
        child->removeFromParentViewController();
    }
    // The child is told before it is in the list, while parent() is still empty.
    child->willMoveToParentViewController(this);
    children_.push_back(child);
    child->parent_ = self<ViewController>();
}

void ViewController::removeFromParentViewController() {
    auto p = parent_.lock();
    if (!p) return;
    // The parent's list may hold the last reference, and erasing it would otherwise destroy this
    // object in the middle of the method.
    auto keep = self<ViewController>();
    auto& list = p->children_;
    std::erase_if(list, [&](const Ref<ViewController>& c) { return c.get() == this; });
    parent_.reset();
    didMoveToParentViewController(nullptr);
}

NavigationController* ViewController::navigationController() const {
    // Starts at the parent, so a navigation controller does not report itself. The nearest one
    // wins, and the raw pointer is good only while that ancestor lives.
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto n = dynamic_cast<NavigationController*>(p.get())) return n;
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto t = dynamic_cast<TabBarController*>(p.get())) return t;
    return nullptr;
}

ViewController* ViewController::rootAncestor() {
    ViewController* c = this;
    while (auto p = c->parent_.lock()) c = p.get();
    return c;
}

// ---- Presentation ----

Ref<ViewController> ViewController::presentedViewController() const {
    // Presentations are stored on the topmost parent, so a child has to look up through its
    // ancestors to find one. presentingViewController searches the same way.
    if (presented_) return presented_;
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (p->presented_) return p->presented_;
    return nullptr;
}

Ref<ViewController> ViewController::presentingViewController() const {
    if (auto p = presenting_.lock()) return p;
    for (auto p = parent_.lock(); p; p = p->parent_.lock())
        if (auto q = p->presenting_.lock()) return q;
    return nullptr;
}

bool ViewController::presentViewController(const Ref<ViewController>& controller, bool animated, Completion completion) {
    checkMainThread("ViewController::presentViewController");
    if (!controller) return false;
    // The topmost parent presents. If a page inside a navigation controller inside a tab
    // controller calls this, the tab controller becomes the presenter.
    ViewController* presenterRaw = rootAncestor();
    auto presenter = presenterRaw->self<ViewController>();
    // One presentation at a time for each root. The call returns false and the completion is not
    // run.
    if (presenter->presented_ || presenter->presentationRunning_) {
        log(LogLevel::Warn, "Attempt to present " + controller->className() + " on " + presenter->className() +
                                " while a presentation is in progress or showing");
        return false;
    }
    if (controller->presenting_.lock() || controller->parent()) {
        log(LogLevel::Warn, "Attempt to present " + controller->className() + " which is already presented or embedded");
        return false;
    }
    auto keep = self<ViewController>();
    presenter->presented_ = controller;
    presenter->presentationRunning_ = true;
    // Both links are set before the view is loaded below, so viewDidLoad can already ask who is
    // presenting.
    controller->presenting_ = presenter;
    controller->beingPresented_ = true;

    auto view = controller->view();
    // With no window the views are not added anywhere, but the appearance hooks and the completion
    // still run.
    Ref<View> host = windowOrRootView(*presenter);
    if (host) {
        bool sheet = controller->presentationStyle_ == ModalPresentationStyle::FormSheet ||
                     controller->presentationStyle_ == ModalPresentationStyle::PageSheet;
        if (sheet && Device::currentDevice()->isTablet()) {
            Rect area = host->bounds();
            Size size = controller->preferredContentSize();
            // If either side is missing, both are replaced by the default for the style; the
            // result is then cut to the window's size.
            if (size.width <= 0 || size.height <= 0)
                size = controller->presentationStyle_ == ModalPresentationStyle::FormSheet ? Size{540, 620}
                                                                                          : Size{768, area.height()};
            size = {std::min(size.width, area.width()), std::min(size.height, area.height())};
            // Added before the sheet so that it lies beneath it, and kept on the controller so the
            // dismissal can remove it.
            auto dim = make<View>(area);
            dim->setBackgroundColor(Color::withWhite(0, 0.4));
            dim->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
            host->addSubview(dim);
            controller->sheetDimmingView_ = dim;
            // Centres the sheet on whole points: a 540 by 620 sheet in a 1024 by 768 window gets x
            // = 242 and y = 74.
            view->setFrame(Rect(std::round((area.width() - size.width) / 2), std::round((area.height() - size.height) / 2),
                                size.width, size.height));
            // Only the margins stretch, so the sheet keeps its size and stays centred when the
            // window changes.
            view->setAutoresizingMask(AutoresizingFlexibleLeftMargin | AutoresizingFlexibleRightMargin |
                                      AutoresizingFlexibleTopMargin | AutoresizingFlexibleBottomMargin);
        } else if (controller->presentationStyle_ == ModalPresentationStyle::FullScreen ||
                   controller->presentationStyle_ == ModalPresentationStyle::Custom ||
                   controller->presentationStyle_ == ModalPresentationStyle::OverFullScreen) {
            view->setFrame(host->bounds());
            // A full-screen presentation turns with the screen.
            if (controller->presentationStyle_ != ModalPresentationStyle::Custom)
                view->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        }
        host->addSubview(view);
    }
    bool covers = coversPresenter(controller->presentationStyle_);
    // The will hooks run presenter first, then the new controller. The did hooks in the closure
    // below run the other way round.
    if (covers) presenter->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);

    auto finish = [presenter, controller, covers, completion = std::move(completion)]() {
        // Taking the context out breaks the loop of references between presenter and context,
        // while the local keeps it alive until the closure returns.
        auto context = std::move(presenter->activeTransition_);
        // Cleared before the hooks and the completion, so these can already start the dismissal or
        // another presentation further up.
        presenter->presentationRunning_ = false;
        controller->beingPresented_ = false;
        controller->endAppearanceTransition();
        if (covers) presenter->endAppearanceTransition();
        if (completion) completion();
    };

    if (controller->presentationStyle_ == ModalPresentationStyle::Custom) {
        if (auto td = controller->transitioningDelegate()) {
            if (auto animator = td->animationControllerForPresentedController(controller, presenter, keep)) {
                auto ctx = make<TransitionContext>(host ? host : view, presenter, controller, animated, finish);
                // Stored before the animator starts, since it may complete at once or long after
                // this method returns. In this case the presentation ends only when it calls
                // completeTransition.
                presenter->activeTransition_ = ctx;
                animator->animateTransition(*ctx);
                return true;
            }
        }
    }
    // Also reached by a custom style whose delegate or animator is missing. Without animation the
    // completion runs before this method returns.
    if (animated)
        RunLoop::main()->performAfter(kTransitionDuration, nullptr, "", finish);
    else
        finish();
    return true;
}

void ViewController::dismissViewControllerAnimated(bool animated, Completion completion) {
    checkMainThread("ViewController::dismissViewController");
    auto keep = self<ViewController>();
    // The presenter dismisses what it presented; a presented controller (or anything inside it)
    // asks its presenter.
    ViewController* root = rootAncestor();
    Ref<ViewController> presenter;
    // If A presents B and B presents C, calling this on B removes C; calling it on B again removes
    // B, through A. A call on A removes both. A controller with nothing to dismiss returns without
    // running the completion.
    if (presented_) {
        presenter = keep;
    } else if (root->presented_) {
        presenter = root->self<ViewController>();
    } else if (auto p = root->presenting_.lock()) {
        presenter = p;
    } else {
        return;
    }
    auto presented = presenter->presented_;
    // A second call during a running dismissal is ignored, and its completion is dropped.
    if (!presented || presented->beingDismissed_) return;
    // Anything presented above goes first, at once.
    if (presented->presented_) presented->dismissViewControllerAnimated(false);
    presented->beingDismissed_ = true;
    presenter->presentationRunning_ = true;
    bool covers = coversPresenter(presented->presentationStyle_);
    presented->beginAppearanceTransition(false, animated);
    // A presenter that was not covered never left the screen, so it gets no appear hooks.
    if (covers) presenter->beginAppearanceTransition(true, animated);

    auto finish = [presenter, presented, covers, completion = std::move(completion)]() {
        auto context = std::move(presenter->activeTransition_);
        if (auto v = presented->viewIfLoaded()) v->removeFromSuperview();
        if (auto dim = std::move(presented->sheetDimmingView_)) dim->removeFromSuperview();
        // The closure's own references keep both controllers alive after this. The links are
        // cleared before the hooks and the completion, so those can present something new straight
        // away.
        presenter->presented_ = nullptr;
        presenter->presentationRunning_ = false;
        presented->presenting_.reset();
        presented->beingDismissed_ = false;
        presented->endAppearanceTransition();
        if (covers) presenter->endAppearanceTransition();
        if (completion) completion();
    };
    if (presented->presentationStyle_ == ModalPresentationStyle::Custom) {
        if (auto td = presented->transitioningDelegate()) {
            if (auto animator = td->animationControllerForDismissedController(presented)) {
                Ref<View> host = windowOrRootView(*presenter);
                // The roles are swapped compared with presenting: the presented controller is
                // "from" and the presenter is "to".
                auto ctx = make<TransitionContext>(host ? host : presented->viewIfLoaded(), presented, presenter,
                                                   animated, finish);
                presenter->activeTransition_ = ctx;
                animator->animateTransition(*ctx);
                return;
            }
        }
    }
    if (animated)
        RunLoop::main()->performAfter(kTransitionDuration, nullptr, "", finish);
    else
        finish();
}

// ---- Segues ----

void ViewController::performSegueWithIdentifier(const std::string& identifier, const SegueSender& sender) {
    auto keep = self<ViewController>();
    const SegueTemplate* t = storyboard_ ? storyboard_->segueTemplate(sceneIdentifier_, identifier) : nullptr;
    if (!t) {
        log(LogLevel::Warn, className() + " has no segue with identifier '" + identifier + "'");
        return;
    }
    // Asked before the destination is made, so a refused segue creates no controller.
    if (!shouldPerformSegueWithIdentifier(identifier, sender)) return;
    auto dest = storyboard_->makeDestination(*t);
    if (!dest) {
        log(LogLevel::Warn, "Segue '" + identifier + "' has no destination");
        return;
    }
    auto segue = make<StoryboardSegue>(identifier, t->kind, keep, dest);
    if (t->kind == SegueKind::Popover) {
        auto popover = make<PopoverController>(dest);
        // A width of 0 in the template means no size was given, and the popover keeps its own.
        if (t->popoverContentSize.width > 0) popover->setPopoverContentSize(t->popoverContentSize);
        segue->setPopoverController(popover);
        segue->setAnchorRect(t->anchorRect);
        segue->setAnchorView(view());
    }
    if (t->kind == SegueKind::Embed) segue->setAnchorView(t->container ? t->container(*this) : view());
    // Runs last before perform, when the anchor and popover are already set, so an override sees
    // the full segue and can still adjust it.
    prepareForSegue(*segue, sender);
    segue->perform();
}

void ViewController::unwindWithAction(const std::string& action, const SegueSender& sender) {
    auto keep = self<ViewController>();
    // Walk up: parents, then presenters, looking for a controller that takes the action.
    std::vector<Ref<ViewController>> chain;
    for (Ref<ViewController> c = keep; c;) {
        for (auto p = c; p; p = p->parent()) {
            chain.push_back(p);
            // A navigation controller's stack is added from the top down, so the nearest page is
            // asked first. With pages A and B, a call from B gives B, N, B, A, where N is the
            // navigation controller; B is skipped, so N is asked and then A.
            if (auto nav = dynamic_cast<NavigationController*>(p.get()))
                for (auto it = nav->viewControllers().rbegin(); it != nav->viewControllers().rend(); ++it)
                    chain.push_back(*it);
        }
        // Goes on from the controller that presented this whole tree, and stops when there is
        // none.
        c = c->rootAncestor()->presenting_.lock();
    }
    for (auto& target : chain) {
        if (target.get() == this || !target->canPerformUnwindSegueAction(action, *this)) continue;
        auto segue = make<StoryboardSegue>(action, SegueKind::Unwind, keep, target);
        prepareForSegue(*segue, sender);
        // The target handles the action before anything is dismissed or popped, so it can still
        // read from the source controller.
        target->unwindSegueAction(action, *segue);
        // Bring the target back on screen: dismiss what it shows, pop down to it.
        if (target->rootAncestor()->presented_) target->rootAncestor()->dismissViewControllerAnimated(false);
        // Comes after the dismissal, without animation, so the target ends up on top of its stack.
        if (auto nav = target->navigationController()) nav->popToViewControllerAnimated(target, false);
        return;
    }
    log(LogLevel::Warn, "No controller takes unwind action '" + action + "'");
}

// ---- Rotation ----

// The interface orientation lives with the device, so a test's device configuration sets it.
InterfaceOrientation ViewController::currentOrientation() { return Device::currentDevice()->interfaceOrientation(); }
void ViewController::setCurrentOrientation(InterfaceOrientation o) { Device::currentDevice()->setInterfaceOrientation(o); }
InterfaceOrientation ViewController::interfaceOrientation() const { return currentOrientation(); }

void ViewController::rotateTo(InterfaceOrientation orientation, double duration) {
    auto keep = self<ViewController>();
    auto from = currentOrientation();
    // Each step goes through the whole tree before the next begins. During the will hooks
    // currentOrientation() still gives the old value; the layout and did hooks see the new one,
    // and the did hooks are handed the old one.
    forEachInTree([&](ViewController& c) { c.willRotateToInterfaceOrientation(orientation, duration); });
    setCurrentOrientation(orientation);
    forEachInTree([&](ViewController& c) { c.layoutView(); });
    forEachInTree([&](ViewController& c) { c.didRotateFromInterfaceOrientation(from); });
}

void ViewController::forEachInTree(const std::function<void(ViewController&)>& f) {
    auto keep = self<ViewController>();
    f(*this);
    // A copy, so the function may add or remove children during the walk. The order is this
    // controller, its children with their own trees, then what it presents.
    auto children = children_;
    for (auto& c : children) c->forEachInTree(f);
    if (presented_) presented_->forEachInTree(f);
}

void ViewController::sendMemoryWarning() {
    forEachInTree([](ViewController& c) { c.didReceiveMemoryWarning(); });
}

// ---- Editing ----

void ViewController::setEditing(bool editing, bool) {
    editing_ = editing;
    // The button is updated only if someone has asked for it. The second argument has no effect
    // here.
    if (editButtonItem_) {
        editButtonItem_->setTitle(editing ? "Done" : "Edit");
        editButtonItem_->setStyle(editing ? BarButtonItemStyle::Done : BarButtonItemStyle::Bordered);
    }
}

Ref<BarButtonItem> ViewController::editButtonItem() {
    if (!editButtonItem_) {
        // The controller holds the button and the button holds this function, so a strong
        // reference would keep both alive for good.
        Weak<ViewController> weak = self<ViewController>();
        editButtonItem_ = make<BarButtonItem>("Edit", BarButtonItemStyle::Bordered, [weak](BarButtonItem&) {
            if (auto c = weak.lock()) c->setEditing(!c->isEditing(), true);
        });
    }
    return editButtonItem_;
}

// ---- Responder ----

Ref<Responder> ViewController::nextResponder() const {
    // Events leave through the view's superview when there is one, then the parent controller,
    // then the presenter. Null ends the chain.
    if (view_) {
        if (auto s = view_->superview()) return s;
    }
    if (auto p = parent_.lock()) return p;
    return presenting_.lock();
}

// ---- Window ----

void Window::setRootViewController(const Ref<ViewController>& controller) {
    if (rootViewController_ == controller) return;
    auto old = rootViewController_;
    if (old) {
        // A root whose appearance was still pending never got its appear hooks, so it gets no
        // disappear hooks either.
        bool appeared = !rootAppearancePending_;
        if (appeared) old->beginAppearanceTransition(false, false);
        // The view is removed between the two hooks, and only if it is still directly in this
        // window.
        if (auto v = old->viewIfLoaded(); v && v->superview().get() == this) v->removeFromSuperview();
        if (appeared) old->endAppearanceTransition();
    }
    rootViewController_ = controller;
    rootAppearancePending_ = false;
    if (!controller) return;
    auto v = controller->view();
    v->setFrame(bounds());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    addSubview(v);
    // In a hidden window the view is installed but the appear hooks wait for makeKeyAndVisible.
    if (isHidden()) {
        rootAppearancePending_ = true;
        return;
    }
    controller->beginAppearanceTransition(true, false);
    controller->endAppearanceTransition();
}

void Window::makeKeyAndVisible() {
    auto app = Application::sharedApplication();
    auto me = window();
    app->addWindow(me);
    app->setKeyWindow(me);
    setHidden(false);
    if (rootAppearancePending_ && rootViewController_) {
        // Cleared before the hooks run, so calling makeKeyAndVisible again, even from inside a
        // hook, does not repeat them. The window is already visible at this point.
        rootAppearancePending_ = false;
        rootViewController_->beginAppearanceTransition(true, false);
        rootViewController_->endAppearanceTransition();
    }
}

}  // namespace os
