#include "app/listings/ZVInventoryDealerOffers.h"

#include <array>
#include <mutex>

#include "os/base/Singleton.h"
#include "app/listings/ZVUnlockedAlertAnimating.h"
#include "os/ui/ViewController.h"

namespace {

std::mutex& factoryMutex() {
    static std::mutex m;
    return m;
}
ZVInventoryDealerOffers::Factory& installedFactory() {
    static ZVInventoryDealerOffers::Factory f;
    return f;
}
os::Ref<ZVInventoryDealerOffers>& instance() {
    static os::Ref<ZVInventoryDealerOffers> shared;
    return shared;
}

}  // namespace

os::Ref<ZVInventoryDealerOffers> ZVInventoryDealerOffers::sharedInstance() {
    Factory factory;
    {
        std::lock_guard lock(factoryMutex());
        if (instance()) return instance();
        factory = installedFactory();
    }
    os::Ref<ZVInventoryDealerOffers> made = factory ? factory() : nullptr;
    if (!made) made = os::make<ZVInventoryDealerOffers>();
    std::lock_guard lock(factoryMutex());
    static bool registered = false;
    if (!registered) {
        registered = true;
        os::registerSingletonReset("ZVInventoryDealerOffers", [] {
            std::lock_guard l(factoryMutex());
            instance().reset();
        });
    }
    if (!instance()) instance() = made;
    return instance();
}

void ZVInventoryDealerOffers::setFactory(Factory factory) {
    std::lock_guard lock(factoryMutex());
    installedFactory() = std::move(factory);
    instance().reset();
}

bool ZVInventoryDealerOffers::isOKToCrossOutPriceForMake(const std::optional<std::string>& make) const {
    static const std::array<const char*, 5> excluded = {"Acura", "Audi", "Infiniti", "Lexus", "Mercedes-Benz"};
    if (!make) return true;
    for (const char* name : excluded)
        if (*make == name) return false;
    return true;
}

bool ZVInventoryDealerOffers::isDealerUnlocked(const std::string&) const { return false; }
bool ZVInventoryDealerOffers::isDealerUnlockedAlertShown(const std::string&) const { return false; }
void ZVInventoryDealerOffers::registerUnlockedDealerAlert(const std::string&) {}
os::Ref<os::ViewController> ZVInventoryDealerOffers::unlockedPricesAlert(const std::string&) { return nullptr; }
os::Ref<ZVUnlockedAlertAnimating> ZVInventoryDealerOffers::makeUnlockedAlertAnimationController() { return nullptr; }
