// Subsystem 7 gives the phone its vehicle selection, submodel, style selection and recently
// viewed scenes.
#include "app/selection/ZVRecentSearchesViewController.h"
#include "app/selection/ZVStyleSelectionViewController.h"
#include "app/selection/ZVVehicleSelectionViewController.h"
#include "app/shell/ZVInstaller.h"

void zvInstallSelection(ZVInstaller& installer) {
    installer.addScenes([] {
        ZVVehicleSelectionViewController::registerScenes();
        ZVStyleSelectionViewController::registerScene();
        ZVRecentSearchesViewController::registerScene();
    });
}
