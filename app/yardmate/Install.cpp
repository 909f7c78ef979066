// What Yard Mate gives the shell: the section "YardMate" of "iPhone_Flexible" with its two tabs and
// the screens its cards open, the two dealer pickers of "iPhone_AutoLayout", the geofence service
// made at start-up, the stored geofences for the location service and the debug screen, and the
// dealers handed to the link screen.
#include "app/shell/ZVInstaller.h"
#include "app/yardmate/ZVYardMateServices.h"
#include "app/yardmate/incentives/ZVIncentivesViewController.h"
#include "app/yardmate/inventory/ZVYardMateDealerInventoryViewController.h"
#include "app/yardmate/inventory/ZVYardMateNearbyInventoryViewController.h"
#include "app/yardmate/lot/ZVOnTheLotViewController.h"
#include "app/yardmate/pickers/ZVLinkToYardMateViewController.h"
#include "app/yardmate/pickers/ZVNearestDealerViewController.h"
#include "app/yardmate/root/ZVYardMateRootViewController.h"
#include "app/yardmate/saved/ZVSavedCarsViewController.h"

void zvInstallYardMate(ZVInstaller& installer) {
    installer.provide<ZVGeofenceLookup>(std::make_shared<ZVYardMateGeofenceLookup>());
    installer.provide<ZVShellGeofences>(std::make_shared<ZVYardMateShellGeofences>());
    installer.provide<ZVShellYardMate>(std::make_shared<ZVYardMateShellService>());
    installer.provide<ZVShellNearestDealerLink>(std::make_shared<ZVYardMateNearestDealerLink>());
    installer.addScenes([] {
        ZVYardMateRootViewController::registerScene();
        ZVSavedCarsViewController::registerScene();
        ZVOnTheLotViewController::registerScene();
        ZVIncentivesViewController::registerScene();
        ZVYardMateDealerInventoryViewController::registerScene();
        ZVYardMateNearbyInventoryViewController::registerScene();
        ZVNearestDealerViewController::registerScene();
        ZVLinkToYardMateViewController::registerScene();
    });
}
