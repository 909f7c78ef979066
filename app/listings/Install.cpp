// What the inventory screens give the shell: the cars-for-sale screen of "iPhone_Flexible" with
// its embedded results list. The listing detail and the filter sheets stand as placeholder
// scenes until their screens are built.
#include "app/listings/ZVVehicleInventoryViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/ZVPlaceholderViewController.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"

namespace {

void registerPlaceholder(const std::string& identifier, const std::string& title, bool inNavigationController) {
    if (os::Storyboard::hasScene(ZVVehicleInventoryViewController::kStoryboard, identifier)) return;
    os::SceneDefinition scene;
    scene.controller = [identifier, title, inNavigationController]() -> os::Ref<os::ViewController> {
        auto placeholder = os::make<ZVPlaceholderViewController>(identifier, title);
        if (!inNavigationController) return placeholder;
        return os::make<os::NavigationController>(placeholder);
    };
    os::Storyboard::registerScene(ZVVehicleInventoryViewController::kStoryboard, identifier, std::move(scene));
}

}  // namespace

void zvInstallListings(ZVInstaller& installer) {
    installer.addScenes([] {
        ZVVehicleInventoryViewController::registerScene();
        registerPlaceholder("InventoryViewController", "Listing", false);
        registerPlaceholder("NewFilterNavigationController", "Filter", true);
        registerPlaceholder("UsedFilterNavigationController", "Filter", true);
    });
}
