// Subsystem 8 gives the phone its vehicle overview with its incentives and features screens; the
// screens it links to (listings, cost of ownership) are installed by their own subsystems.
#include "app/overview/ZVFeaturesViewController.h"
#include "app/overview/ZVIncentiveViewController.h"
#include "app/overview/ZVVehicleOverviewViewController.h"
#include "app/shell/ZVInstaller.h"

void zvInstallOverview(ZVInstaller& installer) {
    installer.addScenes([] {
        ZVVehicleOverviewViewController::registerScenes();
        ZVIncentiveViewController::registerScene();
        ZVFeaturesViewController::registerScene();
    });
}
