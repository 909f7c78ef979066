#pragma once
// Reads the inventory API v1's replies: dealer groups, one dealer's page, and the facet counts.
// Strict JSON types: a value of another type than expected (null included) is absent. Stateless;
// runs on the caller's thread.

#include "app/inventory/ZVGroupedDealerList.h"
#include "app/inventory/ZVInventoryFacet.h"
#include "os/base/Value.h"

class ZVGroupedStyleInventoryAssembler : public os::Object {
public:
    // The facet keys read, in order.
    static const std::vector<std::string>& facetKeys();

    virtual os::Ref<ZVGroupedDealerList> assembleGroupedDealerList(const os::Value& reply) const;
    virtual os::Ref<ZVGroupedDealerInventoryList> assembleInventoryList(const os::Value& reply) const;
    virtual ZVFacetDictionary assembleFacets(const os::Value& reply) const;

    // One listing object (a non-object gives a listing and a dealer with nothing set).
    static os::Ref<ZVVehicleInventory> assembleListing(const os::Value& item);

    std::string className() const override { return "ZVGroupedStyleInventoryAssembler"; }
};
