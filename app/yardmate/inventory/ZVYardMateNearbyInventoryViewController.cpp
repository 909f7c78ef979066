/*
 * Supplies the two pieces the shared stock screen leaves to its subclasses: how the query made
 * from the vehicle is narrowed, and how the result count is worded.
 */
#include "app/yardmate/inventory/ZVYardMateNearbyInventoryViewController.h"

#include "app/core/ZCTextUtil.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/location/ZVLocationService.h"

void ZVYardMateNearbyInventoryViewController::registerScene() {
    registerStockScene(kSceneIdentifier, [] { return os::make<ZVYardMateNearbyInventoryViewController>(); });
}

void ZVYardMateNearbyInventoryViewController::adjustQuery(ZVInventoryQuery& query) {
    query.sortOrder = 7;
    // Without a dealer there is nothing to exclude, and the query keeps its other settings.
    if (dealer) query.excludeDealerInventoryFromQuery(*dealer);
}

void ZVYardMateNearbyInventoryViewController::updateResultCountLabel(long count) {
    if (!resultCountLabel) return;
    auto settings = ZVLocationService::sharedInstance()->locationSettings();
    // Missing location settings count as a radius of 0.
    resultCountLabel->setText(ZCTextUtil::countText(count, "vehicle", "vehicles") + " within " +
                              ZCTextUtil::countText(settings ? settings->searchRadius() : 0, "mile", "miles"));
}
