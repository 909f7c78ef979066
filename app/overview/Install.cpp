// Subsystem 8 gives the phone its vehicle overview with its incentives and features screens; the
// screens it opens from other subsystems (listings for sale, cost of ownership) get a placeholder
// only where no subsystem registered their scene.
#include "app/overview/ZVFeaturesViewController.h"
#include "app/overview/ZVIncentiveViewController.h"
#include "app/overview/ZVVehicleOverviewViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/assembly/ZVSceneRegistry.h"

namespace {

struct Placeholder {
    const char* scene;
    const char* title;
};

constexpr Placeholder kPlaceholders[] = {
    {"VehicleInventoryViewController", "For Sale Nearby"},
    {"LREViewController", "Cost of Ownership"},
};

}  // namespace

void zvInstallOverview(ZVInstaller& installer) {
    installer.addScenes([] {
        ZVVehicleOverviewViewController::registerScenes();
        ZVIncentiveViewController::registerScene();
        ZVFeaturesViewController::registerScene();
        for (const auto& p : kPlaceholders)
            ZVSceneRegistry::registerPlaceholder(ZVVehicleOverviewViewController::kStoryboard, p.scene, p.title);
    });
}
