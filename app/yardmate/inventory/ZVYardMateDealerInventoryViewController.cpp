#include "app/yardmate/inventory/ZVYardMateDealerInventoryViewController.h"

#include "app/core/ZCTextUtil.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"

void ZVYardMateDealerInventoryViewController::registerScene() {
    registerStockScene(kSceneIdentifier, [] { return os::make<ZVYardMateDealerInventoryViewController>(); });
}

void ZVYardMateDealerInventoryViewController::adjustQuery(ZVInventoryQuery& query) {
    query.sortOrder = 4;
    auto id = dealer && vehicle ? dealer->dealerIdForPublicationState(vehicle->publicationState()) : std::nullopt;
    // A dealer without an entry of its own for used cars sells them under its one id, as the
    // card's on-lot count asks: the screen lists what that count counted, never the whole area.
    if (!id && dealer) id = dealer->dealerId();
    query.dealerId = id ? std::optional<std::string>(id->text()) : std::nullopt;
}

void ZVYardMateDealerInventoryViewController::updateResultCountLabel(long count) {
    if (!resultCountLabel) return;
    std::string text = ZCTextUtil::countText(count, "vehicle", "vehicles");
    if (dealer && dealer->name()) text += " at " + *dealer->name();
    resultCountLabel->setText(text);
}
