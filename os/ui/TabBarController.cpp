/*
 * Shows one of several child controllers above a bar of buttons. tabs_, selected_ and buttons_
 * must agree: setViewControllers replaces the tabs, picks the selection and rebuilds the bar, and
 * show swaps the views in content_. A tap goes through userSelectIndex, which asks the delegate,
 * while setSelectedIndex from code doesn't. Selection may be set before the view loads; loadView
 * then shows it.
 */
#include "os/ui/TabBarController.h"

#include "os/ui/Button.h"
#include "os/ui/ControllerLayoutView.h"
#include "os/ui/TabBarItem.h"
#include "os/ui/View.h"

namespace os {

TabBarController::TabBarController() = default;

void TabBarController::loadView() {
    auto v = make<ControllerLayoutView<TabBarController>>(Device::currentDevice()->screenBounds(),
                                                          self<TabBarController>());
    setView(v);
    setViewRunsLayoutHooks(true);
    // content_ and the bar must exist before rebuildBar, since that ends in layoutContent, which
    // uses both.
    content_ = make<View>(v->bounds());
    v->addSubview(content_);
    v->addSubview(tabBar());
    rebuildBar();
    // No appearance calls are made for a tab shown while the view is still loading.
    if (selected_ >= 0) show(selected_, false);
    layoutContent();
}

Ref<View> TabBarController::tabBar() {
    if (!bar_) {
        // A provisional frame, as the bar can be asked for before the view loads; layoutContent
        // sets the real one.
        bar_ = make<View>(Rect(0, 568 - kTabBarHeight, 320, kTabBarHeight));
        bar_->setBackgroundColor(Color::withWhite(0.97));
    }
    return bar_;
}

Rect TabBarController::tabBarFrame() const {
    auto v = viewIfLoaded();
    Rect b = v ? v->bounds() : Device::currentDevice()->screenBounds();
    return Rect(0, b.height() - kTabBarHeight, b.width(), kTabBarHeight);
}

void TabBarController::layoutContent() {
    auto v = viewIfLoaded();
    if (!v) return;
    Rect b = v->bounds();
    bar_->setFrame(tabBarFrame());
    content_->setFrame(Rect(0, 0, b.width(), std::max(0.0, b.height() - kTabBarHeight)));
    if (auto sel = selectedViewController())
        if (auto sv = sel->viewIfLoaded(); sv && sv->superview() == content_) sv->setFrame(content_->bounds());
    // The buttons share the width equally: 4 tabs on 320 points get 80 each, and the third starts
    // at 160.
    double w = buttons_.empty() ? 0 : b.width() / static_cast<double>(buttons_.size());
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setFrame(Rect(w * i, 0, w, kTabBarHeight));
}

void TabBarController::rebuildBar() {
    for (auto& b : buttons_) b->removeFromSuperview();
    buttons_.clear();
    // Without a bar there is nothing to fill yet; loadView creates it and calls this again.
    if (!bar_) return;
    for (std::size_t i = 0; i < tabs_.size(); ++i) {
        auto item = tabs_[i]->tabBarItem();
        auto b = make<Button>(Rect());
        b->setTitleForState(item->title(), ControlStateNormal);
        if (item->image()) b->setImageForState(item->image(), ControlStateNormal);
        if (item->selectedImage()) b->setImageForState(item->selectedImage(), ControlStateSelected);
        b->setSelected(static_cast<long>(i) == selected_);
        b->setAccessibilityLabel(item->title());
        // Each button keeps the index it was built with, so the bar has to be rebuilt when the
        // tabs change.
        long index = static_cast<long>(i);
        // Captured weakly, so that a button's handler doesn't keep the controller that owns the
        // button alive.
        Weak<TabBarController> weak = self<TabBarController>();
        b->addTarget(this, [weak, index](const Ref<Control>&, const Event*) {
            if (auto t = weak.lock()) t->userSelectIndex(index);
        }, ControlEventTouchUpInside);
        bar_->addSubview(b);
        buttons_.push_back(b);
    }
    layoutContent();
}

void TabBarController::setViewControllers(std::vector<Ref<ViewController>> controllers, bool) {
    // Held by reference so that the old selection can still be compared after tabs_ is replaced.
    auto old = selectedViewController();
    for (auto& c : tabs_) {
        if (std::find(controllers.begin(), controllers.end(), c) != controllers.end()) continue;
        c->willMoveToParentViewController(nullptr);
        // Among the removed tabs, just the selected one was on screen, so it alone gets the
        // disappearance calls, before its view is taken out.
        if (c == old && isAppearedOrAppearing()) {
            c->beginAppearanceTransition(false, false);
            c->endAppearanceTransition();
        }
        if (auto v = c->viewIfLoaded(); v && v->superview() == content_) v->removeFromSuperview();
        c->removeFromParentViewController();
    }
    tabs_ = std::move(controllers);
    for (auto& c : tabs_)
        if (c->parent().get() != this) {
            addChildViewController(c);
            c->didMoveToParentViewController(this);
        }
    long index = 0;
    // The selection follows the controller, not the position: with B selected in A, B, C, a new
    // list B, D selects index 0. If B is gone, the first tab is selected, and an empty list gives
    // -1.
    if (old)
        if (auto it = std::find(tabs_.begin(), tabs_.end(), old); it != tabs_.end()) index = it - tabs_.begin();
    selected_ = tabs_.empty() ? -1 : index;
    rebuildBar();
    if (selected_ >= 0 && isViewLoaded()) show(selected_, true);
}

Ref<ViewController> TabBarController::selectedViewController() const {
    if (selected_ < 0 || selected_ >= static_cast<long>(tabs_.size())) return nullptr;
    return tabs_[selected_];
}

void TabBarController::setSelectedViewController(const Ref<ViewController>& controller) {
    auto it = std::find(tabs_.begin(), tabs_.end(), controller);
    if (it != tabs_.end()) setSelectedIndex(it - tabs_.begin());
}

// The index must be valid, as tabs_ is read unchecked; the callers test it first.
void TabBarController::show(long index, bool notifyAppearance) {
    if (!content_) return;
    auto to = tabs_[index];
    Ref<ViewController> from;
    // The outgoing tab is found by whose view sits in content_, because selected_ already holds
    // the new index by now.
    for (auto& c : tabs_)
        if (c != to)
            if (auto v = c->viewIfLoaded(); v && v->superview() == content_) from = c;
    bool visible = notifyAppearance && isAppearedOrAppearing();
    // Begin calls come before the view swap and end calls after it, so the controllers see the
    // views change between the two.
    if (visible && from) from->beginAppearanceTransition(false, false);
    if (from) from->viewIfLoaded()->removeFromSuperview();
    auto v = to->view();
    v->setFrame(content_->bounds());
    v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    content_->addSubview(v);
    if (visible) {
        to->beginAppearanceTransition(true, false);
        if (from) from->endAppearanceTransition();
        to->endAppearanceTransition();
    }
    for (std::size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->setSelected(static_cast<long>(i) == index);
}

void TabBarController::setSelectedIndex(long index) {
    if (index < 0 || index >= static_cast<long>(tabs_.size())) return;
    // Choosing the tab already on screen does nothing. If its view isn't in place yet, the call
    // goes on.
    if (index == selected_ && content_ && tabs_[index]->viewIfLoaded() && tabs_[index]->viewIfLoaded()->superview() == content_)
        return;
    selected_ = index;
    if (isViewLoaded()) show(index, true);
}

bool TabBarController::userSelectIndex(long index) {
    if (index < 0 || index >= static_cast<long>(tabs_.size())) return false;
    // Keeps this controller alive through the delegate calls, which might drop the last other
    // reference to it; c does the same for the tab.
    auto keep = self<TabBarController>();
    auto c = tabs_[index];
    if (auto d = delegate(); d && !d->tabBarControllerShouldSelectViewController(*this, *c)) return false;
    setSelectedIndex(index);
    if (auto d = delegate()) d->tabBarControllerDidSelectViewController(*this, *c);
    return true;
}

std::vector<Ref<ViewController>> TabBarController::childrenForAppearanceForwarding() const {
    auto s = selectedViewController();
    // Just the selected tab is reported, and not before its view is loaded, so hidden tabs are
    // left out.
    if (s && s->isViewLoaded()) return {s};
    return {};
}

unsigned TabBarController::supportedInterfaceOrientations() const {
    auto s = selectedViewController();
    return s ? s->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

bool TabBarController::shouldAutorotate() const {
    auto s = selectedViewController();
    return s ? s->shouldAutorotate() : ViewController::shouldAutorotate();
}

}  // namespace os
