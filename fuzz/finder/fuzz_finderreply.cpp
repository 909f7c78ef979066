// The styles-and-facets reply and the stored finder result: read, queried and written back.
#include "app/finder/model/ZHFinderResult.h"
#include "app/finder/model/ZHStyle.h"
#include "fuzz/vehicles/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    for (int idiom : {0, 1})
    for (bool facetsOnly : {false, true}) {
        auto r = os::make<ZHFinderResult>(ZHFacetList{ZHFacet::usedCarOnlyFacet()});
        r->updateWithDictionaryFacetsOnlyIdiom(*value, facetsOnly, idiom);
        (void)r->trackingParams();
        (void)r->clone();
        (void)r->queryStringForPlatformFacetsOnly(0, facetsOnly);
        for (const auto& s : r->styles()) (void)s->dictionaryValue();
        (void)ZHFinderResult::initWithDictionary(r->dictionaryValue())->title();
    }
    return 0;
}
