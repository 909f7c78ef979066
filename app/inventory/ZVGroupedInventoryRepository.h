#pragma once
// The client of the inventory API v1: one page of dealer groups, the facet counts alone, and one
// page of one dealer's listings, each built from a query and the user's current location.
//
// Every request calls back exactly once: on the HTTP client's callback thread, or at once on the
// calling thread when the request cannot be built (a query without make, model, year or submodel
// identifier, or no user location or location settings). A failure carries no results.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/core/ZCSessionNetwork.h"
#include "app/inventory/ZVGroupedDealerList.h"
#include "app/inventory/ZVInventoryFacet.h"

class ZVInventoryQuery;

class ZVGroupedInventoryRepository : public os::Object {
public:
    static constexpr const char* kInventoryBaseURL = "/api/inventory/v1/";
    static constexpr const char* kGroupItemsSortBy =
        "guaranteedPriceExpireDate:desc,guaranteedPrice:asc,partnerMsrpSortable:desc,msrpPrice:asc";

    using GroupedCallback =
        std::function<void(bool success, os::Ref<ZVGroupedDealerList> list, std::optional<ZVFacetDictionary> facets)>;
    using FacetsCallback =
        std::function<void(bool success, std::optional<ZVFacetDictionary> facets, std::int64_t total)>;
    using DealerCallback = std::function<void(bool success, os::Ref<ZVGroupedDealerInventoryList> list)>;

    ZVGroupedInventoryRepository();

    const os::Ref<ZCSessionNetwork>& urlSession() const { return urlSession_; }

    virtual void loadGroupedInventory(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageSize,
                                      std::int64_t groupItemsSize, GroupedCallback callback);
    virtual void loadInventoryFacets(const os::Ref<ZVInventoryQuery>& query, FacetsCallback callback);
    virtual void loadDealerInventory(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageSize,
                                     std::int64_t groupItemsSize, const std::string& dealerId,
                                     DealerCallback callback);

    // Adds the query's filter pairs; true when "showDealAnchorOnly" asks for the Deal Anchor listings.
    static bool inventoryFilterParameters(os::Dictionary& parameters, const ZVInventoryQuery& query);

    std::string className() const override { return "ZVGroupedInventoryRepository"; }

private:
    // The pairs common to all requests; nullopt when the request cannot be built.
    static std::optional<os::Dictionary> commonParameters(const ZVInventoryQuery& query);
    static void pagingParameters(os::Dictionary& parameters, const ZVInventoryQuery& query, std::int64_t pageSize,
                                 std::int64_t groupItemsSize);

    const os::Ref<ZCSessionNetwork> urlSession_;
};
