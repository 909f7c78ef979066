// Subsystem 14: the pinned and recently viewed lists forget a style's saved options through the
// selected-options store. The recently viewed grid is the tablet's "Recent" scene; the
// style-detail storyboard's scenes and nibs.
#include "app/finder/model/ZHStyle.h"
#include "app/research/ZVSelectedOptionsRepository.h"
#include "app/research/detail/ZHStyleDetailScenes.h"
#include "app/research/grid/ZHRecentController.h"
#include "app/research/grid/ZHStyleGridTile.h"
#include "app/research/photos/ZHPhotoFlipper.h"
#include "app/selection/ZVPinnedVehiclesRepository.h"
#include "app/shell/ZVInstaller.h"

namespace {

class SelectedOptionsRemoval : public ZVStyleOptionsRemoval {
public:
    void removeOptionsOfStyle(const ZHStyle& style) override {
        ZVSelectedOptionsRepository::sharedInstance()->removeOptions(style);
    }
};

}  // namespace

void zvInstallResearch(ZVInstaller& installer) {
    installer.provide<ZVStyleOptionsRemoval>(std::make_shared<SelectedOptionsRemoval>());
    installer.addScenes([] {
        ZHRecentController::registerScene();
        ZHStyleGridTile::registerNib();
        zhresearch::registerStyleDetailScenes();
        ZHPhotoFlipper::registerNibs();
    });
}
