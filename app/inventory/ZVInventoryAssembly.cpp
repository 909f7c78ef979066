/*
 * Registers the grouped dealer inventory repository with the component factory, as a singleton
 * under the repository's own key.
 */
#include "app/inventory/ZVInventoryAssembly.h"

#include "app/core/ZCObjectManagerBuilder.h"
#include "app/inventory/ZVGroupedDealerInventoryRepository.h"
#include "kits/injection/ComponentFactory.h"

void ZVInventoryAssembly::defineComponents() {
    define<ZVGroupedDealerInventoryRepository>(
        ZVGroupedDealerInventoryRepository::kComponentKey, [](os::kit::ComponentFactory& factory) {
            // The builder is looked up by its text key, so renaming that component must be matched
            // here.
            return os::make<ZVGroupedDealerInventoryRepository>(
                factory.componentForKey<ZCObjectManagerBuilder>("objectManagerBuilder"));
        })
        .setScope(os::kit::ComponentScope::Singleton);
}
