/*
 * Answers the pricing questions with fixed replies that keep no state, and chooses between a
 * registered service and these replies.
 */
#include "app/listings/ZVInventoryDealerOffers.h"

#include <algorithm>

#include "app/core/ZVServices.h"
#include "app/listings/ZVUnlockedAlertAnimating.h"
#include "os/ui/ViewController.h"

os::Ref<ZVInventoryDealerOffers> zvDealerOffers() {
    if (auto offers = zvService<ZVInventoryDealerOffers>()) return offers;
    // A new object at each call does no harm, because the default answers hold no state.
    return std::make_shared<ZVDefaultDealerOffers>();
}

const std::vector<std::string>& ZVDefaultDealerOffers::doNotCrossMakes() {
    // Built at the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<std::string> makes = {"Acura", "Audi", "Infiniti", "Lexus", "Mercedes-Benz"};
    return makes;
}

bool ZVDefaultDealerOffers::isOKToCrossOutPriceForMake(const std::optional<std::string>& make) const {
    const auto& makes = doNotCrossMakes();
    // No make at all counts as allowed. "Audi" gives false, while "audi" gives true because case
    // matters.
    return !make || std::find(makes.begin(), makes.end(), *make) == makes.end();
}

bool ZVDefaultDealerOffers::isDealerUnlocked(const std::string&) const { return false; }
bool ZVDefaultDealerOffers::isDealerUnlockedAlertShown(const std::string&) const { return false; }
void ZVDefaultDealerOffers::registerUnlockedDealerAlert(const std::string&) {}
os::Ref<os::ViewController> ZVDefaultDealerOffers::unlockedPricesAlert(const std::string&) { return nullptr; }
os::Ref<ZVUnlockedAlertAnimating> ZVDefaultDealerOffers::makeUnlockedAlertAnimationController() { return nullptr; }
