// What the inventory screens give the shell: the cars-for-sale screen of "iPhone_Flexible" with
// its embedded results list, and the default answers of the guaranteed-price programme. The listing detail and the filter sheets stand as placeholder
// scenes until their screens are built.
#include "app/listings/ZVInventoryDealerOffers.h"
#include "app/listings/ZVVehicleInventoryViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/assembly/ZVSceneRegistry.h"

void zvInstallListings(ZVInstaller& installer) {
    installer.provide<ZVInventoryDealerOffers>(std::make_shared<ZVDefaultDealerOffers>());
    installer.addScenes([] {
        ZVVehicleInventoryViewController::registerScene();
        const std::string storyboard = ZVVehicleInventoryViewController::kStoryboard;
        ZVSceneRegistry::registerPlaceholder(storyboard, "InventoryViewController", "Listing");
        ZVSceneRegistry::registerPlaceholder(storyboard, "NewFilterNavigationController", "Filter", true);
        ZVSceneRegistry::registerPlaceholder(storyboard, "UsedFilterNavigationController", "Filter", true);
    });
}
