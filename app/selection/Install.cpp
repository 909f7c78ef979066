// Subsystem 7 hands the ZIP controller its ZIP dialog.
#include "app/selection/ZVZipSelectionController.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/ZVZipController.h"

void zvInstallSelection(ZVInstaller& installer) {
    installer.addScenes([] {
        auto dialog = os::make<ZVZipSelectionController>();
        dialog->setNibName(std::string(ZVZipSelectionController::kNibName));
        dialog->viewDidLoad();
        ZVZipController::sharedInstance()->setZipSelectionController(dialog);
    });
}
