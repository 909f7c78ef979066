#pragma once
// The vehicles like a saved car near the shopper, without the car's dealer ("Vehicles Nearby").
#include "app/yardmate/inventory/ZVYardMateStockScreen.h"

class ZVYardMateNearbyInventoryViewController : public ZVYardMateStockScreen {
public:
    static constexpr const char* kSceneIdentifier = "YardMateNearbyInventory";
    static void registerScene();
    ZVYardMateNearbyInventoryViewController() : ZVYardMateStockScreen("_nearby") {}
    void updateResultCountLabel(long count) override;
    std::string className() const override { return "ZVYardMateNearbyInventoryViewController"; }

protected:
    void adjustQuery(ZVInventoryQuery& query) override;
};
