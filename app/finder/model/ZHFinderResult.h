#pragma once
// The state of one finder search: the selected facets, the facets the service offers for them and
// the matching styles. Writes the styles-and-facets query string and reads its reply.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/finder/model/ZHFacet.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

class ZHStyle;

class ZHFinderResult : public os::Object {
public:
    using FacetsByType = std::array<ZHFacetList, ZHFacet::kTypeCount>;

    ZHFinderResult() = default;
    explicit ZHFinderResult(ZHFacetList selected);
    // A reply read with the selection that was sent.
    static os::Ref<ZHFinderResult> initWithDictionaryAndSelectedFacetsFacetsOnly(const os::Value& reply,
                                                                                const ZHFacetList& selected,
                                                                                bool facetsOnly);
    static os::Ref<ZHFinderResult> initWithDictionary(const os::Value& reply);

    const ZHFacetList& selectedFacets() const { return selectedFacets_; }
    // Duplicates (by facet equality) are dropped.
    void setSelectedFacets(const ZHFacetList& facets);
    const std::optional<FacetsByType>& availableFacetsByType() const { return availableFacetsByType_; }
    const std::vector<os::Ref<ZHStyle>>& styles() const { return styles_; }
    bool hasYearRange() const { return hasYearRange_; }
    const std::optional<std::string>& photoSrc() const { return photoSrc_; }

    void updateWithDictionaryFacetsOnly(const os::Value& reply, bool facetsOnly);
    // Idiom 0 phone, 1 tablet. Resets hasYearRange and sets it for a year range.
    std::string queryStringForPlatformFacetsOnly(int idiom, bool facetsOnly);
    std::string title() const;
    os::Value dictionaryValue() const;

    // Equal when the sets of selected facets are equal, whatever their order.
    bool isEqual(const os::Object& other) const override;
    std::size_t hash() const override;
    std::string className() const override { return "ZHFinderResult"; }

private:
    bool hasYearRange_ = false;
    ZHFacetList selectedFacets_;
    std::optional<FacetsByType> availableFacetsByType_;
    std::vector<os::Ref<ZHStyle>> styles_;
    std::optional<std::string> photoSrc_;
};
