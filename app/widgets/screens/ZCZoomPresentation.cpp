#include "app/widgets/screens/ZCZoomPresentation.h"

#include "os/ui/View.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

os::Ref<os::ViewController> ZCZoomPresentation::windowRootController(const os::ViewController& controller) {
    auto v = controller.viewIfLoaded();
    auto window = v ? v->window() : nullptr;
    return window ? window->rootViewController() : nullptr;
}

void ZCZoomPresentation::present(const os::Ref<os::ViewController>& root, const os::Ref<os::ViewController>& controller,
                                 os::Point point, double scale, std::function<void()> grown) {
    scale_ = scale;
    origin_ = point;
    root->addChildViewController(controller);
    auto rootView = root->view();
    auto v = controller->view();
    v->setAlpha(0);
    v->setFrame(os::Rect(os::Point{0, 0}, rootView->bounds().size));
    v->setCenter(point);
    v->setTransform(os::AffineTransform::makeScale(scale, scale));
    rootView->addSubview(v);
    controller->didMoveToParentViewController(root.get());
    os::Rect b = rootView->bounds();
    os::ViewAnimation::animateWithDuration(
        kDuration,
        [v, b] {
            v->setCenter(os::Point{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
            v->setAlpha(1);
            v->setTransform(os::AffineTransform::identity());
        },
        [grown = std::move(grown)](bool) {
            if (grown) grown();
        });
}

void ZCZoomPresentation::dismiss(const os::Ref<os::ViewController>& controller, std::function<void()> gone) {
    auto v = controller->view();
    os::Point origin = origin_;
    double scale = scale_;
    os::ViewAnimation::animateWithDuration(
        kDuration,
        [v, origin, scale] {
            v->setCenter(origin);
            v->setAlpha(0);
            v->setTransform(os::AffineTransform::makeScale(scale, scale));
        },
        [controller, gone = std::move(gone)](bool) {
            detach(controller);
            if (gone) gone();
        });
}

void ZCZoomPresentation::detach(const os::Ref<os::ViewController>& controller) {
    controller->willMoveToParentViewController(nullptr);
    if (auto view = controller->viewIfLoaded()) view->removeFromSuperview();
    controller->removeFromParentViewController();
}
