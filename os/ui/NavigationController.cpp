/*
 * Keeps a stack of child controllers and shows the last one under a bar. Push, pop and
 * setViewControllers() change stack_ first; a new top then goes through transition(), which swaps
 * the views, refreshes the bar, sends the paired appearance calls and detaches what was removed,
 * either at once or after a delay. The stack can be filled before any view exists, and loadView()
 * then adopts, installs and lays out what is there. A tap on the bar's back button comes in as
 * popViewControllerAnimated().
 */
#include "os/ui/NavigationController.h"
#include "os/ui/MainThreadCheck.h"

#include <algorithm>

#include "os/base/Log.h"
#include "os/runtime/RunLoop.h"
#include "os/ui/ControllerLayoutView.h"
#include "os/ui/View.h"
#include "os/ui/Window.h"

namespace os {

namespace {

constexpr double kStatusBarHeight = 20;

}  // namespace

NavigationController::NavigationController() = default;

NavigationController::NavigationController(Ref<ViewController> root) {
    if (root) stack_.push_back(root);
    // The child link needs shared ownership of this controller, so it is made on first use.
}

Ref<NavigationController> NavigationController::withRootViewController(Ref<ViewController> root) {
    auto nav = make<NavigationController>(std::move(root));
    nav->adoptPending();
    return nav;
}

void NavigationController::adoptPending() {
    // Only controllers without a parent are taken, so this can run again at each push, pop or load
    // without adding a child twice.
    for (auto& c : stack_)
        if (!c->parent()) {
            addChildViewController(c);
            c->didMoveToParentViewController(this);
        }
}

void NavigationController::loadView() {
    auto v = make<ControllerLayoutView<NavigationController>>(Device::currentDevice()->screenBounds(),
                                                              self<NavigationController>());
    setView(v);
    setViewRunsLayoutHooks(true);
    content_ = make<View>(Device::currentDevice()->screenBounds());
    content_->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    // The content goes in before the bar, so the bar lies on top. navigationBar() also creates
    // bar_, which layoutContent() uses without a check.
    v->addSubview(content_);
    v->addSubview(navigationBar());
    bar_->setHidden(barHidden_);
    adoptPending();
    if (auto top = topViewController()) install(top, false);
    updateBar();
    layoutContent();
}

Ref<NavigationBar> NavigationController::navigationBar() {
    if (!bar_) {
        bar_ = make<NavigationBar>(Rect(0, kStatusBarHeight, 320, NavigationBar::kHeight));
        bar_->setAutoresizingMask(AutoresizingFlexibleWidth);
        // The bar stores this action and the controller owns the bar, so a strong reference here
        // would be a cycle that keeps both alive.
        Weak<ViewController> weak = self<ViewController>();
        bar_->setBackAction([weak] {
            if (auto c = std::static_pointer_cast<NavigationController>(weak.lock())) c->popViewControllerAnimated(true);
        });
    }
    return bar_;
}

double NavigationController::statusBarOverlap() const {
    auto v = viewIfLoaded();
    auto window = v ? v->window() : nullptr;
    if (!window) return kStatusBarHeight;
    // A view placed below the status bar (a section beside the tray) keeps no room for it.
    double top = v->convertPointToView(Point{0, 0}, window).y;
    // With the view's top at window y 0 the overlap is 20, at 12 it is 8, and from 20 down it is
    // 0.
    return std::clamp(kStatusBarHeight - top, 0.0, kStatusBarHeight);
}

Rect NavigationController::contentFrame() const {
    auto v = viewIfLoaded();
    Rect b = v ? v->bounds() : Device::currentDevice()->screenBounds();
    if (barHidden_) return b;
    // A 320 by 480 view at the window's top gives 20 + 44 = 64, so the content is 416 high.
    double top = statusBarOverlap() + NavigationBar::kHeight;
    return Rect(b.minX(), b.minY() + top, b.width(), std::max(0.0, b.height() - top));
}

void NavigationController::layoutContent() {
    auto v = viewIfLoaded();
    if (!v || !content_) return;
    Rect b = v->bounds();
    bar_->setFrame(Rect(0, statusBarOverlap(), b.width(), NavigationBar::kHeight));
    bar_->setHidden(barHidden_);
    Rect cf = contentFrame();
    content_->setFrame(cf);
    for (auto& c : stack_)
        if (auto cv = c->viewIfLoaded(); cv && cv->superview() == content_) cv->setFrame(content_->bounds());
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    barHidden_ = hidden;
    if (isViewLoaded()) {
        layoutContent();
        // The content area may have just changed size, so the shown child is laid out again to
        // fit.
        for (auto& c : childrenForAppearanceForwarding()) c->layoutView();
    }
}

Ref<ViewController> NavigationController::visibleViewController() const {
    auto top = topViewController();
    if (auto p = presentedViewController()) {
        while (p->presentedViewController()) p = p->presentedViewController();
        return p;
    }
    if (top) {
        auto p = top->presentedViewController();
        if (p) return p;
    }
    return top;
}

std::vector<Ref<ViewController>> NavigationController::childrenForAppearanceForwarding() const {
    auto top = topViewController();
    if (top && top->isViewLoaded()) return {top};
    return {};
}

void NavigationController::install(const Ref<ViewController>& controller, bool below) {
    if (!content_) return;
    auto v = controller->view();
    v->setFrame(content_->bounds());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    if (below && !content_->subviews().empty())
        content_->insertSubviewAtIndex(v, 0);
    else
        content_->addSubview(v);
}

void NavigationController::updateBar() {
    if (!bar_) return;
    Ref<NavigationItem> top = stack_.empty() ? nullptr : stack_.back()->navigationItem();
    Ref<NavigationItem> back = stack_.size() >= 2 ? stack_[stack_.size() - 2]->navigationItem() : nullptr;
    bar_->showItems(top, back);
}

void NavigationController::transition(Ref<ViewController> from, Ref<ViewController> to, bool animated,
                                      std::vector<Ref<ViewController>> removed) {
    // finish captures this reference, so the controller outlives a delayed run.
    auto keep = self<NavigationController>();
    // Sampled once, so the begin and end calls stay paired even if this controller's own
    // appearance changes before finish runs.
    bool visible = isAppearedOrAppearing();
    // Without a view there is nothing to swap: removed children are detached at once, and
    // loadView() installs whatever is on top by then.
    if (!isViewLoaded()) {
        for (auto& r : removed) r->removeFromParentViewController();
        return;
    }
    if (to) {
        if (auto d = delegate()) d->navigationControllerWillShowViewController(*this, *to, animated);
        // When `from` is among the removed, this is a pop: `to` goes underneath, so the leaving
        // view stays in front until finish takes it out. Otherwise `to` goes on top.
        install(to, from && std::find(removed.begin(), removed.end(), from) != removed.end());
    }
    updateBar();
    if (visible) {
        if (from && from != to) from->beginAppearanceTransition(false, animated);
        if (to) to->beginAppearanceTransition(true, animated);
    }
    // A counter, not a flag, as a second animated push can start before the first has finished.
    ++transitions_;
    // Looks the top up again when it runs, so when pushes overlap the newest top keeps its view.
    // Removed controllers leave their parent only after their views are out and the appearance
    // calls have ended.
    auto finish = [keep, from, to, animated, removed, visible] {
        --keep->transitions_;
        // Views of controllers that are no longer on top leave the content view.
        for (auto& c : keep->childViewControllers())
            if (c != keep->topViewController())
                if (auto v = c->viewIfLoaded(); v && v->superview() == keep->content_) v->removeFromSuperview();
        for (auto& r : removed)
            if (auto v = r->viewIfLoaded(); v && v->superview() == keep->content_) v->removeFromSuperview();
        if (visible) {
            if (from && from != to) from->endAppearanceTransition();
            if (to) to->endAppearanceTransition();
        }
        for (auto& r : removed) r->removeFromParentViewController();
        if (to)
            if (auto d = keep->delegate()) d->navigationControllerDidShowViewController(*keep, *to, animated);
    };
    if (animated && visible)
        RunLoop::main()->performAfter(kTransitionDuration, nullptr, "", finish);
    else
        finish();
}

void NavigationController::pushViewControllerAnimated(const Ref<ViewController>& controller, bool animated) {
    checkMainThread("NavigationController::pushViewController");
    if (!controller) return;
    // A root given to the constructor has no parent until it is adopted, so stack_ is searched as
    // well.
    if (controller->parent() || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) {
        log(LogLevel::Warn, "Pushing a controller that is already in a stack is not supported");
        return;
    }
    adoptPending();
    auto from = topViewController();
    stack_.push_back(controller);
    addChildViewController(controller);
    transition(from, controller, animated, {});
    controller->didMoveToParentViewController(this);
}

Ref<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    checkMainThread("NavigationController::popViewController");
    adoptPending();
    if (stack_.size() <= 1) return nullptr;
    auto popped = stack_.back();
    // Taken off before transition(), so that topViewController() already names the screen to
    // reveal and updateBar() reads the new stack.
    stack_.pop_back();
    popped->willMoveToParentViewController(nullptr);
    transition(popped, topViewController(), animated, {popped});
    return popped;
}

std::vector<Ref<ViewController>> NavigationController::popToViewControllerAnimated(const Ref<ViewController>& controller,
                                                                                bool animated) {
    auto it = std::find(stack_.begin(), stack_.end(), controller);
    if (it == stack_.end() || it + 1 == stack_.end()) return {};
    // Copied before the erase, in stack order: with A, B, C, D a pop to B returns C, D, and D is
    // the one that leaves the screen.
    std::vector<Ref<ViewController>> popped(it + 1, stack_.end());
    auto from = stack_.back();
    stack_.erase(it + 1, stack_.end());
    for (auto& p : popped) p->willMoveToParentViewController(nullptr);
    transition(from, topViewController(), animated, popped);
    return popped;
}

std::vector<Ref<ViewController>> NavigationController::popToRootViewControllerAnimated(bool animated) {
    if (stack_.empty()) return {};
    return popToViewControllerAnimated(stack_.front(), animated);
}

void NavigationController::setViewControllers(std::vector<Ref<ViewController>> controllers, bool animated) {
    checkMainThread("NavigationController::setViewControllers");
    auto from = topViewController();
    // The old and new stacks are compared: going from A, B to A, C removes B, adds C and leaves
    // A's parent link alone.
    std::vector<Ref<ViewController>> removed;
    for (auto& c : stack_)
        if (std::find(controllers.begin(), controllers.end(), c) == controllers.end()) removed.push_back(c);
    for (auto& r : removed) r->willMoveToParentViewController(nullptr);
    std::vector<Ref<ViewController>> added;
    for (auto& c : controllers)
        if (std::find(stack_.begin(), stack_.end(), c) == stack_.end()) added.push_back(c);
    stack_ = std::move(controllers);
    for (auto& a : added) {
        if (a->parent().get() != this) addChildViewController(a);
    }
    auto to = topViewController();
    // With the same top no views are swapped, but the controller below it may be another one, and
    // with it the back title, so the bar is still refreshed.
    if (from == to) {
        for (auto& r : removed) r->removeFromParentViewController();
        updateBar();
    } else {
        transition(from, to, animated, removed);
    }
    for (auto& a : added) a->didMoveToParentViewController(this);
}

}  // namespace os
