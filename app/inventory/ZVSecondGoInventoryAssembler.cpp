#include "app/inventory/ZVSecondGoInventoryAssembler.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "app/inventory/ZVInventoryRangeFacet.h"
#include "app/vehicles/ZVDealer.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/ZVVehicleInventoryList.h"
#include "os/text/NumberFormatter.h"

namespace {

struct Rgb {
    float red, green, blue;
};

// SecondGo's own generic colours (not the shared views' palette).
const std::map<std::string, Rgb>& secondGoColorTable() {
    static const std::map<std::string, Rgb> table = {
        {"Black", {0, 0, 0}},
        {"White", {1, 1, 1}},
        {"Silver", {0.66f, 0.66f, 0.66f}},
        {"Gray", {0.5f, 0.5f, 0.5f}},
        {"Dark Blue", {0, 0, 0.5f}},
        {"Light Blue", {173 / 255.0f, 216 / 255.0f, 230 / 255.0f}},
        {"Red", {1, 0, 0}},
        {"Dark Red", {0.5f, 0, 0}},
        {"Off White/Cream", {245 / 255.0f, 234 / 255.0f, 215 / 255.0f}},
        {"Dark Brown", {0.239f, 0.208f, 0.165f}},
        {"Light Brown", {0.525f, 0.475f, 0.439f}},
        {"Dark Green", {0.184f, 0.31f, 0.184f}},
        {"Gold", {0.812f, 0.71f, 0.231f}},
        {"Light Green", {0.196f, 0.804f, 0.196f}},
        {"Orange", {1, 0.5f, 0}},
        {"Yellow", {1, 1, 0}},
        {"Purple", {0.5f, 0, 0.5f}},
    };
    return table;
}

// Colour name to its "r,g,b" text; filled on first use of each name. Replies of several requests
// can be counted at once, so it is locked.
struct ColorCache {
    std::mutex mutex;
    std::map<std::string, std::string> texts;
};
ColorCache& secondGoColorRGBCache() {
    static ColorCache* cache = new ColorCache;
    return *cache;
}

const os::NumberFormatter& secondGoNumberFormatter() {
    static const os::NumberFormatter* formatter = [] {
        auto* f = new os::NumberFormatter;
        f->setLocale(os::Locale::posix());
        return f;
    }();
    return *formatter;
}

std::string component(float value) { return std::to_string(static_cast<int>(value * 255.0f)); }

std::int64_t clampedFloor(double value) {
    constexpr double lowest = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    constexpr double highest = 9.2233720368547748e18;  // the first double above the int64 range
    double floored = std::floor(value);
    if (std::isnan(floored)) return 0;
    if (floored <= lowest) return std::numeric_limits<std::int64_t>::min();
    if (floored >= highest) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(floored);
}

const ZVInventoryRangeFacet* rangeFacet(const ZVFacetDictionary& facets, const char* key) {
    auto it = facets.find(key);
    if (it == facets.end() || it->second.empty()) return nullptr;
    return dynamic_cast<const ZVInventoryRangeFacet*>(it->second.front().get());
}

}  // namespace

os::Ref<ZVVehicleInventoryList> ZVSecondGoInventoryAssembler::assembleSecondGoInventoryList(
    const os::Value& reply) const {
    using zvjson::text;
    auto list = ZVVehicleInventoryList::inventoryList();
    list->totalInventoryCount = zvjson::number(reply, "totalCount");
    const os::Array* items = zvjson::array(reply, "inventory");
    if (!items) return list;
    for (const os::Value& item : *items) {
        auto listing = ZVVehicleInventory::vehicleInventory();
        listing->setGuaranteedPrice(text(item, "guaranteedPrice"));
        listing->setGuaranteedPriceExpirationDate(text(item, "guaranteedPriceExpireDate"));
        listing->vin = text(item, "vin");
        listing->make = text(item, "make");
        listing->model = text(item, "model");
        listing->submodel = text(item, "submodel");
        listing->year = text(item, "year");
        listing->setMsrpPrice(text(item, "price"));
        listing->setMileage(text(item, "mileage"));
        if (const os::Array* photos = zvjson::array(item, "largePhotoUrls"); photos && !photos->empty()) {
            if (const std::string* first = photos->front().text()) listing->enlargedUrl = *first;
        }
        listing->setInventoryType(text(item, "type"));
        listing->trim = text(item, "trim");
        listing->displayTrim = listing->trim;
        listing->styleId = text(item, "styleId");
        listing->setExteriorColorParts(text(item, "extColor"));
        listing->setInteriorColorParts(text(item, "intColor"));
        listing->setStyleName(text(item, "styleName"));
        listing->setInventoryPrice(listing->msrpPrice());
        listing->stockNumber = text(item, "stockId");
        listing->inventoryId = text(item, "inventoryId");
        listing->driveTrain = text(item, "driveTrain");
        listing->transmission = text(item, "transmission");
        listing->engineSize = text(item, "engineSize");
        if (text(item, "usedAnchorInventory") == std::optional<std::string>("true")) {
            listing->isSecondGoInventory = true;
            auto price = text(item, "guaranteedPrice");
            auto expiry = text(item, "guaranteedPriceExpireDate");
            listing->setGuaranteedPrice(price == "N/A" ? std::nullopt : price);
            listing->setGuaranteedPriceExpirationDate(expiry == "N/A" ? std::nullopt : expiry);
        }
        if (auto comments = text(item, "sellersComments"); comments && *comments != "N/A")
            listing->dealerComments = comments;

        auto dealer = ZVDealer::dealer();
        if (auto distance = text(item, "dealerDistance")) dealer->setDistance(os::leadingDouble(*distance));
        if (auto id = text(item, "franchiseId")) dealer->setDealerId(ZVDealerId(*id));
        if (auto id = text(item, "locationId")) dealer->setLocationId(ZVLocationId(*id));
        dealer->setName(text(item, "dealerName"));
        dealer->setPhoneNumber(text(item, "dealerTrackablePhone"));
        dealer->setSalesRating(text(item, "dealerRating"));
        listing->setDealer(dealer);
        list->addInventory(listing);
    }
    return list;
}

void ZVSecondGoInventoryAssembler::addFacetValue(const std::string& key, const std::string& value,
                                                 ZVFacetDictionary& facets) {
    auto& list = facets[key];
    ZVInventoryFacet probe(value, 0);
    for (const auto& facet : list) {
        if (*facet == probe) {
            facet->setCount(facet->count() + 1);
            return;
        }
    }
    list.push_back(os::make<ZVInventoryFacet>(value, 1));
}

std::string ZVSecondGoInventoryAssembler::colorFacetValue(const std::string& name) {
    auto& cache = secondGoColorRGBCache();
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.texts.find(name); it != cache.texts.end()) return name + "|" + it->second;
    auto row = secondGoColorTable().find(name);
    if (row == secondGoColorTable().end()) return "N/A";
    std::string rgb = component(row->second.red) + "," + component(row->second.green) + "," + component(row->second.blue);
    cache.texts.emplace(name, rgb);
    return name + "|" + rgb;
}

void ZVSecondGoInventoryAssembler::assembleSecondGoFacets(const os::Value& reply, std::optional<std::int64_t> year,
                                                          ZVFacetDictionary& facets) const {
    const os::Array* items = zvjson::array(reply, "inventoryPartialItemDtoList");
    if (!items) return;
    float lowestPrice = 100000000.0f, highestPrice = 0;
    if (const auto* range = rangeFacet(facets, "price")) {
        lowestPrice = static_cast<float>(range->rangeLow());
        highestPrice = static_cast<float>(range->rangeHigh());
    }
    std::int64_t lowestMileage = std::numeric_limits<std::int64_t>::max(), highestMileage = 0;
    if (const auto* range = rangeFacet(facets, "mileage")) {
        lowestMileage = range->rangeLow();
        highestMileage = range->rangeHigh();
    }
    const std::string yearText = year ? std::to_string(*year) : std::string();
    const auto& formatter = secondGoNumberFormatter();
    static const std::pair<const char*, const char*> plainKeys[] = {
        {"transmission", "transmission"}, {"engineSize", "engineSize"}, {"driveTrain", "driveTrain"}, {"trim", "trim"}};
    for (const os::Value& item : *items) {
        if (year) {
            if (auto itemYear = zvjson::text(item, "year"); itemYear && *itemYear != yearText) continue;
        }
        if (auto v = zvjson::text(item, "bodyType")) addFacetValue("bodyType", *v, facets);
        if (auto v = zvjson::text(item, "extColor")) addFacetValue("extColorRGB", colorFacetValue(*v), facets);
        if (auto v = zvjson::text(item, "intColor")) addFacetValue("intColorRGB", colorFacetValue(*v), facets);
        for (const auto& [itemKey, facetKey] : plainKeys)
            if (auto v = zvjson::text(item, itemKey)) addFacetValue(facetKey, *v, facets);
        if (const os::Array* options = zvjson::array(item, "options")) {
            for (const os::Value& option : *options)
                if (const std::string* v = option.text()) addFacetValue("feature", *v, facets);
        }
        if (auto v = zvjson::text(item, "price")) {
            if (auto number = formatter.numberFromString(*v)) {
                float price = static_cast<float>(*number);
                if (price < lowestPrice) lowestPrice = price;
                if (price > highestPrice) highestPrice = price;
            }
        }
        if (auto v = zvjson::text(item, "mileage")) {
            if (auto number = formatter.numberFromString(*v)) {
                std::int64_t mileage = clampedFloor(std::trunc(*number));
                if (mileage < lowestMileage) lowestMileage = mileage;
                if (mileage > highestMileage) highestMileage = mileage;
            }
        }
    }
    if (highestPrice != 0) {
        facets["price"] = {os::make<ZVInventoryRangeFacet>("range", clampedFloor(lowestPrice), clampedFloor(highestPrice))};
    }
    if (highestMileage != 0) facets["mileage"] = {os::make<ZVInventoryRangeFacet>("range", lowestMileage, highestMileage)};
}
