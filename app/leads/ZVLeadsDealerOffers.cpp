/*
 * Answers the inventory screens by forwarding each question to the shared leads object that owns
 * the state, and builds the unlocked-prices card and its animator on request. It keeps no state of
 * its own, so a change in those shared objects shows at the next call.
 */
#include "app/leads/ZVLeadsDealerOffers.h"

#include "app/leads/ZVDealAnchorConfigurationService.h"
#include "app/leads/ZVUnlockedDealersCollection_C.h"
#include "app/leads/alert/ZVUnlockedPricesAlertViewController.h"
#include "app/listings/ZVUnlockedAlertAnimating.h"
#include "os/ui/Storyboard.h"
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

// Returns null when the storyboard is missing or its scene is not the expected class, so callers
// must check before presenting.
os::Ref<os::ViewController> ZVLeadsDealerOffers::unlockedPricesAlert(const std::string& dealerName) {
    auto storyboard = os::Storyboard::named(ZVUnlockedPricesAlertViewController::kStoryboard);
    auto alert = std::dynamic_pointer_cast<ZVUnlockedPricesAlertViewController>(
        storyboard ? storyboard->instantiateViewControllerWithIdentifier(ZVUnlockedPricesAlertViewController::kSceneIdentifier)
                   : nullptr);
    // The name is set before the card is handed over, so the caller gets it ready to present.
    if (alert) alert->setDealerName(dealerName);
    return alert;
}

// Makes a new animator at each call, so no two presentations share one through this method.
os::Ref<ZVUnlockedAlertAnimating> ZVLeadsDealerOffers::makeUnlockedAlertAnimationController() {
    return os::make<ZVUnlockedAlertAnimationController>();
}
