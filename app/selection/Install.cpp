// Subsystem 7 gives the ZIP controller its ZIP dialog, made when first asked for.
#include "app/selection/ZVZipSelectionController.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/ZVZipController.h"

void zvInstallSelection(ZVInstaller&) {
    ZVZipController::setZipSelectionControllerMaker([]() -> std::shared_ptr<ZVZipSelectionPrompt> {
        auto dialog = os::make<ZVZipSelectionController>();
        dialog->setNibName(std::string(ZVZipSelectionController::kNibName));
        dialog->viewDidLoad();
        return dialog;
    });
}
