// The styles-and-facets reply and the stored finder result: read, queried and written back; the
// same reply read compact gives the same result.
#include <cstdlib>

#include "app/finder/model/ZHFinderResult.h"
#include "app/finder/model/ZHStyle.h"
#include "fuzz/vehicles/FuzzInput.h"
#include "os/json/JSONContent.h"

namespace {

// What a reader of the result sees.
os::Value readOut(const ZHFinderResult& r) {
    os::Array styles, facets, selected;
    for (const auto& s : r.styles()) {
        os::Array techs;
        // A technology without an icon path reads as "-", so its place in the list still counts in
        // the comparison.
        for (const auto& t : s->technologies()) techs.push_back(os::Value(t->titledIconPath().value_or("-")));
        styles.push_back(os::Value(os::Array{s->dictionaryValue(), s->publicationState(), techs,
                                             s->displayPerformance().value_or("-"),
                                             static_cast<std::int64_t>(s->assets().size())}));
    }
    // Facets of all types go into one flat list, so order matters but the split between types does
    // not: {A, B}, {C} reads the same as {A}, {B, C}.
    if (r.availableFacetsByType())
        for (const auto& list : *r.availableFacetsByType())
            for (const auto& f : list) facets.push_back(os::Value(f->fullName()));
    for (const auto& f : r.selectedFacets()) selected.push_back(os::Value(f->fullName()));
    // A missing photo becomes null, which keeps it distinct from an empty string.
    return os::Value(os::Array{styles, facets, selected, r.photoSrc() ? os::Value(*r.photoSrc()) : os::Value(nullptr),
                               r.hasYearRange()});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto value = fuzzJSON(data, size);
    if (!value) return 0;
    os::JSONReader::Options options;
    // Lets a bare top-level value such as 7 be read; refusing any input that fuzzJSON accepted
    // ends in the abort below.
    options.allowFragments = true;
    auto compact = os::JSONContent::read(std::string_view(reinterpret_cast<const char*>(data), size), options, 0);
    if (!compact.ok()) std::abort();  // os::Value read it
    for (int idiom : {0, 1})
    for (bool facetsOnly : {false, true}) {
        // Both results are made anew from the same single facet for each of the four combinations,
        // so nothing carries over from an earlier update.
        auto r = os::make<ZHFinderResult>(ZHFacetList{ZHFacet::usedCarOnlyFacet()});
        r->updateWithDictionaryFacetsOnlyIdiom(*value, facetsOnly, idiom);
        auto c = os::make<ZHFinderResult>(ZHFacetList{ZHFacet::usedCarOnlyFacet()});
        c->updateWithDictionaryFacetsOnlyIdiom(compact.value(), facetsOnly, idiom);
        // Compared before the calls below, so that nothing they do to r can affect the outcome.
        if (!(readOut(*c) == readOut(*r))) std::abort();
        (void)r->trackingParams();
        (void)r->clone();
        (void)r->queryStringForPlatformFacetsOnly(0, facetsOnly);
        for (const auto& s : r->styles()) (void)s->dictionaryValue();
        (void)ZHFinderResult::initWithDictionary(r->dictionaryValue())->title();
    }
    return 0;
}
