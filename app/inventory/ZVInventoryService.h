#pragma once
// What the screens ask of an inventory service whatever its API: the facets of a query.

#include <cstdint>
#include <functional>
#include <optional>

#include "app/inventory/ZVInventoryFacet.h"

class ZVInventoryQuery;

class ZVInventoryService {
public:
    // (success, the facet dictionary or nothing, the search's listing total or 0); exactly once,
    // on the HTTP client's callback thread (at once when the request cannot be built).
    using FacetsCallback =
        std::function<void(bool success, std::optional<ZVFacetDictionary> facets, std::int64_t total)>;

    virtual ~ZVInventoryService() = default;
    virtual void getFacetsForVehicle(const os::Ref<ZVInventoryQuery>& query, FacetsCallback callback) = 0;
};
