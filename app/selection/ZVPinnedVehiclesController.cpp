/*
 * Shows the repository's current pinned styles at once, then fetches the whole list again at each
 * change notice. Notices may come on another thread, so the table update is moved to the main one.
 */
#include "app/selection/ZVPinnedVehiclesController.h"

#include "app/selection/ZVPinnedVehiclesRepository.h"
#include "os/base/Algorithm.h"
#include "os/runtime/DispatchQueue.h"

// The flag skips the removal when the view never loaded and no observer was added.
ZVPinnedVehiclesController::~ZVPinnedVehiclesController() {
    if (observing_) ZVPinnedVehiclesRepository::sharedInstance()->removeObserver(this, ZVPinnedVehiclesRepository::kPinnedStylesKey);
}

void ZVPinnedVehiclesController::viewDidLoad() {
    ZVStyleListController::viewDidLoad();
    auto repository = ZVPinnedVehiclesRepository::sharedInstance();
    setStyles(repository->pinnedStyles());
    reloadAnimated(false);
    // A list opened before the server's answer fills in when the styles arrive.
    os::Weak<ZVPinnedVehiclesController> weak = self<ZVPinnedVehiclesController>();
    // The weak reference lets a notice that arrives after the screen is gone do nothing.
    repository->addObserver(this, ZVPinnedVehiclesRepository::kPinnedStylesKey, [weak](const std::string&, os::Object&) {
        auto apply = [weak] {
            if (auto s = weak.lock()) s->pinnedStylesChanged();
        };
        if (os::DispatchQueue::isMainThread()) apply();
        else os::DispatchQueue::main()->async(apply);
    });
    observing_ = true;
}

void ZVPinnedVehiclesController::pinnedStylesChanged() {
    setStyles(ZVPinnedVehiclesRepository::sharedInstance()->pinnedStyles());
    if (auto t = table()) t->reloadData();
}
