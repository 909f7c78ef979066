/*
 * Sets a facet tray above the inherited style grid and keeps the two in step. viewSetup creates
 * the tray and makes this screen its delegate. From then on the tray reports new styles, failed
 * loads and height changes, and the screen answers by reloading the grid, offering a retry or
 * moving the content. While a drawer is open, a tap or scroll on the carousel closes it.
 */
#include "app/finder/ZHFinderController.h"

#include "app/core/ZVServices.h"
#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/shell/services/ZVShellAds.h"
#include "app/widgets/activity/ZCActivitySpinner.h"
#include "app/widgets/views/ZCLoadFailedView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewAnimation.h"

void ZHFinderController::registerScene(const std::string& storyboard) {
    os::Storyboard::registerScene(storyboard, "Finder",
                                  {.controller = []() -> os::Ref<os::ViewController> {
                                       auto c = os::make<ZHFinderController>();
                                       c->setTitle(kTitle);
                                       return c;
                                   },
                                   .view = [](os::ViewController& vc) {
                                       // The cast holds because the factory above makes this
                                       // scene's controller.
                                       auto& c = static_cast<ZHFinderController&>(vc);
                                       ZHStyleGridController::buildView(c);
                                       auto content = c.contentView();
                                       auto b = c.view()->bounds();
                                       // Starts below the closed tray and is shortened by the same
                                       // amount, so its lower edge still meets the view's.
                                       content->setFrame(os::Rect(0, ZHFacetsController::kClosedHeight, b.size.width,
                                                                  b.size.height - ZHFacetsController::kClosedHeight));
                                   }});
}

void ZHFinderController::viewSetup() {
    // A controller that was not made from a storyboard looks for the tray in "iPad". Without a
    // tray the screen still works, as the carousel methods check for null.
    auto board = storyboard() ? storyboard() : os::Storyboard::named("iPad");
    facetsController_ = board ? os::cast<ZHFacetsController>(board->instantiateViewControllerWithIdentifier("Facets")) : nullptr;
    if (!facetsController_) return;
    // Set before the tray's view is loaded, so that a report made during loading already has a
    // receiver.
    facetsController_->setDelegate(std::dynamic_pointer_cast<ZHFacetsControllerDelegate>(shared_from_this()));
    auto tray = facetsController_->view();
    tray->setFrame(os::Rect(0, 0, view()->bounds().size.width, tray->frame().size.height));
    facetsController_->setActivitySpinner(activitySpinner_);
    if (activitySpinner_) activitySpinner_->setDelegate(std::dynamic_pointer_cast<ZCActivitySpinnerDelegate>(facetsController_));
    // The platform expects this order: add the child, add its view, then tell the child that it
    // has moved.
    addChildViewController(facetsController_);
    view()->addSubview(tray);
    facetsController_->didMoveToParentViewController(this);
}

void ZHFinderController::carouselDidSelectIndex(ZCCarouselView& carousel, unsigned index) {
    // The first tap only closes the drawer; it takes a second one to select a style.
    if (facetsController_ && facetsController_->selectedDrawer()) {
        facetsController_->setSelectedDrawer(nullptr);
        return;
    }
    ZHStyleGridController::carouselDidSelectIndex(carousel, index);
}

void ZHFinderController::carouselDidScroll(ZCCarouselView&) {
    if (facetsController_ && facetsController_->selectedDrawer()) facetsController_->setSelectedDrawer(nullptr);
}

void ZHFinderController::facetsControllerStylesDidChange(ZHFacetsController&, const os::Ref<ZHFinderResult>& result) {
    addedToRecent_ = false;
    // A null result counts as an empty one: the grid is emptied and the no-results view appears.
    styles_ = result ? result->styles() : std::vector<os::Ref<ZHStyle>>{};
    if (loadFailedView_) loadFailedView_->dismiss();
    if (auto ads = zvService<ZVShellAds>()) ads->refreshAd();
    if (noResultsView_) noResultsView_->setHidden(!styles_.empty());
    reloadAnimated(true);
}

void ZHFinderController::facetsControllerStylesFailed(ZHFacetsController& tray) {
    auto content = contentView();
    if (!content) return;
    // The message's button takes the place of the spinner's retry picture.
    if (activitySpinner_) activitySpinner_->stopAnimatingWithRetry(false);
    // Created at the first failure and reused afterwards; only its message and action are set
    // again.
    if (!loadFailedView_) {
        auto b = content->bounds();
        // Centred in height: in content 600 high it runs from 220 to 380. The width leaves the
        // subnav's strip free.
        loadFailedView_ = os::make<ZCLoadFailedView>(os::Rect(0, b.size.height / 2 - 80, b.size.width - kSubnavWidth, 160));
        loadFailedView_->setAutoresizingMask(os::AutoresizingFlexibleWidth | os::AutoresizingFlexibleTopMargin |
                                             os::AutoresizingFlexibleBottomMargin);
        content->addSubview(loadFailedView_);
    }
    content->bringSubviewToFront(loadFailedView_);
    // The message view outlives this call, so its action must not keep the tray alive; if the tray
    // is gone, the button does nothing.
    os::Weak<ZHFacetsController> weak = tray.self<ZHFacetsController>();
    loadFailedView_->showMessage(kLoadFailedText, [weak] {
        auto tray = weak.lock();
        if (!tray) return;
        // Without base facets the tray asks again once they arrive as well.
        ZHBaseFacetRepository::sharedInstance()->retryDownload();
        tray->loadStyles();
    });
}

void ZHFinderController::facetsControllerWillChangeHeightDuration(ZHFacetsController& tray, double height, double duration) {
    // A tray that is hidden or not yet loaded takes up no room, so its height changes leave the
    // content where it is.
    if (!tray.isViewLoaded() || tray.view()->isHidden()) return;
    if (duration <= 0) {
        updateHeight(height);
        return;
    }
    os::Weak<ZHFinderController> weak = self<ZHFinderController>();
    os::ViewAnimation::animateWithDuration(duration, [weak, height] {
        if (auto f = weak.lock()) f->updateHeight(height);
    });
}

void ZHFinderController::updateHeight(double height) {
    if (auto content = contentView()) {
        auto f = content->frame();
        // The top is set outright, not shifted, so repeated calls do not add up. The size stays,
        // and an open tray pushes the lower part of the content down.
        content->setFrame(os::Rect(0, height, f.size.width, f.size.height));
    }
    auto subviews = view()->subviews();
    // With the style detail as the topmost subview, only the content moves and the subnav stays as
    // it is. viewIfLoaded asks without causing the view to load.
    bool detailOnTop = styleController_ && styleController_->viewIfLoaded() && !subviews.empty() &&
                       subviews.back() == styleController_->viewIfLoaded();
    if (detailOnTop || !subnavView_) return;
    // At any height but exactly the closed one, the subnav slides right by its own width, so 80
    // wide moves by 80; closing the tray brings it back.
    subnavView_->setTransform(height != ZHFacetsController::kClosedHeight
                                  ? os::AffineTransform::makeTranslation(subnavView_->bounds().size.width, 0)
                                  : os::AffineTransform::identity());
}
