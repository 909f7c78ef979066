// The pricing screens: the calculator scenes replace the shell's placeholders.
#include "app/pricing/screens/calculator/ZVBuyViewController.h"
#include "app/pricing/screens/calculator/ZVCalculatorContainerViewController.h"
#include "app/pricing/screens/calculator/ZVLeaseViewController.h"
#include "app/shell/ZVInstaller.h"

void zvInstallPricingScreens(ZVInstaller& installer) {
    installer.addScenes([] {
        ZVCalculatorContainerViewController::registerScene();
        ZVBuyViewController::registerScene();
        ZVLeaseViewController::registerScene();
    });
}
