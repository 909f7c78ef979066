// Subsystem 14: the pinned and recently viewed lists forget a style's saved options through the
// selected-options store.
#include "app/finder/model/ZHStyle.h"
#include "app/research/ZVSelectedOptionsRepository.h"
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
}
