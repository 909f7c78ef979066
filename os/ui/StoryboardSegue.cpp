/*
 * Carries out a transition from a source controller to a destination, by kind. perform first
 * checks that both still exist, then pushes, presents, shows a popover, embeds the destination as
 * a child, or runs a custom performer. The anchor view has two uses: the popover's origin and the
 * embed container.
 */
#include "os/ui/StoryboardSegue.h"

#include "os/base/Log.h"
#include "os/ui/NavigationController.h"
#include "os/ui/PopoverController.h"
#include "os/ui/View.h"
#include "os/ui/ViewController.h"

namespace os {

// The source is held weakly, so a stored segue doesn't keep it alive, while the destination is
// owned until the segue goes.
StoryboardSegue::StoryboardSegue(std::string identifier, SegueKind kind, Ref<ViewController> source,
                                 Ref<ViewController> destination)
    : identifier_(std::move(identifier)), kind_(kind), source_(source), destination_(std::move(destination)) {}

void StoryboardSegue::perform() {
    auto source = source_.lock();
    if (!source || !destination_) return;
    switch (kind_) {
    case SegueKind::Push: {
        // The source may itself be the navigation controller, so that is tried before asking for
        // its enclosing one.
        auto nav = dynamic_cast<NavigationController*>(source.get());
        if (!nav) nav = source->navigationController();
        if (!nav) {
            log(LogLevel::Warn, "Push segue '" + identifier_ + "' without a navigation controller");
            return;
        }
        nav->pushViewControllerAnimated(destination_, true);
        break;
    }
    case SegueKind::Modal:
        source->presentViewController(destination_, true);
        break;
    case SegueKind::Popover: {
        if (!popover_) popover_ = make<PopoverController>(destination_);
        auto anchor = anchorView();
        popover_->presentPopoverFromRect(anchorRect_, anchor ? anchor : source->view(), PopoverArrowDirectionUp, true);
        break;
    }
    case SegueKind::Embed: {
        auto container = anchorView();
        // Unlike the popover case, this doesn't force the source's view to load; with no container
        // nothing is embedded.
        if (!container) container = source->viewIfLoaded();
        if (!container) return;
        source->addChildViewController(destination_);
        auto v = destination_->view();
        v->setFrame(container->bounds());
        v->setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
        container->addSubview(v);
        destination_->didMoveToParentViewController(source.get());
        // A child added to a visible source must catch up on appearance calls. If the source has
        // fully appeared, begin and end both run; if it is still appearing, just begin runs here.
        if (source->isAppearedOrAppearing()) {
            destination_->beginAppearanceTransition(true, false);
            if (source->appearanceState() == AppearanceState::Appeared) destination_->endAppearanceTransition();
        }
        break;
    }
    case SegueKind::Unwind:
        break;
    case SegueKind::Custom:
        if (performer_) performer_(*this);
        break;
    }
}

}  // namespace os
