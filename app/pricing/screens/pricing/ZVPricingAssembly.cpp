/*
 * Registers a factory closure for the pricing screen; each run of the closure makes a new
 * controller.
 */
#include "app/pricing/screens/pricing/ZVPricingAssembly.h"

#include "app/pricing/screens/pricing/ZVPricingController.h"
#include "kits/injection/ComponentFactory.h"

void ZVPricingAssembly::defineComponents() {
    define<os::ViewController>("pricingController", [](os::kit::ComponentFactory&) {
        return os::make<ZVPricingController>(ZVPricingController::kNibName);
    });
}
