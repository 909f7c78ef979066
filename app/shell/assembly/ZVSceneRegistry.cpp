/*
 * Makes sure the storyboard scenes exist before screens are asked for. Registration runs from the
 * most specific source to the least: the installer's scenes, the device roots, the shell's own
 * screens, and last the placeholders. From the roots on, a scene is registered after a check that
 * its storyboard and identifier are still free, so whoever comes first wins and a repeated call
 * changes nothing there.
 */
#include "app/shell/assembly/ZVSceneRegistry.h"

#include "app/shell/roots/ZHHomeController.h"
#include "app/shell/settings/ZHSettingsController.h"
#include "app/shell/admin/ZVAdminNavigationViewController.h"
#include "app/shell/admin/ZVAdminViewController.h"
#include "app/shell/admin/ZVGeofencesDebugViewController.h"
#include "app/shell/introduction/ZVIntroductionViewController.h"
#include "app/shell/help/ZVLiveAdviceViewController.h"
#include "app/shell/settings/ZVSettingsViewController.h"
#include "app/shell/roots/ZVNavigationRootViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"


const std::vector<ZVSceneRegistry::Scene>& ZVSceneRegistry::placeholderScenes() {
    static const std::string kUnasked = "a component of the phone assembly that no screen requests";
    static const std::vector<Scene> table = {
        {"iPhone_AutoLayout", "VehicleDealer", "Dealers", kUnasked + " (\"vehicleDealerController\")"},
        {"iPhone_AutoLayout", "VehicleInventory", "Inventory", kUnasked + " (\"vehicleInventoryController\")"},
        {"iPhone_AutoLayout", "InventoryDetail", "Listing", kUnasked + " (\"vehicleInventoryDetail\")"},
        {"iPhone_AutoLayout", "FilterNavigationViewController", "Filters",
         kUnasked + " (\"filterRootViewController\"); no screen defines the scene"},
    };
    return table;
}

void ZVSceneRegistry::registerPlaceholderScenes() {
    // Has to run before the placeholders: a real scene registered here makes registerPlaceholder()
    // return early, while the reverse order would leave the placeholder in its place.
    ZVInstaller::shared().registerScenes();
    // The device roots; a registration made earlier (a test's, say) is kept.
    if (!os::Storyboard::hasScene("iPhone_AutoLayout", "Home") &&
        !os::Storyboard::hasScene("iPhone_AutoLayout", "NavigationDrawerViewController"))
        ZVNavigationRootViewController::registerScenes();
    // The tablet's root is checked apart from the phone's, so an earlier registration for one
    // device does not hold back the other.
    if (!os::Storyboard::hasScene("iPad", "Home")) ZHHomeController::registerScene();
    // The shell's own screens.
    const std::pair<const char*, const char*> own[] = {
        {"iPhone_AutoLayout", "IntroductionViewController"}, {"iPhone_Flexible", "Settings"},
        {"iPhone_Flexible", "LiveAdviceViewController"},     {"iPhone_Flexible", "Admin"},
        {"iPhone_Flexible", "GeofenceDebug"},                {"iPad", "Settings"},
        {"iPad", "AdminSettingsNavigationController"},
    };
    // Runs parallel to own: the entry at an index registers the scene named at that index. Index
    // 1, for example, is "Settings" of "iPhone_Flexible" and calls ZVSettingsViewController. Add
    // or move entries in both arrays together, because the loop takes its length from own and
    // would read past a shorter registrars.
    void (*registrars[])() = {ZVIntroductionViewController::registerScene, ZVSettingsViewController::registerScene,
                              ZVLiveAdviceViewController::registerScene,   ZVAdminViewController::registerScene,
                              ZVGeofencesDebugViewController::registerScene, ZHSettingsController::registerScenes,
                              ZVAdminNavigationViewController::registerScene};
    for (std::size_t i = 0; i < std::size(own); ++i)
        if (!os::Storyboard::hasScene(own[i].first, own[i].second)) registrars[i]();
    // The reason stays in the table for the reader; it plays no part in the registration.
    for (const auto& scene : placeholderScenes()) registerPlaceholder(scene.storyboard, scene.identifier, scene.title);
}

void ZVSceneRegistry::registerPlaceholder(const std::string& storyboard, const std::string& identifier,
                                          const std::string& title, bool inNavigationController) {
    if (os::Storyboard::hasScene(storyboard, identifier)) return;
    os::SceneDefinition definition;
    // The texts are captured by value because the factory outlives this call. The return type is
    // spelled out since the two branches return references to different classes.
    definition.controller = [identifier, title, inNavigationController]() -> os::Ref<os::ViewController> {
        auto placeholder = os::make<ZVPlaceholderViewController>(identifier, title);
        if (!inNavigationController) return placeholder;
        return os::make<os::NavigationController>(placeholder);
    };
    os::Storyboard::registerScene(storyboard, identifier, std::move(definition));
}
