// The finder's screens: the phone result list, the destination of the search screens' result
// segues, the tablet finder with its facet tray, which the tablet root reaches through
// ZVShellFinder, the phone facet tray's scenes, the style detail's inventory page with its
// listing cards, the tablet's saved-listings section with its list, the saved-styles grid's scene,
// and the dealer balloon's nib.
#include "app/finder/ZHFinderController.h"
#include "app/finder/ZVFinderController_iPhone.h"
#include "app/finder/map/MyCalloutView.h"
#include "app/finder/phone/ZVFacetsController_iPhone.h"
#include "app/finder/inventory/ZHInventoryDetailController_old.h"
#include "app/finder/inventory/ZHInventoryPage.h"
#include "app/finder/map/ZVVehicleInventoryCard_iPad.h"
#include "app/finder/saved/ZHSavedController.h"
#include "app/finder/saved/ZHSavedInventoryController.h"
#include "app/research/ZHResearchInterface.h"
#include "app/finder/tray/ZHFacetsController.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellFinder.h"
#include "os/ui/NavigationController.h"

namespace {

// The finder screen itself, or the first screen of the navigation controller that holds it.
os::Ref<ZHFinderController> finderScreen(const os::Ref<os::ViewController>& controller) {
    if (auto finder = std::dynamic_pointer_cast<ZHFinderController>(controller)) return finder;
    if (auto nav = std::dynamic_pointer_cast<os::NavigationController>(controller); nav && !nav->viewControllers().empty())
        return std::dynamic_pointer_cast<ZHFinderController>(nav->viewControllers().front());
    return nullptr;
}

class TabletFinder : public ZVShellFinder {
public:
    bool dismissStyleDetail(const os::Ref<os::ViewController>& controller) override {
        auto finder = finderScreen(controller);
        if (!finder || !finder->styleController()) return false;
        finder->dismissStyleController(finder->styleController());
        return true;
    }
    void setFinderResult(const os::Ref<os::ViewController>& controller, const os::Ref<os::Object>& result) override {
        auto finder = finderScreen(controller);
        auto finderResult = std::dynamic_pointer_cast<ZHFinderResult>(result);
        if (!finder || !finderResult) return;
        finder->view();
        if (auto tray = finder->facetsController()) tray->setFinderResult(finderResult);
    }
};

}  // namespace

void zvInstallFinder(ZVInstaller& installer) {
    installer.addScenes([] {
        ZVFinderController_iPhone::registerScene();
        ZVFacetsController_iPhone::registerScenes(ZVFinderController_iPhone::kStoryboard);
        ZHFinderController::registerScene(zhfinder::kTabletStoryboard);
        ZHFacetsController::registerScenes(zhfinder::kTabletStoryboard);
        MyCalloutView::registerNib();
        ZHInventoryPage::registerScene(zhresearch::kStyleDetailStoryboard);
        ZHInventoryDetailController_old::registerScene(zhresearch::kStyleDetailStoryboard);
        ZVVehicleInventoryCard_iPad::registerNib();
        ZHSavedInventoryController::registerScene(zhfinder::kTabletStoryboard);
        ZHSavedController::registerScene(zhfinder::kTabletStoryboard);
    });
    installer.provide<ZVShellFinder>(std::make_shared<TabletFinder>());
}
