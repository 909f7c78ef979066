#include "os/ui/PopoverController.h"

#include <algorithm>

#include "os/base/Singleton.h"
#include "os/ui/Application.h"
#include "os/ui/View.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace os {

namespace {

std::vector<Ref<PopoverController>>& popovers() {
    static auto* p = [] {
        registerSingletonReset("os.ui.popovers", [] {
            auto& list = popovers();
            auto copy = list;
            list.clear();
            for (auto& c : copy) c->dismissPopoverAnimated(false);
        });
        return new std::vector<Ref<PopoverController>>;
    }();
    return *p;
}

constexpr double kArrowHeight = 13;

}  // namespace

PopoverController::PopoverController(Ref<ViewController> content) : content_(std::move(content)) {
    if (content_ && content_->preferredContentSize().width > 0) size_ = content_->preferredContentSize();
}

PopoverController::~PopoverController() = default;

void PopoverController::presentPopoverFromRect(const Rect& rect, const Ref<View>& inView, unsigned arrows, bool animated) {
    if (!content_) return;
    if (visible_) dismissPopoverAnimated(false);
    fromRect_ = rect;
    arrows_ = arrows;
    Ref<View> host = inView ? Ref<View>(inView->window()) : nullptr;
    if (!host) host = Application::sharedApplication()->keyWindow();
    Rect anchor = (inView && host) ? inView->convertRectToView(rect, host) : rect;
    double x = anchor.midX() - size_.width / 2;
    if (host) x = std::clamp(x, 0.0, std::max(0.0, host->bounds().width() - size_.width));
    Rect box(x, anchor.maxY() + kArrowHeight, size_.width, size_.height);
    container_ = make<View>(box);
    container_->setBackgroundColor(Color::white());
    container_->setAccessibilityIdentifier("Popover");
    auto v = content_->view();
    v->setFrame(container_->bounds());
    container_->addSubview(v);
    if (host) host->addSubview(container_);
    visible_ = true;
    popovers().push_back(std::static_pointer_cast<PopoverController>(shared_from_this()));
    content_->beginAppearanceTransition(true, animated);
    content_->endAppearanceTransition();
}

void PopoverController::presentPopoverFromBarButtonItem(const Ref<BarButtonItem>&, unsigned arrows, bool animated) {
    presentPopoverFromRect(Rect(0, 20, 44, 44), nullptr, arrows, animated);
}

void PopoverController::dismissPopoverAnimated(bool animated) {
    if (!visible_) return;
    auto keep = std::static_pointer_cast<PopoverController>(shared_from_this());
    visible_ = false;
    content_->beginAppearanceTransition(false, animated);
    if (container_) container_->removeFromSuperview();
    if (auto v = content_->viewIfLoaded()) v->removeFromSuperview();
    content_->endAppearanceTransition();
    std::erase_if(popovers(), [&](const Ref<PopoverController>& p) { return p.get() == this; });
}

bool PopoverController::userDismiss() {
    if (!visible_) return false;
    auto keep = std::static_pointer_cast<PopoverController>(shared_from_this());
    if (auto d = delegate(); d && !d->popoverControllerShouldDismissPopover(*this)) return false;
    dismissPopoverAnimated(true);
    if (auto d = delegate()) d->popoverControllerDidDismissPopover(*this);
    return true;
}

std::vector<Ref<PopoverController>> PopoverController::visiblePopovers() { return popovers(); }

}  // namespace os
