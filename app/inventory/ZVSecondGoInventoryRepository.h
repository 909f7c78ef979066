#pragma once
// The client of the SecondGo inventory API: one page of used, certified or new-and-used listings,
// and the facets, counted on the device from up to 2 x (radius / 500 + 1) pages of 500 partial
// items fetched one after another.
//
// Every request calls back exactly once, on the HTTP client's callback thread; a request that
// cannot be built (no year, range, ZIP code, make or model in the query, or for the facets no
// user location or settings) calls back false at once on the calling thread and sends nothing.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/core/ZCSessionNetwork.h"
#include "app/inventory/ZVInventoryFacet.h"

class ZVInventoryQuery;
class ZVVehicleInventoryList;

class ZVSecondGoInventoryRepository : public os::Object {
public:
    static constexpr std::int64_t kPartialItemsPageSize = 500;

    using ListCallback = std::function<void(bool success, os::Ref<ZVVehicleInventoryList> list)>;
    using FacetsCallback =
        std::function<void(bool success, std::optional<ZVFacetDictionary> facets, std::int64_t totalCount)>;

    ZVSecondGoInventoryRepository();

    const os::Ref<ZCSessionNetwork>& urlSession() const { return urlSession_; }

    virtual void getInventories(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageSize, ListCallback callback);
    virtual void getInventoryPartialItems(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageNumber,
                                          ZVFacetDictionary facets, FacetsCallback callback);

    // The listing request's text, or nullopt when the query lacks what it needs.
    static std::optional<std::string> inventoriesURL(const ZVInventoryQuery& query, std::int64_t pageSize);
    static void appendFilters(std::string& url, const ZVInventoryQuery& query);

    std::string className() const override { return "ZVSecondGoInventoryRepository"; }

private:
    const os::Ref<ZCSessionNetwork> urlSession_;
};
