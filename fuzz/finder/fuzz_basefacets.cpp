// The base-facet reply: lists by type and the index by full name, built without failing.
#include "app/finder/model/ZHBaseFacetRepository.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    auto facets = ZHBaseFacetRepository::baseFacetsFromDictionary(*value);
    auto index = ZHBaseFacetRepository::indexFacets(facets);
    for (const auto& [name, facet] : index) (void)facet->trackingValue();
    return 0;
}
