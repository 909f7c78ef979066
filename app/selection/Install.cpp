// Subsystem 7 gives the ZIP controller its ZIP dialog, made when first asked for, and the phone its
// vehicle selection, submodel, style selection, recently viewed and advanced search scenes (the
// drawer's sections), with the brand, model, model-year and facet lists and the finder's search
// screen. The pinned list learns from the recently viewed items whether a style is still recent.
#include "app/selection/ZVPinnedVehiclesRepository.h"
#include "app/selection/ZVRecentRepository.h"
#include "app/selection/ZVRecentSearchesViewController.h"
#include "app/selection/ZVStyleSelectionViewController.h"
#include "app/selection/ZVVehicleSelectionViewController.h"
#include "app/selection/ZVAdvancedSearchViewController.h"
#include "app/selection/ZVFinderSearchController.h"
#include "app/selection/ZVSearchFacetController.h"
#include "app/selection/ZVSearchMakeController.h"
#include "app/selection/ZVSearchModelController.h"
#include "app/selection/ZVSearchModelYearController.h"
#include "app/selection/ZVZipSelectionController.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/location/ZVZipSelectionPrompt.h"

namespace {

class ZipDialogMaker : public ZVZipSelectionPromptMaker {
public:
    std::shared_ptr<ZVZipSelectionPrompt> makeZipSelectionPrompt() override {
        auto dialog = os::make<ZVZipSelectionController>();
        dialog->setNibName(std::string(ZVZipSelectionController::kNibName));
        dialog->viewDidLoad();
        return dialog;
    }
};

class RecentRepositoryQuery : public ZVRecentStyleQuery {
public:
    bool isStyleRecentlyViewed(const ZHStyle& style) override { return ZVRecentRepository::sharedInstance()->isRecent(style); }
};

}  // namespace

void zvInstallSelection(ZVInstaller& installer) {
    installer.provide<ZVZipSelectionPromptMaker>(std::make_shared<ZipDialogMaker>());
    installer.provide<ZVRecentStyleQuery>(std::make_shared<RecentRepositoryQuery>());
    installer.addScenes([] {
        ZVVehicleSelectionViewController::registerScenes();
        ZVStyleSelectionViewController::registerScene();
        ZVRecentSearchesViewController::registerScene();
        ZVAdvancedSearchViewController::registerScene();
        ZVSearchMakeController::registerScene();
        ZVSearchFacetController::registerScene();
        ZVSearchModelController::registerScene();
        ZVSearchModelYearController::registerScene();
        ZVFinderSearchController::registerScene();
    });
}
