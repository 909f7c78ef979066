/*
 * Turns parsed replies of the grouped inventory API into listing, dealer-group and facet objects.
 * The grouped reply and the single dealer page both run their items through one helper, which
 * calls assembleListing for each element; that fills a fresh listing and dealer through the shared
 * field reader and then adds the fields particular to this API. Facets take a separate path that
 * walks a fixed key list. Apart from that list, nothing is kept between calls.
 */
#include "app/inventory/ZVGroupedStyleInventoryAssembler.h"

#include "app/inventory/ZVListingFields.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/ZVJSONRead.h"

namespace {

// One listing per element, in order: an element that is not an object still yields a listing, so
// the result has as many entries as the array.
std::vector<os::Ref<ZVVehicleInventory>> listings(const os::Array& items) {
    std::vector<os::Ref<ZVVehicleInventory>> out;
    out.reserve(items.size());
    for (const os::Value& item : items) out.push_back(ZVGroupedStyleInventoryAssembler::assembleListing(item));
    return out;
}

// Works left to right and resumes after the inserted text, so a replacement is not searched again.
// `from` must not be empty: an empty text matches at every position and the loop would not end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

const std::vector<std::string>& ZVGroupedStyleInventoryAssembler::facetKeys() {
    static const std::vector<std::string> keys = {"bodyType",     "submodel",   "extColorRGB", "intColorRGB",
                                                  "transmission", "engineSize", "driveTrain",  "feature",
                                                  "trim",         "styleId"};
    return keys;
}

os::Ref<ZVVehicleInventory> ZVGroupedStyleInventoryAssembler::assembleListing(const os::Value& item) {
    using zvjson::text;
    auto listing = ZVVehicleInventory::vehicleInventory();
    auto dealer = ZVDealer::dealer();
    zvinventory::readSharedListingFields(item, listing, dealer);
    if (auto photo = text(item, "photoUrl")) {
        // For example "car_300.jpg" becomes "car_1280.jpg"; a URL without the marker is kept as it
        // is.
        replaceAll(*photo, "_300.jpg", "_1280.jpg");
        listing->enlargedUrl = std::move(photo);
    }
    listing->inventoryId = text(item, "id");
    listing->displayTrim = text(item, "displayTrim");
    listing->setStyleName(text(item, "style"));
    listing->setDealer(dealer);
    return listing;
}

os::Ref<ZVGroupedDealerList> ZVGroupedStyleInventoryAssembler::assembleGroupedDealerList(const os::Value& reply) const {
    auto list = os::make<ZVGroupedDealerList>();
    list->totalDealerCount = zvjson::integer(reply, "totalCount");
    list->totalGroupedInventoryCount = zvjson::integer(reply, "groupItemsTotalCount");
    if (const os::Array* groups = zvjson::array(reply, "vehicleInventoryGroups")) {
        // Done before the loop so that an empty array gives an empty list, while a reply without
        // the array leaves the member untouched.
        list->groupedDealerList.emplace();
        list->groupedDealerList->reserve(groups->size());
        for (const os::Value& group : *groups) {
            auto entry = os::make<ZVGroupedDealerInventoryList>();
            entry->totalInventoryCount = zvjson::integer(group, "totalCount");
            entry->dealerId = zvjson::text(group, "groupField");
            const os::Array* items = zvjson::array(group, "vehicleInventoryItems");
            // A group without items gets an empty list here, whereas assembleInventoryList leaves
            // the member as constructed.
            entry->inventoryList = items ? listings(*items) : std::vector<os::Ref<ZVVehicleInventory>>{};
            list->groupedDealerList->push_back(std::move(entry));
        }
    }
    return list;
}

os::Ref<ZVGroupedDealerInventoryList> ZVGroupedStyleInventoryAssembler::assembleInventoryList(
    const os::Value& reply) const {
    auto entry = os::make<ZVGroupedDealerInventoryList>();
    entry->totalInventoryCount = zvjson::integer(reply, "totalCount");
    if (const os::Array* items = zvjson::array(reply, "vehicleInventoryItems")) entry->inventoryList = listings(*items);
    return entry;
}

ZVFacetDictionary ZVGroupedStyleInventoryAssembler::assembleFacets(const os::Value& reply) const {
    ZVFacetDictionary facets;
    const os::Value* table = zvjson::dictionary(reply, "vehicleInventoryFacetCounts");
    if (!table) return facets;
    for (const std::string& key : facetKeys()) {
        const os::Array* values = zvjson::array(*table, key);
        if (!values) continue;
        // Creates the entry before any value is checked, so a key whose array has no usable
        // element still appears, with an empty list.
        auto& list = facets[key];
        for (const os::Value& value : *values) {
            // An element without a text name or a numeric count is skipped.
            auto name = zvjson::text(value, "name");
            auto count = zvjson::integer(value, "count");
            if (!name || !count) continue;
            auto facet = os::make<ZVInventoryFacet>(std::move(*name), *count);
            // The first of several equal names wins and counts are not added up: "Red" 3 followed
            // by "Red" 5 leaves one facet with 3.
            bool seen = false;
            for (const auto& held : list) seen = seen || *held == *facet;
            if (!seen) list.push_back(std::move(facet));
        }
    }
    return facets;
}
