// Subsystem 3 gives the shell its location and ZIP service and the "zipController" component.
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/ZVShellLocationProvider.h"
#include "app/vehicles/ZVVehiclesAssembly.h"

void zvInstallVehicles(ZVInstaller& installer) {
    installer.addAssembly([](ZVIdiom) -> os::Ref<os::kit::Assembly> { return os::make<ZVVehiclesAssembly>(); });
    installer.provide<ZVShellLocation>(std::make_shared<ZVShellLocationProvider>());
}
