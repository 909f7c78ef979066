/*
 * Answers the cross-out question by searching a list filled from the default dealer offers, which
 * the constructor loads and a setter can replace.
 */
#include "app/leads/ZVDealAnchorConfigurationService.h"

#include "app/listings/ZVInventoryDealerOffers.h"

#include <algorithm>

#include "os/base/Singleton.h"

os::Ref<ZVDealAnchorConfigurationService> ZVDealAnchorConfigurationService::sharedInstance() {
    return os::sharedSingleton<ZVDealAnchorConfigurationService>();
}

void ZVDealAnchorConfigurationService::populateDoNotCrossMakesList() {
    doNotCrossMakesList_ = ZVDefaultDealerOffers::doNotCrossMakes();
}

// An empty list allows every make. "lexus" is allowed too, since it differs from "Lexus".
bool ZVDealAnchorConfigurationService::isOKToCrossOutPriceForMake(const std::optional<std::string>& make) const {
    if (!make) return true;
    return std::find(doNotCrossMakesList_.begin(), doNotCrossMakesList_.end(), *make) == doNotCrossMakesList_.end();
}
