// The pricing screens: the calculator scenes replace the shell's placeholders; the ownership-cost
// scene is where the overview's "CostOfOwnershipSegue" ends; the phone's pricing screen is the
// component "pricingController".
#include "app/pricing/screens/calculator/ZVBuyViewController.h"
#include "app/pricing/screens/calculator/ZVCalculatorContainerViewController.h"
#include "app/pricing/screens/calculator/ZVLeaseViewController.h"
#include "app/pricing/screens/lre/ZVLREViewController.h"
#include "app/pricing/screens/pricing/ZVPricingAssembly.h"
#include "app/pricing/screens/pricing/ZVPricingController.h"
#include "app/shell/ZVInstaller.h"

void zvInstallPricingScreens(ZVInstaller& installer) {
    installer.addScenes([] {
        ZVCalculatorContainerViewController::registerScene();
        ZVBuyViewController::registerScene();
        ZVLeaseViewController::registerScene();
        ZVLREViewController::registerScene();
        ZVPricingController::registerNib();
    });
    installer.addAssembly([](ZVIdiom idiom) -> os::Ref<os::kit::Assembly> {
        if (idiom != ZVIdiom::Phone) return nullptr;
        return os::make<ZVPricingAssembly>();
    });
}
