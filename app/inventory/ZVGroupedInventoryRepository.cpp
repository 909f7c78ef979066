/*
 * Turns a query into a GET request and its JSON reply into dealer groups, facets or one dealer's
 * listings. Each load first builds the common parameters, which also decides whether a request is
 * possible, then adds its own pairs and picks a path from the query's filters or publication
 * state. The reply goes through the assembler and then to the callback. The query's page number is
 * read here but not advanced; that is left to the caller.
 */
#include "app/inventory/ZVGroupedInventoryRepository.h"

#include "app/inventory/ZVGroupedStyleInventoryAssembler.h"
#include "app/inventory/ZVInventoryReply.h"
#include "app/inventory/ZVInventoryRequestText.h"
#include "app/vehicles/listings/ZVInventoryQuery.h"
#include "app/vehicles/location/ZVLocationService.h"

namespace {

// States 1 and 2 override the caller's segment; any other value keeps it.
std::string segmentForState(std::int32_t state, std::string otherwise) {
    if (state == 1) return "usedcpo";
    if (state == 2) return "cpo";
    return otherwise;
}

// Called after commonParameters has succeeded, so make and model are known to be set. The middle
// part brings its own slashes, as in "/dealers/newda/list/".
std::string path(const ZVInventoryQuery& query, const std::string& middle) {
    return std::string(ZVGroupedInventoryRepository::kInventoryBaseURL) + inventoryPathSegment(query.make) + "/" +
           inventoryPathSegment(query.model) + middle;
}

}  // namespace

ZVGroupedInventoryRepository::ZVGroupedInventoryRepository() : urlSession_(ZCSessionNetwork::newInstance()) {}

std::optional<os::Dictionary> ZVGroupedInventoryRepository::commonParameters(const ZVInventoryQuery& query) {
    if (!query.make || !query.model || !query.year || !query.submodelIdentifier) return std::nullopt;
    auto service = ZVLocationService::sharedInstance();
    auto location = service->userLocation();
    auto settings = service->locationSettings();
    if (!location || !settings) return std::nullopt;
    os::Dictionary parameters;
    // The zip is optional: a location without one still gives a request, just without this pair.
    if (auto zip = location->zipCode()) parameters.set("zip", *zip);
    parameters.set("range", std::to_string(settings->searchRadius()));
    parameters.set("view", "mobile");
    parameters.set("submodel", *query.submodelIdentifier);
    parameters.set("years", std::to_string(*query.year));
    return parameters;
}

// The page number comes from the query but both sizes come from the caller, so the grouped phase
// can ask for 25 dealers with 1 listing each while a dealer request uses other sizes.
void ZVGroupedInventoryRepository::pagingParameters(os::Dictionary& parameters, const ZVInventoryQuery& query,
                                                    std::int64_t pageSize, std::int64_t groupItemsSize) {
    parameters.set("pageNum", std::to_string(query.pageNum));
    parameters.set("pageSize", std::to_string(pageSize));
    parameters.set("groupItemsSize", std::to_string(groupItemsSize));
    parameters.set("sortBy", "distance:asc");
    parameters.set("groupItemsSortBy", kGroupItemsSortBy);
}

bool ZVGroupedInventoryRepository::inventoryFilterParameters(os::Dictionary& parameters,
                                                             const ZVInventoryQuery& query) {
    // Pairs of filter key and request key; "extColorRGB", for example, is sent as "extColor". For
    // these filters the first value is sent and further ones are ignored.
    static const std::vector<std::pair<const char*, const char*>> firstValueKeys = {
        {"extColorRGB", "extColor"}, {"intColorRGB", "intFabricColor"}, {"transmission", "transmission"},
        {"engineSize", "engineSize"}, {"driveTrain", "driveTrain"},     {"styleId", "styleId"}};
    const auto& filters = query.inventoryFilters;
    // A missing filter and one with no values both give null, so the front() calls below have an
    // element to read.
    auto values = [&](const char* key) -> const std::vector<std::string>* {
        auto it = filters.find(key);
        return it == filters.end() || it->second.empty() ? nullptr : &it->second;
    };
    if (const auto* trims = values("trim")) {
        std::string joined;
        // Trims travel as one string: "EX" and "LX" become "EX,LX".
        for (const auto& trim : *trims) joined += (joined.empty() ? "" : ",") + trim;
        parameters.set("trims", joined);
    }
    for (const auto& [filterKey, queryKey] : firstValueKeys)
        if (const auto* v = values(filterKey)) parameters.set(queryKey, v->front());
    if (const auto* features = values("feature")) {
        // Unlike trims, features are passed as an array, one entry per value.
        os::Array list;
        for (const auto& feature : *features) list.emplace_back(feature);
        parameters.set("feature", std::move(list));
    }
    const auto* dealAnchor = values("showDealAnchorOnly");
    // Adds no pair of its own; callers turn the result into a path segment. Only the exact text
    // "true" counts.
    return dealAnchor && dealAnchor->front() == "true";
}

void ZVGroupedInventoryRepository::loadGroupedInventory(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageSize,
                                                        std::int64_t groupItemsSize, GroupedCallback callback) {
    // A null query takes the same failure path as an incomplete one.
    auto parameters = query ? commonParameters(*query) : std::nullopt;
    if (!parameters) {
        if (callback) callback(false, nullptr, std::nullopt);
        return;
    }
    pagingParameters(*parameters, *query, pageSize, groupItemsSize);
    if (query->isFaceting) parameters->set("facetCounts", "true");
    bool dealAnchor = inventoryFilterParameters(*parameters, *query);
    // The deal anchor filter alone picks the segment here; the publication state plays no part,
    // unlike in the other two requests.
    std::string url = path(*query, "/dealers/" + std::string(dealAnchor ? "da" : "newda") + "/list/");
    // Read now: the reply thread must not read a query the main thread may be changing.
    const bool faceting = query->isFaceting;
    // The reply handler captures values and not this object, since the service lets go of its
    // repository as soon as the call returns.
    urlSession_->getDataWithURLParametersCallback(
        url, parameters,
        [faceting, callback = std::move(callback)](std::optional<os::Data> data, std::optional<os::Error>) {
            if (!callback) return;
            auto reply = inventoryReplyObject(data);
            // The data alone decides the outcome: the error argument is ignored, and a body that
            // yields no reply object is a failure.
            if (!reply) return callback(false, nullptr, std::nullopt);
            ZVGroupedStyleInventoryAssembler assembler;
            auto list = assembler.assembleGroupedDealerList(*reply);
            // A success without faceting carries an empty dictionary rather than nullopt, which
            // stands for failure.
            callback(true, std::move(list), faceting ? assembler.assembleFacets(*reply) : ZVFacetDictionary{});
        });
}

void ZVGroupedInventoryRepository::loadInventoryFacets(const os::Ref<ZVInventoryQuery>& query, FacetsCallback callback) {
    auto parameters = query ? commonParameters(*query) : std::nullopt;
    if (!parameters) {
        if (callback) callback(false, std::nullopt, 0);
        return;
    }
    // Zero page and group sizes ask for the counts without listings. The query's own page number
    // and filters are not sent.
    parameters->set("pageNum", "0");
    parameters->set("pageSize", "0");
    parameters->set("groupItemsSize", "0");
    parameters->set("facetCounts", "true");
    std::string url = path(*query, "/dealers/" + segmentForState(query->publicationState, "newda") + "/list/");
    urlSession_->getDataWithURLParametersCallback(
        url, parameters, [callback = std::move(callback)](std::optional<os::Data> data, std::optional<os::Error>) {
            if (!callback) return;
            auto reply = inventoryReplyObject(data);
            if (!reply) return callback(false, std::nullopt, 0);
            ZVGroupedStyleInventoryAssembler assembler;
            auto facets = assembler.assembleFacets(*reply);
            // A reply without a numeric total counts 0 listings.
            auto total = assembler.assembleGroupedDealerList(*reply)->totalGroupedInventoryCount.value_or(0);
            callback(true, std::move(facets), total);
        });
}

void ZVGroupedInventoryRepository::loadDealerInventory(const os::Ref<ZVInventoryQuery>& query, std::int64_t pageSize,
                                                       std::int64_t groupItemsSize, const std::string& dealerId,
                                                       DealerCallback callback) {
    auto parameters = query ? commonParameters(*query) : std::nullopt;
    if (!parameters) {
        if (callback) callback(false, nullptr);
        return;
    }
    pagingParameters(*parameters, *query, pageSize, groupItemsSize);
    bool dealAnchor = inventoryFilterParameters(*parameters, *query);
    // The publication state wins over the deal anchor: state 2 gives "cpo" even when the filter is
    // "true". The filter call above is still needed for the pairs it adds.
    std::string segment = segmentForState(query->publicationState, dealAnchor ? "da" : "newda");
    std::string url = path(*query, "/dealer/" + inventoryPathSegment(dealerId) + "/" + segment + "/list/");
    urlSession_->getDataWithURLParametersCallback(
        url, parameters, [callback = std::move(callback)](std::optional<os::Data> data, std::optional<os::Error>) {
            if (!callback) return;
            auto reply = inventoryReplyObject(data);
            if (!reply) return callback(false, nullptr);
            callback(true, ZVGroupedStyleInventoryAssembler().assembleInventoryList(*reply));
        });
}
