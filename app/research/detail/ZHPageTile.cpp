/*
 * Hosts one page controller's view in a carousel tile and releases it when another replaces it or
 * the tile is reused.
 */
#include "app/research/detail/ZHPageTile.h"

#include "app/research/detail/ZHStylePageController.h"

void ZHPageTile::setController(os::Ref<ZHStylePageController> controller) {
    if (controller) {
        if (controller_ && controller_ != controller) setController(nullptr);
        controller_ = std::move(controller);
        auto view = controller_->view();
        // Leaves 20 points on each side: a 768 tile gives a 728 page.
        view->setFrame(os::Rect(20, 0, bounds().size.width - 40, bounds().size.height));
        addSubview(view);
        return;
    }
    if (!controller_) return;
    controller_->willMoveToParentViewController(nullptr);
    // viewIfLoaded avoids building a view merely to remove it.
    if (auto view = controller_->viewIfLoaded()) view->removeFromSuperview();
    controller_->removeFromParentViewController();
    controller_ = nullptr;
}

void ZHPageTile::prepareForReuse() {
    ZCCarouselViewTile::prepareForReuse();
    setController(nullptr);
}
