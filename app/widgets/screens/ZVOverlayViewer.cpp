#include "app/widgets/screens/ZVOverlayViewer.h"

#include "os/gfx/Image.h"
#include "os/ui/Application.h"
#include "os/device/ImageRegistry.h"
#include "os/ui/Layer.h"
#include "os/ui/ViewAnimation.h"

os::Ref<os::Window> ZVOverlayViewer::window() {
    auto app = os::Application::sharedApplication();
    if (auto key = app->keyWindow()) return key;
    auto windows = app->windows();
    return windows.empty() ? nullptr : windows.front();
}

ZVOverlayViewer::ZVOverlayViewer(os::Ref<os::View> view, os::Ref<os::Button> closeButton, int style)
    : overlayView_(std::move(view)), dismissButton_(std::move(closeButton)) {
    auto w = window();
    background_ = os::make<os::View>(w ? w->frame() : os::Rect::zero());
    if (overlayView_) {
        const auto b = background_->bounds();
        overlayView_->setCenter({b.midX(), b.midY() + 10});
        overlayView_->layer()->setCornerRadius(9);
        background_->addSubview(overlayView_);
    }
    const auto card = overlayView_ ? overlayView_->frame() : os::Rect::zero();
    if (!dismissButton_ && style != 3) {
        auto image = os::ImageRegistry::imageNamed("X-Out");
        dismissButton_ = os::make<os::Button>(os::Rect(os::Point{0, 0}, image ? image->size() : os::Size{30, 30}));
        dismissButton_->setBackgroundImageForState(image, os::ControlStateNormal);
        dismissButton_->setCenter({card.maxX(), card.minY()});
    }
    if (dismissButton_) {
        const double half = dismissButton_->frame().size.height / 2;
        if (style == 0) dismissButton_->setCenter({card.maxX(), card.minY()});
        else if (style == 1) dismissButton_->setCenter({card.minX(), card.minY()});
        else if (style == 2) dismissButton_->setCenter({card.midX(), card.maxY() + half + 10});
        // The button may outlive the viewer inside the window: it acts on the background alone.
        os::Weak<os::View> weak = background_;
        dismissButton_->addTarget(this, [weak](const auto&, const os::Event*) {
            if (auto bg = weak.lock()) fadeOut(bg);
        }, os::ControlEventTouchUpInside);
        background_->addSubview(dismissButton_);
    }
    background_->setBackgroundColor(os::Color::withWhite(0, 0.6));
}

void ZVOverlayViewer::showOverlay() {
    auto w = window();
    if (!w) return;
    background_->setAlpha(0);
    w->addSubview(background_);
    auto bg = background_;
    os::ViewAnimation::animateWithDuration(0.4, [bg] { bg->setAlpha(1); });
}

void ZVOverlayViewer::dismissOverlay() { fadeOut(background_); }

void ZVOverlayViewer::fadeOut(const os::Ref<os::View>& background) {
    auto bg = background;
    os::ViewAnimation::animateWithDuration(0.4, [bg] { bg->setAlpha(0); }, [bg](bool) { bg->removeFromSuperview(); });
}
