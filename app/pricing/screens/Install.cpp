// The pricing screens: the calculator scenes replace the shell's placeholders; the ownership-cost
// scene is where the overview's "CostOfOwnershipSegue" ends.
#include "app/pricing/screens/calculator/ZVBuyViewController.h"
#include "app/pricing/screens/calculator/ZVCalculatorContainerViewController.h"
#include "app/pricing/screens/calculator/ZVLeaseViewController.h"
#include "app/pricing/screens/lre/ZVLREViewController.h"
#include "app/shell/ZVInstaller.h"

void zvInstallPricingScreens(ZVInstaller& installer) {
    installer.addScenes([] {
        ZVCalculatorContainerViewController::registerScene();
        ZVBuyViewController::registerScene();
        ZVLeaseViewController::registerScene();
        ZVLREViewController::registerScene();
    });
}
