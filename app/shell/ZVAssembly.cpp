/*
 * Defines the components the idiom assemblies share and keeps a process-wide list of components
 * contributed from elsewhere. Screens look up their storyboard by key only when they are built, so
 * "homeViewController" comes from whichever "storyboard" definition is then in force.
 * defineExternalComponents copies the contributed list into one assembly, so a component
 * registered after that call does not reach that assembly.
 */
#include "app/shell/ZVAssembly.h"

#include <mutex>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCObjectManagerBuilder.h"
#include "app/shell/ZVSceneRegistry.h"
#include "os/base/Exception.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewController.h"

namespace {

// Function-local statics are built on first use, so registration also works from another file's
// static initialiser.
std::mutex& externalMutex() {
    static std::mutex m;
    return m;
}

std::vector<ZVAssembly::ExternalComponent>& externals() {
    static std::vector<ZVAssembly::ExternalComponent> list;
    return list;
}

}  // namespace

void ZVAssembly::registerExternalComponent(ExternalComponent component) {
    std::lock_guard lock(externalMutex());
    // A repeated key overwrites its entry in place, which keeps at most one entry per key.
    for (auto& existing : externals()) {
        if (existing.key == component.key) {
            existing = std::move(component);
            return;
        }
    }
    externals().push_back(std::move(component));
}

void ZVAssembly::removeExternalComponents() {
    std::lock_guard lock(externalMutex());
    externals().clear();
}

void ZVAssembly::defineStoryboard(const std::string& key, const std::string& name) {
    define<os::Storyboard>(key, [name](os::kit::ComponentFactory&) {
        // Runs when the storyboard is built, not when it is defined, so the placeholder scenes are
        // registered before the storyboard is made.
        ZVSceneRegistry::registerPlaceholderScenes();
        return os::make<os::Storyboard>(name);
    }).setScope(os::kit::ComponentScope::Singleton);
}

os::kit::ComponentDefinition& ZVAssembly::defineScreen(const std::string& key, const std::string& storyboardKey,
                                                       const std::string& identifier) {
    return define<os::ViewController>(key, [storyboardKey, identifier](os::kit::ComponentFactory& factory) {
        auto storyboard = factory.componentForKey<os::Storyboard>(storyboardKey);
        // A null storyboard and an unknown identifier both end in the exception below; without a
        // storyboard the message shows its key instead of its name.
        auto controller = storyboard ? storyboard->instantiateViewControllerWithIdentifier(identifier) : nullptr;
        if (!controller) {
            os::Exception::raise(os::kInvalidArgumentException,
                                 "Storyboard (" + (storyboard ? storyboard->name() : storyboardKey) +
                                     ") doesn't contain a view controller with identifier '" + identifier + "'");
        }
        return controller;
    });
}

void ZVAssembly::defineComponents() {
    define<os::Storyboard>("storyboard", [](os::kit::ComponentFactory&) -> os::Ref<os::Storyboard> {
        // Raised only when the component is built, so defining the base assembly alone does not
        // fail.
        os::Exception::raise(os::kInternalInconsistencyException, "You must override storyboard in a subclass");
    }).setScope(os::kit::ComponentScope::Singleton);
    defineStoryboard("flexibleStoryboard", "iPhone_Flexible");

    defineScreen("homeViewController", "storyboard", "Home");

    define<ZCObjectManagerBuilder>("objectManagerBuilder", [](os::kit::ComponentFactory&) {
        return os::make<ZCObjectManagerBuilder>(ZCNetworkConfiguration::sharedConfiguration());
    });

    defineScreen("adminViewController", "flexibleStoryboard", "Admin").setScope(os::kit::ComponentScope::Singleton);
    defineScreen("geofencesDebugViewController", "flexibleStoryboard", "GeofenceDebug");
}

void ZVAssembly::defineExternalComponents() {
    std::vector<ExternalComponent> list;
    {
        // Defining from a copy keeps the lock short and leaves the shared builders intact for the
        // next assembly.
        std::lock_guard lock(externalMutex());
        list = externals();
    }
    for (auto& component : list) define(component.key, component.type, component.builder).setScope(component.scope);
}
