#pragma once
// The vehicles like a saved car at the car's dealer ("At This Dealer").
#include "app/yardmate/inventory/ZVYardMateStockScreen.h"

class ZVYardMateDealerInventoryViewController : public ZVYardMateStockScreen {
public:
    static constexpr const char* kSceneIdentifier = "YardMateDealerInventory";
    static void registerScene();
    ZVYardMateDealerInventoryViewController() : ZVYardMateStockScreen("_in_stock") {}
    void updateResultCountLabel(long count) override;
    std::string className() const override { return "ZVYardMateDealerInventoryViewController"; }

protected:
    void adjustQuery(ZVInventoryQuery& query) override;
};
