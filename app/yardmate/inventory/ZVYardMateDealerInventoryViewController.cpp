#include "app/yardmate/inventory/ZVYardMateDealerInventoryViewController.h"

#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"

void ZVYardMateDealerInventoryViewController::registerScene() {
    registerStockScene(kSceneIdentifier, [] { return os::make<ZVYardMateDealerInventoryViewController>(); });
}

void ZVYardMateDealerInventoryViewController::adjustQuery(ZVInventoryQuery& query) {
    query.sortOrder = 4;
    auto id = dealer && vehicle ? dealer->dealerIdForPublicationState(vehicle->publicationState()) : std::nullopt;
    query.dealerId = id ? std::optional<std::string>(id->text()) : std::nullopt;
}

void ZVYardMateDealerInventoryViewController::updateResultCountLabel(long count) {
    if (!resultCountLabel) return;
    std::string text = std::to_string(count) + " vehicles";
    if (dealer && dealer->name()) text += " at " + *dealer->name();
    resultCountLabel->setText(text);
}
