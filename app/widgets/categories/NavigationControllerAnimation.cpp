/*
 * Each operation first adds the fade to the layer of the navigation controller's view, then
 * changes the stack with the controller's own animation off, so that the two don't run together.
 */
#include "app/widgets/categories/NavigationControllerAnimation.h"

#include "os/ui/Animation.h"
#include "os/ui/Layer.h"

namespace {

void addFade(os::NavigationController& navigation) {
    auto fade = os::make<os::TransitionAnimation>();
    fade->setType("fade");
    fade->setDuration(0.5);
    fade->setTimingFunction(os::TimingFunction::EaseInEaseOut);
    // Sits on the navigation view's layer, so one fade serves pushes and pops whichever controller
    // is shown.
    navigation.view()->layer()->addAnimation(fade, "transition");
}

}  // namespace

void pushViewControllerWithFade(os::NavigationController& navigation, const os::Ref<os::ViewController>& controller) {
    addFade(navigation);
    navigation.pushViewControllerAnimated(controller, false);
}

os::Ref<os::ViewController> popViewControllerWithFade(os::NavigationController& navigation) {
    addFade(navigation);
    return navigation.popViewControllerAnimated(false);
}

std::vector<os::Ref<os::ViewController>> popToRootViewControllerWithFade(os::NavigationController& navigation) {
    addFade(navigation);
    return navigation.popToRootViewControllerAnimated(false);
}
