/*
 * Registers the ZIP controller under its component key; the factory hands out the shared instance,
 * so no second controller is made.
 */
#include "app/vehicles/ZVVehiclesAssembly.h"

#include "app/vehicles/location/ZVZipController.h"

void ZVVehiclesAssembly::defineComponents() {
    define<ZVZipController>(ZVZipController::kComponentKey, [](os::kit::ComponentFactory&) {
        return ZVZipController::sharedInstance();
    }).setScope(os::kit::ComponentScope::Singleton);
}
