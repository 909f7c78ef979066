/*
 * Swaps child controllers in and out of one container view and keeps their parent and appearance
 * calls in order. Swipe recognizers and code both enter through swipe(), which asks the data
 * source for a neighbour of the first page, tells the delegate, and hands over to
 * setViewControllers(). Pages may be set before the view exists; loadView() then puts them in.
 */
#include "os/ui/PageViewController.h"

#include "os/ui/GestureRecognizer.h"
#include "os/ui/View.h"

namespace os {

PageViewController::PageViewController(PageViewControllerTransitionStyle style,
                                       PageViewControllerNavigationOrientation orientation)
    : style_(style), orientation_(orientation) {}

void PageViewController::loadView() {
    ViewController::loadView();
    // Pages set earlier could not be shown, as showPage() does nothing without a view.
    for (auto& p : pages_) showPage(p);
    // A shopper's swipe across the pager turns the page, as swipe() does for code.
    std::weak_ptr<PageViewController> weak = self<PageViewController>();
    bool horizontal = orientation_ == PageViewControllerNavigationOrientation::Horizontal;
    auto add = [&](unsigned direction, PageViewControllerNavigationDirection turn) {
        // The weak reference keeps the recognizer, which hangs on this controller's view, from
        // keeping the controller alive in a cycle.
        auto recognizer = make<SwipeGestureRecognizer>([weak, turn](const Ref<GestureRecognizer>&) {
            if (auto s = weak.lock()) s->swipe(turn);
        });
        recognizer->setDirection(direction);
        view()->addGestureRecognizer(recognizer);
    };
    // The finger moves against the reading direction: left, or up when vertical, brings in the
    // next page.
    add(horizontal ? SwipeDirectionLeft : SwipeDirectionUp, PageViewControllerNavigationDirection::Forward);
    add(horizontal ? SwipeDirectionRight : SwipeDirectionDown, PageViewControllerNavigationDirection::Reverse);
}

// Leaves out pages whose view is not loaded, so forwarding an appearance call does not reach a
// page that was never put on screen.
std::vector<Ref<ViewController>> PageViewController::childrenForAppearanceForwarding() const {
    std::vector<Ref<ViewController>> out;
    for (auto& p : pages_)
        if (p->isViewLoaded()) out.push_back(p);
    return out;
}

// Loads the page's view if needed, fits it to the container and lets it resize with it. The early
// return keeps this from loading the container's own view.
void PageViewController::showPage(const Ref<ViewController>& page) {
    auto v = viewIfLoaded();
    if (!v) return;
    auto pv = page->view();
    pv->setFrame(v->bounds());
    pv->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    v->addSubview(pv);
}

void PageViewController::setViewControllers(std::vector<Ref<ViewController>> pages, PageViewControllerNavigationDirection,
                                            bool animated, std::function<void(bool)> completion) {
    // Appearance calls and the completion run outside code that may drop the last reference to
    // this controller.
    auto keep = self<PageViewController>();
    auto old = pages_;
    // Read once, so the begin and end calls below stay paired even if a callback changes the
    // state.
    bool visible = isAppearedOrAppearing();
    // Leaving pages hear this while their views are still in place. Going from A to B, A starts to
    // disappear, B is added and starts to appear, A's view goes and A ends, then B ends. A page in
    // both lists is not taken out.
    for (auto& o : old) {
        if (std::find(pages.begin(), pages.end(), o) != pages.end()) continue;
        o->willMoveToParentViewController(nullptr);
        if (visible) o->beginAppearanceTransition(false, animated);
    }
    for (auto& p : pages)
        if (p->parent().get() != this) addChildViewController(p);
    pages_ = pages;
    for (auto& p : pages_) {
        showPage(p);
        if (visible) p->beginAppearanceTransition(true, animated);
    }
    for (auto& o : old) {
        if (std::find(pages_.begin(), pages_.end(), o) != pages_.end()) continue;
        if (auto v = o->viewIfLoaded()) v->removeFromSuperview();
        if (visible) o->endAppearanceTransition();
        o->removeFromParentViewController();
    }
    for (auto& p : pages_) {
        if (visible) p->endAppearanceTransition();
        p->didMoveToParentViewController(this);
    }
    if (completion) completion(true);
}

// A finished swipe replaces the pages; a cancelled one leaves pages_ alone, and the delegate hears
// both calls either way.
bool PageViewController::swipe(PageViewControllerNavigationDirection direction, bool completed) {
    auto ds = dataSource();
    if (!ds || pages_.empty()) return false;
    auto keep = self<PageViewController>();
    auto current = pages_.front();
    auto next = direction == PageViewControllerNavigationDirection::Forward
                    ? ds->pageViewControllerViewControllerAfter(*this, *current)
                    : ds->pageViewControllerViewControllerBefore(*this, *current);
    if (!next) return false;
    if (auto d = delegate()) d->pageViewControllerWillTransitionTo(*this, {next});
    // Copied now because setViewControllers() overwrites pages_, and the delegate is told what was
    // there before.
    std::vector<Ref<ViewController>> previous = pages_;
    if (completed) {
        setViewControllers({next}, direction, true);
    } else if (isAppearedOrAppearing()) {
        // The page peeked in and went back.
        addChildViewController(next);
        showPage(next);
        next->beginAppearanceTransition(true, true);
        // The appearance is reversed before it ends, so a single end call closes the transition as
        // a disappearance.
        next->beginAppearanceTransition(false, true);
        next->endAppearanceTransition();
        next->viewIfLoaded()->removeFromSuperview();
        next->willMoveToParentViewController(nullptr);
        next->removeFromParentViewController();
    }
    // The delegate is looked up again, since it is held weakly and may have gone or been replaced
    // during the transition.
    if (auto d = delegate()) d->pageViewControllerDidFinishAnimating(*this, true, previous, completed);
    return true;
}

}  // namespace os
