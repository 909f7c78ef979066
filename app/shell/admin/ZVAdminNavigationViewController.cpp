/*
 * Fills the navigation stack with the admin screen obtained from the component factory and gives
 * it a Close button. Closing does not dismiss anything itself: it asks the enclosing home
 * controller to switch to the settings section.
 */
#include "app/shell/admin/ZVAdminNavigationViewController.h"

#include "app/shell/ScreenSupport.h"
#include "app/shell/roots/ZHHomeController.h"
#include "app/shell/settings/ZHSettingsController.h"
#include "app/shell/admin/ZVAdminViewController.h"
#include "kits/injection/ComponentFactory.h"
#include "os/ui/BarButtonItem.h"
#include "os/ui/NavigationItem.h"
#include "os/ui/Storyboard.h"

void ZVAdminNavigationViewController::viewDidLoad() {
    os::NavigationController::viewDidLoad();
    auto factory = os::kit::ComponentFactory::defaultFactory();
    // A missing factory and a component of another type both end as null here; the stack is then
    // left unset and an error is logged.
    auto admin = factory ? os::cast<ZVAdminViewController>(factory->componentForKey<os::ViewController>("adminViewController"))
                         : nullptr;
    if (!admin) {
        zvshell::logError("ZVAdminNavigationViewController: no admin screen");
        return;
    }
    // The button belongs to a screen this controller holds, so a strong capture would form a
    // reference cycle.
    os::Weak<ZVAdminNavigationViewController> weak = self<ZVAdminNavigationViewController>();
    admin->navigationItem()->setRightBarButtonItem(
        os::make<os::BarButtonItem>("Close", os::BarButtonItemStyle::Done, [weak](os::BarButtonItem&) {
            if (auto self = weak.lock()) self->dismissAdminViewController();
        }));
    setViewControllers({admin}, false);
}

void ZVAdminNavigationViewController::dismissAdminViewController() {
    // Does nothing unless the direct parent is a ZHHomeController.
    if (auto home = os::cast<ZHHomeController>(parent())) home->setNavIndexForce(ZHSettingsController::kSettingsIndex, true);
}

void ZVAdminNavigationViewController::registerScene() {
    // Registers a maker and not an instance, so no controller is built at this point.
    os::Storyboard::registerScene(
        "iPad", "AdminSettingsNavigationController",
        {.controller = []() -> os::Ref<os::ViewController> { return os::make<ZVAdminNavigationViewController>(); },
         .view = {},
         .segues = {},
         .objects = {}});
}
