/*
 * Builds the SecondGo request URLs, sends them and hands the replies to the assembler. Listings
 * take one request per call. Facet counting is a chain: each reply is added to the dictionary,
 * which is then moved into the request for the next page, until the last page hands it to the
 * callback. A page that cannot be requested or read ends the chain with a failure, and the counts
 * gathered until then are dropped.
 */
#include "app/inventory/ZVSecondGoInventoryRepository.h"

#include <cmath>

#include "app/inventory/ZVInventoryReply.h"
#include "app/inventory/ZVInventoryRequestText.h"
#include "app/inventory/ZVSecondGoInventoryAssembler.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/text/Text.h"

namespace {

std::string encoded(const std::string& text) { return ZCTextUtil::encodeURLComponent(text).value_or(""); }

// A bound in plain decimal digits (whole numbers without a fraction).
std::string decimal(double value) {
    // Below this limit a double holds each whole number exactly and the cast is in range, so
    // 12000.0 is written as "12000"; other values take the general number text.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return std::to_string(static_cast<std::int64_t>(value));
    return os::Value(value).description();
}

std::string rangeText(const std::optional<double>& low, const std::optional<double>& high) {
    return (low ? decimal(*low) : "-1") + ":" + (high ? decimal(*high) : "100000000");
}

// Codes 2 and 3 give the same text, as no direction is sent; unlisted codes fall back to "uda".
const char* sortPart(std::uint32_t code) {
    switch (code) {
        case 8: return "&sortBy=mileage";
        case 7: return "&sortBy=distance";
        case 2:
        case 3: return "&sortBy=price";
        default: return "&sortBy=uda";
    }
}

}  // namespace

ZVSecondGoInventoryRepository::ZVSecondGoInventoryRepository() : urlSession_(ZCSessionNetwork::newInstance()) {}

void ZVSecondGoInventoryRepository::appendFilters(std::string& url, const ZVInventoryQuery& query) {
    const auto& filters = query.inventoryFilters;
    // Treats a key with an empty value list like a missing key, which also lets `first` call
    // front() without a check.
    auto values = [&](const char* key) -> const std::vector<std::string>* {
        auto it = filters.find(key);
        return it == filters.end() || it->second.empty() ? nullptr : &it->second;
    };
    auto joined = [&](const char* key, const char* part) {
        const auto* v = values(key);
        if (!v) return;
        std::string text;
        // Values are joined before encoding, so the separator passes through the encoder along
        // with them.
        for (const auto& value : *v) text += (text.empty() ? "" : ":") + value;
        url += part + encoded(text);
    };
    auto first = [&](const char* key, const char* part, bool capitalise) {
        const auto* v = values(key);
        if (!v) return;
        url += part + encoded(capitalise ? os::text::capitalized(v->front()) : v->front());
    };
    joined("trim", "&trims=");
    joined("bodyType", "&bodyTypes=");
    joined("extColorRGB", "&extColors=");
    joined("intColorRGB", "&intColors=");
    // These three filters send only the first selected value; any further ones are left out of the
    // request.
    first("transmission", "&transmission=", true);
    first("engineSize", "&engineSize=", false);
    first("driveTrain", "&driveTrain=", true);
    joined("feature", "&options=");
}

std::optional<std::string> ZVSecondGoInventoryRepository::inventoriesURL(const ZVInventoryQuery& query,
                                                                          std::int64_t pageSize) {
    // These are dereferenced below, so all of them must be present; otherwise there is no URL and
    // getInventories reports failure.
    if (!query.year || !query.range || !query.zipcode || !query.make || !query.model) return std::nullopt;
    std::string url = "/api/inventory/v3/uda/getInventories/?zipcode=" + inventoryPathSegment(query.zipcode);
    url += "&range=" + std::to_string(*query.range);
    url += "&make=" + encoded(*query.make) + "&model=" + encoded(*query.model);
    url += "&pageNumber=" + std::to_string(query.pageNum) + "&pageSize=" + std::to_string(pageSize);
    url += "&years=" + std::to_string(*query.year);
    url += sortPart(query.sortOrder);
    appendFilters(url, query);
    if (query.minPrice || query.maxPrice) url += "&priceRange=" + rangeText(query.minPrice, query.maxPrice);
    if (query.minMileage || query.maxMileage) url += "&mileageRange=" + rangeText(query.minMileage, query.maxMileage);
    return url;
}

void ZVSecondGoInventoryRepository::getInventories(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageSize,
                                                   ListCallback callback) {
    auto url = query ? inventoriesURL(*query, pageSize) : std::nullopt;
    // Here the callback runs at once, on the caller's thread, before the method returns.
    if (!url) {
        if (callback) callback(false, nullptr);
        return;
    }
    urlSession_->getDataWithURLParametersCallback(
        *url, std::nullopt, [callback = std::move(callback)](std::optional<os::Data> data, std::optional<os::Error>) {
            if (!callback) return;
            auto reply = inventoryReplyObject(data);
            // Success depends only on the body holding a JSON object; the error argument is not
            // looked at.
            if (!reply) return callback(false, nullptr);
            callback(true, ZVSecondGoInventoryAssembler().assembleSecondGoInventoryList(*reply));
        });
}

void ZVSecondGoInventoryRepository::getInventoryPartialItems(const os::Ref<ZVInventoryQuery>& query,
                                                             std::int64_t pageNumber, ZVFacetDictionary facets,
                                                             FacetsCallback callback) {
    // Location and settings are read anew for each page, and the ZIP code comes from here rather
    // than from the query.
    auto service = ZVLocationService::sharedInstance();
    auto location = service->userLocation();
    auto settings = service->locationSettings();
    std::optional<std::string> zip = location ? location->zipCode() : std::nullopt;
    if (!query || !query->year || !query->make || !query->model || !settings || !zip) {
        if (callback) callback(false, std::nullopt, 0);
        return;
    }
    std::string url = "/api/inventory/v3/uda/getInventoryPartialItems/?zipcode=" + inventoryPathSegment(zip);
    url += "&range=" + std::to_string(settings->searchRadius());
    url += "&make=" + encoded(*query->make) + "&model=" + encoded(*query->model);
    url += "&pageNumber=" + std::to_string(pageNumber) + "&pageSize=" + std::to_string(kPartialItemsPageSize);
    url += "&years=" + std::to_string(*query->year);
    // The pending page keeps the repository, the counts so far and its own copy of the query
    // (the next page is built on the reply thread while the screens may change theirs).
    auto self = this->self<ZVSecondGoInventoryRepository>();
    auto pageQuery = query;
    // Copied on the first page only; later pages are handed this copy. It holds just the fields
    // this method reads, so any further query field used in the URL must be copied here as well.
    if (pageNumber == 1) {
        pageQuery = os::make<ZVInventoryQuery>();
        pageQuery->make = query->make;
        pageQuery->model = query->model;
        pageQuery->year = query->year;
    }
    urlSession_->getDataWithURLParametersCallback(
        url, std::nullopt,
        [self, query = pageQuery, pageNumber, facets = std::move(facets), callback = std::move(callback)](
            std::optional<os::Data> data, std::optional<os::Error>) mutable {
            auto reply = inventoryReplyObject(data);
            if (!reply) {
                if (callback) callback(false, std::nullopt, 0);
                return;
            }
            // Adds to the captured dictionary in place, which is why the lambda is mutable.
            ZVSecondGoInventoryAssembler().assembleSecondGoFacets(*reply, query->year, facets);
            auto settings = ZVLocationService::sharedInstance()->locationSettings();
            std::int64_t radius = settings ? settings->searchRadius() : 0;
            // The page count comes from the search radius, not from the reply. A missing or
            // negative radius counts as 0 and gives 2 * (0 + 1) = 2 pages, the minimum; an empty
            // page does not end the chain early.
            std::int64_t pages = 2 * (std::max<std::int64_t>(radius, 0) / kPartialItemsPageSize + 1);
            if (pageNumber < pages) {
                // Dictionary and callback are moved on, so nothing here may use them afterwards.
                self->getInventoryPartialItems(query, pageNumber + 1, std::move(facets), std::move(callback));
                return;
            }
            // Each counted item with a trim text adds one to exactly one trim facet, so the sum is
            // the number of such items: trims counted 3 and 2 give 5. Items without a trim are not
            // in the total.
            std::int64_t total = 0;
            if (auto it = facets.find("trim"); it != facets.end())
                for (const auto& facet : it->second) total += facet->count();
            if (callback) callback(true, std::move(facets), total);
        });
}
