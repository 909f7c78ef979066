/*
 * Ties the saved-styles scene to the shared grid: the storyboard makes this controller, and the
 * grid's own builder lays out its view.
 */
#include "app/finder/saved/ZHSavedController.h"

#include "os/ui/Storyboard.h"

void ZHSavedController::registerScene(const std::string& storyboard) {
    os::Storyboard::registerScene(storyboard, kSceneIdentifier,
                                  {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZHSavedController>(); },
                                   .view = [](os::ViewController& c) {
                                       ZHStyleGridController::buildView(static_cast<ZHStyleGridController&>(c));
                                   }});
}

void ZHSavedController::awakeFromNib() { setShowStyleName(true); }

void ZHSavedController::reloadAnimated(bool) {
    // The spinner is null until the view is built, so an early reload does nothing.
    if (activitySpinner_) activitySpinner_->startAnimating();
}
