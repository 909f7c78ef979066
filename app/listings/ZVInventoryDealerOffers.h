#pragma once
// What the result cells and the results list ask of the guaranteed-price programme: whether a
// make's prices may be struck through, which dealers' prices the shopper unlocked and was told
// about, and the unlocked-prices alert with its animator. A service of the registry: the
// inventory screens provide ZVDefaultDealerOffers (the five excluded makes, no dealer unlocked);
// the leads subsystem replaces it with its own answers.
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"

namespace os {
class ViewController;
}

class ZVUnlockedAlertAnimating;

class ZVInventoryDealerOffers {
public:
    static constexpr const char* kName = "ZVInventoryDealerOffers";
    virtual ~ZVInventoryDealerOffers() = default;

    virtual bool isOKToCrossOutPriceForMake(const std::optional<std::string>& make) const = 0;
    virtual bool isDealerUnlocked(const std::string& dealerId) const = 0;
    virtual bool isDealerUnlockedAlertShown(const std::string& dealerId) const = 0;
    virtual void registerUnlockedDealerAlert(const std::string& dealerId) = 0;
    // A new alert naming the dealer, or nullptr when none can be shown.
    virtual os::Ref<os::ViewController> unlockedPricesAlert(const std::string& dealerName) = 0;
    // A new animator of the alert (not presenting); nullptr when there is none.
    virtual os::Ref<ZVUnlockedAlertAnimating> makeUnlockedAlertAnimationController() = 0;
};

// The answers until the leads subsystem provides its own.
class ZVDefaultDealerOffers : public ZVInventoryDealerOffers {
public:
    // The makes whose prices are never struck through: "Acura", "Audi", "Infiniti", "Lexus",
    // "Mercedes-Benz" (the leads subsystem's configuration starts from the same list).
    static const std::vector<std::string>& doNotCrossMakes();
    // False for a make on that list (exact), true otherwise.
    bool isOKToCrossOutPriceForMake(const std::optional<std::string>& make) const override;
    bool isDealerUnlocked(const std::string& dealerId) const override;
    bool isDealerUnlockedAlertShown(const std::string& dealerId) const override;
    void registerUnlockedDealerAlert(const std::string& dealerId) override;
    os::Ref<os::ViewController> unlockedPricesAlert(const std::string& dealerName) override;
    os::Ref<ZVUnlockedAlertAnimating> makeUnlockedAlertAnimationController() override;
};

// The provided answers, else the default ones.
os::Ref<ZVInventoryDealerOffers> zvDealerOffers();
