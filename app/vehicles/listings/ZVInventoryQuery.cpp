/*
 * Fills a search for cars for sale from a vehicle or a listing and renders parts of it as text.
 * Both constructors copy the names and the parsed year, then read ZIP and radius from the shared
 * location service, so a query holds the place as it was when built. Basic filters gather in one
 * dictionary, where leaving out a dealer is a single negated entry.
 */
#include "app/vehicles/listings/ZVInventoryQuery.h"

#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "os/text/Text.h"

namespace {

// The integer value of a year text: its leading digits, 0 when there are none.
std::int64_t yearValue(const std::optional<std::string>& text) {
    // A missing text and a text without leading digits both give 0, so the result alone cannot
    // tell them apart.
    if (!text) return 0;
    std::string digits = os::text::trimmed(*text);
    std::int64_t value = 0;
    std::size_t i = 0;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) negative = digits[i++] == '-';
    // " 2019 X" gives 2019. The bound stops the loop after nine significant digits, far below the
    // limit of the 64-bit value. The cast is needed because isdigit is undefined for negative char
    // values.
    for (; i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])) && value < 100000000; ++i)
        value = value * 10 + (digits[i] - '0');
    return negative ? -value : value;
}

}  // namespace

std::string inventorySortOrderString(std::uint32_t code) {
    switch (code) {
        case 1: return "dealername|asc";
        case 2: return "price|asc";
        case 3: return "price|desc";
        case 4: return "price|asc,distance|asc";
        case 5: return "price|desc,distance|asc";
        case 6: return "model|asc,price|asc";
        default: return "distance|asc,price|asc";
    }
}

void ZVInventoryQuery::takeUserLocation() {
    // Without a location the ZIP stays as it was, and without settings the range does; no default
    // is put in here.
    auto service = ZVLocationService::sharedInstance();
    if (auto location = service->userLocation()) zipcode = location->zipCode();
    if (auto settings = service->locationSettings()) range = settings->searchRadius();
}

ZVInventoryQuery::ZVInventoryQuery(const ZVVehicle& vehicle) {
    make = vehicle.make();
    model = vehicle.model();
    submodelIdentifier = vehicle.submodel();
    // Model "M" with submodel "S" gives "M S". If either is missing, trimming removes the stray
    // space and leaves the other alone.
    submodel = os::text::trimmed(vehicle.model().value_or("") + " " + vehicle.submodel().value_or(""));
    year = yearValue(vehicle.year());
    publicationState = vehicle.publicationState();
    pageNum = 1;
    takeUserLocation();
}

ZVInventoryQuery::ZVInventoryQuery(const ZVVehicleInventory& listing) {
    make = listing.make;
    model = listing.model;
    submodel = listing.submodel;
    year = yearValue(listing.year);
    // The new test comes first; of the rest, type 1 gives state 1 and other types give 2.
    publicationState = listing.isNew() ? 0 : listing.type() == 1 ? 1 : 2;
    takeUserLocation();
    isLocationChanged = false;
}

void ZVInventoryQuery::addBasicFilterValueNegated(const Text& key, const Text& value, bool negated) {
    if (!basicFilters_) basicFilters_ = os::Dictionary{};
    if (!key || key->empty() || !value || value->empty()) return;
    basicFilters_->set(negated ? "-" + *key : *key, os::Value(*value));
}

void ZVInventoryQuery::excludeDealerInventoryFromQuery(const ZVDealer& dealer) {
    // A dealer without a location id adds nothing. With id 42 the entry is "-dealer_location_id"
    // with the value "42".
    if (!dealer.locationId()) return;
    addBasicFilterValueNegated(std::string("dealer_location_id"), dealer.locationId()->text(), true);
}

std::string ZVInventoryQuery::description() const {
    // Unset fields print as "(null)", which keeps them distinct from a real 0.
    auto field = [](const Text& v) { return v ? *v : std::string("(null)"); };
    auto number = [](const auto& v) { return v ? os::Value(*v).description() : std::string("(null)"); };
    return "<" + className() + ": self.make=" + field(make) + ", self.submodel=" + field(submodel) +
           ", self.year=" + number(year) + ", self.genericExteriorColor=" + field(genericExteriorColor) +
           ", self.genericInteriorColor=" + field(genericInteriorColor) +
           ", self.publicationState=" + field(publicationStateToString(publicationState)) +
           ", self.minPrice=" + number(minPrice) + ", self.maxPrice=" + number(maxPrice) + ", self.range=" + number(range) +
           ", self.zipcode=" + field(zipcode) + ", self.sort=" + inventorySortOrderString(sortOrder) +
           ", self.deviceTokens=" + (deviceTokens ? os::Value(*deviceTokens).description() : "(null)") + ">";
}
