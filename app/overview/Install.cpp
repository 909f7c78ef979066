// Subsystem 8 gives the phone its vehicle overview, and placeholders for the research screens it
// links to that later subsystems install.
#include "app/overview/ZVVehicleOverviewViewController.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/ZVPlaceholderViewController.h"
#include "os/ui/Storyboard.h"

namespace {

struct Placeholder {
    const char* scene;
    const char* title;
};

constexpr Placeholder kPlaceholders[] = {
    {"VehicleInventoryViewController", "For Sale Nearby"}, {"EditorialReviewController", "Zemvale Review"},
    {"PhotosAndVideosViewController", "Photos & Videos"},  {"ConsumerReviewsViewController", "Consumer Reviews"},
    {"FeaturesViewController", "Features & Specs"},        {"DealerDetailViewController", "Dealer"},
    {"SafetyRatingViewController", "Safety Ratings"},      {"LREViewController", "Cost of Ownership"},
    {"IncentiveViewController", "Incentives & Rebates"},
};

}  // namespace

void zvInstallOverview(ZVInstaller& installer) {
    installer.addScenes([] {
        ZVVehicleOverviewViewController::registerScenes();
        for (const auto& p : kPlaceholders) {
            if (os::Storyboard::hasScene(ZVVehicleOverviewViewController::kStoryboard, p.scene)) continue;
            std::string scene = p.scene, title = p.title;
            os::SceneDefinition definition;
            definition.controller = [scene, title]() -> os::Ref<os::ViewController> {
                return os::make<ZVPlaceholderViewController>(scene, title);
            };
            os::Storyboard::registerScene(ZVVehicleOverviewViewController::kStoryboard, p.scene, std::move(definition));
        }
    });
}
