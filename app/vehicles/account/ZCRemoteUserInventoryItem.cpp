/*
 * Turns one element of the account API's reply into a saved item and rebuilds its listing. The
 * item's own fields are read first, then the listing is built from "otherData", and last the
 * item's fields are written over it, so both agree on id, make, model, year and dealer.
 */
#include "app/vehicles/account/ZCRemoteUserInventoryItem.h"

#include <utility>

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/listings/ZVVehicleInventoryAssembler.h"

namespace {

// Whole seconds of a millisecond count (whole-number division); 1970 when absent.
os::Date dateOf(const os::Value& reply, std::string_view key) {
    auto ms = zvjson::integer(reply, key);
    // The division is done on integers before the cast: 1999 ms gives 1.0 s, not 1.999.
    return os::Date{static_cast<double>(ms.value_or(0) / 1000)};
}

// Ids and years may arrive as text or as a number; both end up as text, so 2015 and "2015" give
// the same value.
std::optional<std::string> textOrNumber(const os::Value& reply, std::string_view key) {
    if (auto t = zvjson::text(reply, key)) return t;
    if (auto n = zvjson::integer(reply, key)) return std::to_string(*n);
    return std::nullopt;
}

}  // namespace

void ZCRemoteUserInventoryItem::updateWithData(const os::Value& r) {
    itemId = textOrNumber(r, "id");
    userId = textOrNumber(r, "userId");
    inventoryId = textOrNumber(r, "inventoryId");
    auto number = zvjson::integer(r, "version");
    // A negative number or one above 4294967295 does not fit the field and becomes 0, as does an
    // absent one.
    version = number && std::in_range<std::uint32_t>(*number) ? static_cast<std::uint32_t>(*number) : 0;
    deleted = zvjson::boolean(r, "deleted").value_or(false);
    make = zvjson::text(r, "make");
    model = zvjson::text(r, "model");
    submodel = zvjson::text(r, "subModel");
    year = textOrNumber(r, "year");
    vin = zvjson::text(r, "vin");
    franchiseId = textOrNumber(r, "franchiseId");
    dateCreated = dateOf(r, "dateCreated");
    dateModified = dateOf(r, "dateModified");

    auto assembler = ZVVehicleInventoryAssembler::sharedInstance();
    const os::Value* other = zvjson::dictionary(r, "otherData");
    inventory = assembler->inventoryWithDictionary(other);
    assembler->updateVehicleInventoryWithDealerInformation(inventory, other);
    // These assignments replace what "otherData" held even when the item's value is absent, so an
    // old copy in there cannot show through.
    inventory->inventoryId = inventoryId;
    inventory->make = make;
    inventory->model = model;
    inventory->submodel = submodel;
    inventory->year = year;
    inventory->vin = vin;
    // A dealer must exist before its id can be set. The id then comes from franchiseId alone, and
    // an absent one clears any id taken from "otherData".
    if (!inventory->dealer()) inventory->setDealer(ZVDealer::dealer());
    if (franchiseId) inventory->dealer()->setDealerId(ZVDealerId(*franchiseId));
    else inventory->dealer()->setDealerId(std::nullopt);
}
