#pragma once
// One partial or complete reading of the search text: the facets chosen so far, the search tokens
// not yet consumed, the counts the readings are sorted by, and a key that cuts duplicates.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/finder/model/ZHFacet.h"
#include "os/base/Object.h"

class ZVSearchRepositoryPermutation : public os::Object {
public:
    using Tokens = std::shared_ptr<const std::vector<std::string>>;

    static os::Ref<ZVSearchRepositoryPermutation> permutationWithTokens(std::vector<std::string> tokens);
    // The reading with `facet` added after consuming `matched` tokens, or nullptr when the facet is
    // a make already read (itself or through one of its models).
    os::Ref<ZVSearchRepositoryPermutation> permutationByAddingFacetMatchingTokensFacetTokenCountPartialMatch(
        const os::Ref<ZHFacet>& facet, std::size_t matched, std::size_t facetTokenCount, bool partial) const;

    ZHFacetList& facets() { return facets_; }
    const ZHFacetList& facets() const { return facets_; }
    // The tokens not yet consumed.
    std::size_t tokenCount() const { return tokens_ ? tokens_->size() - offset_ : 0; }
    const std::string& token(std::size_t i) const { return (*tokens_)[offset_ + i]; }
    std::vector<std::string> tokens() const;
    std::size_t matchCount() const { return matchCount_; }
    std::size_t facetTokenCount() const { return facetTokenCount_; }
    std::string& fastString() { return fastString_; }
    const std::string& fastString() const { return fastString_; }
    bool isSuggestion() const { return isSuggestion_; }
    void setIsSuggestion(bool on) { isSuggestion_ = on; }
    // The count recorded for a make, or -1 when the make has no entry.
    long matchCountForMake(const std::string& make) const;

    bool isEqual(const os::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    std::string className() const override { return "ZVSearchRepositoryPermutation"; }

private:
    void setMatchCountForMake(const std::string& make, long count);

    ZHFacetList facets_;
    Tokens tokens_;
    std::size_t offset_ = 0;
    std::size_t matchCount_ = 0;
    std::size_t facetTokenCount_ = 0;
    std::vector<std::pair<std::string, long>> matchCountByMake_;
    std::string fastString_;
    bool isSuggestion_ = false;
};
