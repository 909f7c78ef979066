/*
 * Registers recipes for storyboards and screens under string keys; nothing is built until the
 * factory is asked for a key. A screen recipe finds its storyboard by key at that moment, which
 * lets a subclass decide what "storyboard" means for the shared screens. A scene that cannot be
 * found raises an exception.
 */
#include "app/shell/assembly/ZVAssembly.h"

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCObjectManagerBuilder.h"
#include "app/shell/admin/ZVAdminViewController.h"
#include "app/shell/assembly/ZVSceneRegistry.h"
#include "os/storage/UserDefaults.h"
#include "os/base/Exception.h"
#include "os/ui/Storyboard.h"
#include "os/ui/ViewController.h"

void ZVAssembly::defineStoryboard(const std::string& key, const std::string& name) {
    define<os::Storyboard>(key, [name](os::kit::ComponentFactory&) {
        // Runs before the storyboard is made, so the placeholder scenes are registered by the time
        // a screen is looked up in it. The name is captured by value because this runs long after
        // the method has returned.
        ZVSceneRegistry::registerPlaceholderScenes();
        return os::make<os::Storyboard>(name);
    }).setScope(os::kit::ComponentScope::Singleton);
}

// Returns the definition so that callers can chain a scope or property injections onto it.
os::kit::ComponentDefinition& ZVAssembly::defineScreen(const std::string& key, const std::string& storyboardKey,
                                                       const std::string& identifier) {
    return define<os::ViewController>(key, [storyboardKey, identifier](os::kit::ComponentFactory& factory) {
        auto storyboard = factory.componentForKey<os::Storyboard>(storyboardKey);
        auto controller = storyboard ? storyboard->instantiateViewControllerWithIdentifier(identifier) : nullptr;
        if (!controller) {
            // Covers both a missing storyboard and an unknown scene; the message falls back to the
            // storyboard's key when there is no storyboard to name.
            os::Exception::raise(os::kInvalidArgumentException,
                                 "Storyboard (" + (storyboard ? storyboard->name() : storyboardKey) +
                                     ") doesn't contain a view controller with identifier '" + identifier + "'");
        }
        return controller;
    });
}

void ZVAssembly::defineComponents() {
    define<os::Storyboard>("storyboard", [](os::kit::ComponentFactory&) -> os::Ref<os::Storyboard> {
        os::Exception::raise(os::kInternalInconsistencyException, "You must override storyboard in a subclass");
    }).setScope(os::kit::ComponentScope::Singleton);
    defineStoryboard("flexibleStoryboard", "iPhone_Flexible");

    defineScreen("homeViewController", "storyboard", "Home");

    define<ZCObjectManagerBuilder>("objectManagerBuilder", [](os::kit::ComponentFactory&) {
        return os::make<ZCObjectManagerBuilder>(ZCNetworkConfiguration::sharedConfiguration());
    });

    defineScreen("adminViewController", "flexibleStoryboard", "Admin")
        .setScope(os::kit::ComponentScope::Singleton)
        .injectProperty("networkConfig",
                        [](os::Object& c, os::kit::ComponentFactory&) {
                            // The component arrives as a general object. If the scene yields
                            // another type of controller, the cast gives null and the injection is
                            // skipped.
                            if (auto admin = dynamic_cast<ZVAdminViewController*>(&c))
                                admin->setNetworkConfig(ZCNetworkConfiguration::sharedConfiguration());
                        })
        .injectProperty("userDefaults", [](os::Object& c, os::kit::ComponentFactory&) {
            if (auto admin = dynamic_cast<ZVAdminViewController*>(&c))
                admin->setUserDefaults(os::UserDefaults::standardUserDefaults());
        });
    // Storyboard name and identifier must match the pair that
    // ZVGeofencesDebugViewController::registerScene registers, "iPhone_Flexible" and
    // "GeofenceDebug".
    defineScreen("geofencesDebugViewController", "flexibleStoryboard", "GeofenceDebug");
}
