#pragma once
// The application's component factory: the injection kit's factory made from the idiom's assembly
// and those the subsystems install (a later assembly's key replaces an earlier one's), with the
// process-wide default factory slot. Before start-up's gate there is no default factory.
#include "kits/injection/ComponentFactory.h"

class ZCComponentFactory : public os::kit::ComponentFactory {
public:
    explicit ZCComponentFactory(os::Ref<os::kit::Assembly> assembly);
    explicit ZCComponentFactory(std::vector<os::Ref<os::kit::Assembly>> assemblies);
    static os::Ref<ZCComponentFactory> createWithAssembly(os::Ref<os::kit::Assembly> assembly);
    static os::Ref<ZCComponentFactory> createWithAssemblies(std::vector<os::Ref<os::kit::Assembly>> assemblies);

    // Stores this factory as the default one, replacing any earlier one; under the slot's lock.
    void makeDefault();
    // The stored default factory or nullptr; under the same lock.
    static os::Ref<ZCComponentFactory> defaultFactory();
    // Tests: empties the slot.
    static void resetDefaultFactory();
};
