#include "app/leads/ZVDealAnchorConfigurationService.h"

#include <algorithm>

#include "os/base/Singleton.h"

os::Ref<ZVDealAnchorConfigurationService> ZVDealAnchorConfigurationService::sharedInstance() {
    return os::sharedSingleton<ZVDealAnchorConfigurationService>();
}

void ZVDealAnchorConfigurationService::populateDoNotCrossMakesList() {
    doNotCrossMakesList_ = {"Acura", "Audi", "Infiniti", "Lexus", "Mercedes-Benz"};
}

bool ZVDealAnchorConfigurationService::isOKToCrossOutPriceForMake(const std::optional<std::string>& make) const {
    if (!make) return true;
    return std::find(doNotCrossMakesList_.begin(), doNotCrossMakesList_.end(), *make) == doNotCrossMakesList_.end();
}
