/*
 * Copies the two estimates from a reply into the style's existing price record; a missing number
 * leaves the earlier estimate in place.
 */
#include "app/pricing/ZVPriceAssembler2.h"

#include "app/pricing/ZVPrice.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/styles/ZVStyle.h"

void ZVPriceAssembler2::updateStyleEstimatedPriceJson(ZVStyle& style, const os::Value& reply) const {
    auto price = style.price();
    if (!price) return;
    if (auto v = zvjson::number(reply, "estimatedPrice")) price->setEstimatedDealAnchorPrice(v);
    if (auto v = zvjson::number(reply, "estimatedSavings")) price->setEstimatedDealAnchorSavings(v);
}
