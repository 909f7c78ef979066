#pragma once
// What the result cells and the results list ask of the guaranteed-price programme: whether a
// make's prices may be struck through, which dealers' prices the shopper unlocked and was told
// about, and the unlocked-prices alert with its animator. The leads subsystem installs its own
// answers with setFactory; until then the five excluded makes apply and no dealer is unlocked.
#include <functional>
#include <optional>
#include <string>

#include "os/base/Object.h"

namespace os {
class ViewController;
}

class ZVUnlockedAlertAnimating;

class ZVInventoryDealerOffers : public os::Object {
public:
    using Factory = std::function<os::Ref<ZVInventoryDealerOffers>()>;

    // Made on first use by the installed factory, else the default answers.
    static os::Ref<ZVInventoryDealerOffers> sharedInstance();
    // Also drops the instance made so far.
    static void setFactory(Factory factory);

    // False for "Acura", "Audi", "Infiniti", "Lexus" and "Mercedes-Benz" (exact), true otherwise.
    virtual bool isOKToCrossOutPriceForMake(const std::optional<std::string>& make) const;
    virtual bool isDealerUnlocked(const std::string& dealerId) const;
    virtual bool isDealerUnlockedAlertShown(const std::string& dealerId) const;
    virtual void registerUnlockedDealerAlert(const std::string& dealerId);
    // A new alert naming the dealer, or nullptr when none can be shown.
    virtual os::Ref<os::ViewController> unlockedPricesAlert(const std::string& dealerName);
    // A new animator of the alert (not presenting); nullptr when there is none.
    virtual os::Ref<ZVUnlockedAlertAnimating> makeUnlockedAlertAnimationController();

    std::string className() const override { return "ZVInventoryDealerOffers"; }
};
