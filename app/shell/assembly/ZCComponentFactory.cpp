/*
 * Keeps one process-wide factory in a slot behind a mutex and mirrors it into the injection kit's
 * own default. Making a factory the default and resetting it both update the two places, slot
 * first.
 */
#include "app/shell/assembly/ZCComponentFactory.h"

#include <mutex>

#include "os/base/Singleton.h"

namespace {

std::mutex& slotMutex() {
    // Created on first use, which C++ makes thread-safe, so it is ready even when called during
    // static initialisation.
    static std::mutex m;
    return m;
}

os::Ref<ZCComponentFactory>& slot() {
    static os::Ref<ZCComponentFactory> factory;
    return factory;
}

void registerReset() {
    // The comma expression registers the reset and then yields true; being a static's initialiser,
    // it runs once however often a default is set.
    static const bool registered =
        (os::registerSingletonReset("ZCComponentFactory.defaultFactory", [] { ZCComponentFactory::resetDefaultFactory(); }),
         true);
    (void)registered;
}

}  // namespace

ZCComponentFactory::ZCComponentFactory(os::Ref<os::kit::Assembly> assembly)
    : os::kit::ComponentFactory(std::move(assembly)) {}

ZCComponentFactory::ZCComponentFactory(std::vector<os::Ref<os::kit::Assembly>> assemblies)
    : os::kit::ComponentFactory(std::move(assemblies)) {}

os::Ref<ZCComponentFactory> ZCComponentFactory::createWithAssembly(os::Ref<os::kit::Assembly> assembly) {
    return os::make<ZCComponentFactory>(std::move(assembly));
}

os::Ref<ZCComponentFactory> ZCComponentFactory::createWithAssemblies(std::vector<os::Ref<os::kit::Assembly>> assemblies) {
    return os::make<ZCComponentFactory>(std::move(assemblies));
}

void ZCComponentFactory::makeDefault() {
    registerReset();
    // Requires a factory already owned by a shared pointer, as the create functions provide; one
    // on the stack would throw here.
    auto self = std::static_pointer_cast<ZCComponentFactory>(shared_from_this());
    {
        // The lock covers only the slot and is released before the kit is called.
        std::lock_guard lock(slotMutex());
        slot() = self;
    }
    os::kit::ComponentFactory::setDefaultFactory(self);
}

os::Ref<ZCComponentFactory> ZCComponentFactory::defaultFactory() {
    std::lock_guard lock(slotMutex());
    return slot();
}

void ZCComponentFactory::resetDefaultFactory() {
    {
        std::lock_guard lock(slotMutex());
        slot() = nullptr;
    }
    os::kit::ComponentFactory::setDefaultFactory(nullptr);
}
