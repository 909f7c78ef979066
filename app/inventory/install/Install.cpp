// What the inventory search data gives the shell: the grouped dealer inventory repository's
// component.
#include "app/inventory/ZVInventoryAssembly.h"
#include "app/shell/ZVInstaller.h"

void zvInstallInventory(ZVInstaller& installer) {
    installer.addAssembly([](ZVIdiom) { return os::make<ZVInventoryAssembly>(); });
}
