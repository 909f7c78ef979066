#pragma once
// The guaranteed-price programme as the inventory screens see it once leads are in: the
// cross-out rule of ZVDealAnchorConfigurationService and the unlocked dealers and shown alerts of
// ZVUnlockedDealersCollection_C, and the unlocked-prices card with its animator.
#include "app/listings/ZVInventoryDealerOffers.h"

class ZVLeadsDealerOffers : public ZVInventoryDealerOffers {
public:
    bool isOKToCrossOutPriceForMake(const std::optional<std::string>& make) const override;
    bool isDealerUnlocked(const std::string& dealerId) const override;
    bool isDealerUnlockedAlertShown(const std::string& dealerId) const override;
    void registerUnlockedDealerAlert(const std::string& dealerId) override;
    os::Ref<os::ViewController> unlockedPricesAlert(const std::string& dealerName) override;
    os::Ref<ZVUnlockedAlertAnimating> makeUnlockedAlertAnimationController() override;
};
