#pragma once
// Reads the SecondGo inventory API: listing pages into listing lists, and pages of partial items
// counted into a facet dictionary (value facets, plus one range facet each for price and
// mileage). Every reply value is read as a JSON string (options as an array of strings); another
// type is absent. Price and mileage texts read in the POSIX locale.

#include <optional>
#include <string>

#include "app/inventory/ZVInventoryFacet.h"
#include "os/base/Value.h"

class ZVVehicleInventoryList;

class ZVSecondGoInventoryAssembler : public os::Object {
public:
    virtual os::Ref<ZVVehicleInventoryList> assembleSecondGoInventoryList(const os::Value& reply) const;
    // Counts one page into `facets`; items whose "year" text differs from `year` are skipped.
    virtual void assembleSecondGoFacets(const os::Value& reply, std::optional<std::int64_t> year,
                                        ZVFacetDictionary& facets) const;

    static void addFacetValue(const std::string& key, const std::string& value, ZVFacetDictionary& facets);
    // "<name>|<r>,<g>,<b>" for one of the 17 generic colour names, "N/A" for any other name.
    static std::string colorFacetValue(const std::string& name);

    std::string className() const override { return "ZVSecondGoInventoryAssembler"; }
};
