// Subsystem 7 gives the ZIP controller its ZIP dialog, made when first asked for, and the phone
// its vehicle selection, submodel, style selection and recently viewed scenes.
#include "app/selection/ZVRecentSearchesViewController.h"
#include "app/selection/ZVStyleSelectionViewController.h"
#include "app/selection/ZVVehicleSelectionViewController.h"
#include "app/selection/ZVZipSelectionController.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/ZVZipController.h"

void zvInstallSelection(ZVInstaller& installer) {
    ZVZipController::setZipSelectionControllerMaker([]() -> std::shared_ptr<ZVZipSelectionPrompt> {
        auto dialog = os::make<ZVZipSelectionController>();
        dialog->setNibName(std::string(ZVZipSelectionController::kNibName));
        dialog->viewDidLoad();
        return dialog;
    });
    installer.addScenes([] {
        ZVVehicleSelectionViewController::registerScenes();
        ZVStyleSelectionViewController::registerScene();
        ZVRecentSearchesViewController::registerScene();
    });
}
