#pragma once
// The state of one finder search: the selected facets, the facets the service offers for them and
// the matching styles. Writes the styles-and-facets query string and reads its reply.
#include <array>
#include <set>
#include <optional>
#include <string>
#include <vector>

#include "app/finder/model/ZHFacet.h"
#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/json/JSONContent.h"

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
    // The same from a reply as read (a large one compact).
    static os::Ref<ZHFinderResult> initWithDictionaryAndSelectedFacetsFacetsOnly(const os::JSONContent& reply,
                                                                                const ZHFacetList& selected,
                                                                                bool facetsOnly);
    static os::Ref<ZHFinderResult> initWithDictionary(const os::JSONContent& reply);

    const ZHFacetList& selectedFacets() const { return selectedFacets_; }
    // Duplicates (by facet equality) are dropped.
    void setSelectedFacets(const ZHFacetList& facets);
    const std::optional<FacetsByType>& availableFacetsByType() const { return availableFacetsByType_; }
    const std::vector<os::Ref<ZHStyle>>& styles() const { return styles_; }
    std::vector<os::Ref<ZHStyle>>& styles() { return styles_; }
    bool hasYearRange() const { return hasYearRange_; }
    const std::optional<std::string>& photoSrc() const { return photoSrc_; }

    const ZHFacetList& browsedFacets() const { return browsedFacets_; }
    ZHFacetList& browsedFacets() { return browsedFacets_; }
    std::optional<double> minPrice() const { return minPrice_; }
    void setMinPrice(std::optional<double> v) { minPrice_ = v; }
    std::optional<double> maxPrice() const { return maxPrice_; }
    void setMaxPrice(std::optional<double> v) { maxPrice_ = v; }
    const os::Array& submodels() const { return submodels_; }
    os::Array& submodels() { return submodels_; }
    void setPhotoSrc(std::optional<std::string> v) { photoSrc_ = std::move(v); }
    // 0 "New", 1 "Used", 2 "Cpo" (any case; another year facet 0); all three when none is selected.
    std::set<std::int32_t> selectedPublicationStates() const;
    // On the tablet always; on the phone a year facet only while another year facet is selected.
    bool canRemoveFacet(const ZHFacet& facet) const;
    bool canRemoveFacetOnIdiom(const ZHFacet& facet, int idiom) const;
    // Keeps only the year and publication-state facets.
    void resetSelected();
    // Selection, available facets, submodels, photo and price bounds; no styles.
    os::Ref<ZHFinderResult> clone() const;
    os::Dictionary trackingParams() const;

    void updateWithDictionaryFacetsOnly(const os::Value& reply, bool facetsOnly);
    // As above for the given idiom (0 phone, 1 tablet), which decides a new-and-used style's state.
    void updateWithDictionaryFacetsOnlyIdiom(const os::Value& reply, bool facetsOnly, int idiom);
    void updateWithDictionaryFacetsOnlyIdiom(const os::JSONContent& reply, bool facetsOnly, int idiom);
    static int currentIdiom();
    // Idiom 0 phone, 1 tablet. Resets hasYearRange and sets it for a year range.
    std::string queryStringForPlatformFacetsOnly(int idiom, bool facetsOnly);
    std::string title() const;
    os::Value dictionaryValue() const;

    // Equal when the sets of selected facets are equal, whatever their order.
    bool isEqual(const os::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return "{selectedFacet:" + title() + "}"; }
    std::string className() const override { return "ZHFinderResult"; }

private:
    template <class JSON> void readReply(const JSON& reply, bool facetsOnly, int idiom);

    bool hasYearRange_ = false;
    ZHFacetList selectedFacets_;
    ZHFacetList browsedFacets_;
    std::optional<double> minPrice_, maxPrice_;
    os::Array submodels_;
    std::optional<FacetsByType> availableFacetsByType_;
    std::vector<os::Ref<ZHStyle>> styles_;
    std::optional<std::string> photoSrc_;
};
