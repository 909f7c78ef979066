#include "app/leads/ZVLeadsDealerOffers.h"

#include "app/leads/ZVDealAnchorConfigurationService.h"
#include "app/leads/ZVUnlockedDealersCollection_C.h"
#include "app/listings/ZVUnlockedAlertAnimating.h"
#include "os/ui/ViewController.h"

bool ZVLeadsDealerOffers::isOKToCrossOutPriceForMake(const std::optional<std::string>& make) const {
    return ZVDealAnchorConfigurationService::sharedInstance()->isOKToCrossOutPriceForMake(make);
}

bool ZVLeadsDealerOffers::isDealerUnlocked(const std::string& dealerId) const {
    return ZVUnlockedDealersCollection_C::sharedInstance()->isDealerUnlocked(dealerId);
}

bool ZVLeadsDealerOffers::isDealerUnlockedAlertShown(const std::string& dealerId) const {
    return ZVUnlockedDealersCollection_C::sharedInstance()->isDealerUnlockedAlertShown(dealerId);
}

void ZVLeadsDealerOffers::registerUnlockedDealerAlert(const std::string& dealerId) {
    ZVUnlockedDealersCollection_C::sharedInstance()->registerUnlockedDealerAlert(dealerId);
}

os::Ref<os::ViewController> ZVLeadsDealerOffers::unlockedPricesAlert(const std::string&) { return nullptr; }

os::Ref<ZVUnlockedAlertAnimating> ZVLeadsDealerOffers::makeUnlockedAlertAnimationController() { return nullptr; }
