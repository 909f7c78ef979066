// What the inventory screens give the shell: the cars-for-sale screen of "iPhone_Flexible" with
// its embedded results list and its two filter sheets, and the default answers of the
// guaranteed-price programme, and the listing detail with its standard-features screen; and the
// alert that says when a save or unsave did not reach the account.
#include "app/listings/ZVInventoryDealerOffers.h"
#include "app/listings/ZVSaveFailureAlert.h"
#include "app/listings/ZVVehicleInventoryViewController.h"
#include "app/listings/detail/ZVInventoryDetailViewController.h"
#include "app/listings/filter/ZVInventoryFilterViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "os/base/NotificationCenter.h"

void zvInstallListings(ZVInstaller& installer) {
    installer.provide<ZVInventoryDealerOffers>(std::make_shared<ZVDefaultDealerOffers>());
    installer.addScenes([] {
        ZVVehicleInventoryViewController::registerScene();
        ZVInventoryDetailViewController::registerScene();
        ZVInventoryFilterViewController::registerScenes();
        // At launch, with the application's notification centre.
        zvlistings::observeSaveFailures(*os::NotificationCenter::defaultCenter());
    });
}
