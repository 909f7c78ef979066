#include "app/listings/ZVInventoryDealerOffers.h"

#include <array>

#include "app/core/ZVServices.h"
#include "app/listings/ZVUnlockedAlertAnimating.h"
#include "os/ui/ViewController.h"

os::Ref<ZVInventoryDealerOffers> zvDealerOffers() {
    if (auto offers = zvService<ZVInventoryDealerOffers>()) return offers;
    return std::make_shared<ZVDefaultDealerOffers>();
}

bool ZVDefaultDealerOffers::isOKToCrossOutPriceForMake(const std::optional<std::string>& make) const {
    static const std::array<const char*, 5> excluded = {"Acura", "Audi", "Infiniti", "Lexus", "Mercedes-Benz"};
    if (!make) return true;
    for (const char* name : excluded)
        if (*make == name) return false;
    return true;
}

bool ZVDefaultDealerOffers::isDealerUnlocked(const std::string&) const { return false; }
bool ZVDefaultDealerOffers::isDealerUnlockedAlertShown(const std::string&) const { return false; }
void ZVDefaultDealerOffers::registerUnlockedDealerAlert(const std::string&) {}
os::Ref<os::ViewController> ZVDefaultDealerOffers::unlockedPricesAlert(const std::string&) { return nullptr; }
os::Ref<ZVUnlockedAlertAnimating> ZVDefaultDealerOffers::makeUnlockedAlertAnimationController() { return nullptr; }
