#pragma once
// One search for cars for sale: which vehicle, around which ZIP and within which radius, at which
// dealer, within which bounds, with which filters, in which order and at which page. Built and
// changed in place on the main thread by the searching screens; never stored.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/account/ZCUserItem.h"
#include "os/base/Value.h"

class ZVDealer;
class ZVVehicle;
class ZVVehicleInventory;
class ZVVehicleInventoryList;

// The older API's "sort" text of a sort-order code; 7, 8 and unknown codes fall back to code 0's.
std::string inventorySortOrderString(std::uint32_t code);

class ZVInventoryQuery : public ZCUserItem {
public:
    using Text = std::optional<std::string>;

    ZVInventoryQuery() = default;
    // From a vehicle: names, submodel "<model> <submodel>", year, state, page 1, the user's ZIP and
    // radius.
    explicit ZVInventoryQuery(const ZVVehicle& vehicle);
    // From a listing (the on-lot counts of a saved car): names, year, state by type, page 0.
    explicit ZVInventoryQuery(const ZVVehicleInventory& listing);

    Text make, model, submodelIdentifier, submodel, bodyType;
    std::optional<std::int64_t> year;
    Text genericExteriorColor, genericInteriorColor;
    std::int32_t publicationState = 0;
    std::optional<double> minPrice, maxPrice, minMileage, maxMileage;
    std::optional<std::int64_t> range;
    Text zipcode, dealerId, roofTopId, locId;
    std::uint32_t sortOrder = 0;
    std::optional<os::Array> deviceTokens;
    os::Ref<ZVVehicleInventoryList> inventoryList;
    std::int32_t pageNum = 0;
    bool isFaceting = false;
    bool isLocationChanged = false;
    // Facet key to the selected values, for the newer inventory API.
    std::map<std::string, std::vector<std::string>> inventoryFilters;

    // Stores a filter when key and value are both non-empty ("-key" when negated); the filter
    // dictionary exists from the first call on.
    void addBasicFilterValueNegated(const Text& key, const Text& value, bool negated);
    // The negated "dealer_location_id" filter with the dealer's location id.
    void excludeDealerInventoryFromQuery(const ZVDealer& dealer);
    os::Dictionary getBasicFilters() const { return basicFilters_.value_or(os::Dictionary{}); }
    const std::optional<os::Dictionary>& basicFilters() const { return basicFilters_; }
    const std::optional<os::Dictionary>& groupedFilters() const { return groupedFilters_; }
    const Text& priceRangeString() const { return priceRangeString_; }

    std::string description() const override;
    std::string className() const override { return "ZVInventoryQuery"; }

private:
    void takeUserLocation();

    std::optional<os::Dictionary> basicFilters_;
    std::optional<os::Dictionary> groupedFilters_;
    Text priceRangeString_;
};
