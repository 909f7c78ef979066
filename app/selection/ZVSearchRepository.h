#pragma once
// The shared text search over the finder's base facets. Setting searchText runs the search at once
// and replaces `results` with [exact readings, suggestions], each a list of facet lists. A token
// index over every base facet's full name is rebuilt, and the search rerun, whenever the base
// facets change; the rebuild is brought to the main queue, and a lock keeps a search and a
// rebuild from overlapping.
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/finder/model/ZHFacet.h"
#include "app/selection/ZVSearchRepositoryPermutation.h"
#include "os/base/Object.h"

class ZHBaseFacetRepository;
class ZVMakeModelYearRepository;

class ZVSearchRepository : public os::Object {
public:
    static constexpr const char* kSynonymsSetting = "Search Synonyms";
    static constexpr const char* kResultsKey = "results";
    using Reading = ZHFacetList;
    using Results = std::vector<std::vector<Reading>>;
    using Permutations = std::vector<os::Ref<ZVSearchRepositoryPermutation>>;

    // Over the shared base facets and catalogue.
    static os::Ref<ZVSearchRepository> sharedInstance();
    // Over the given ones (tests); call start() once made.
    ZVSearchRepository(os::Ref<ZHBaseFacetRepository> baseFacets, os::Ref<ZVMakeModelYearRepository> catalogue);
    ~ZVSearchRepository() override;
    // Loads the synonyms, observes the base facets and builds the index from those present now.
    void start();

    const std::optional<std::string>& searchText() const { return searchText_; }
    void setSearchText(std::optional<std::string> text);
    Results results() const;
    bool hasMatches() const;

    // The synonyms, lower-cased, in the order they are applied (longest first, then alphabetical).
    const std::vector<std::pair<std::string, std::string>>& synonyms() const { return synonymToToken_; }
    void setSynonyms(const std::vector<std::pair<std::string, std::string>>& synonyms);

    // ---- Steps of the search ----
    void indexFacets();
    static std::vector<std::string> tokenize(std::string_view text);
    static std::string lowercase(std::string_view text);
    void updateSuggestions();

    std::string className() const override { return "ZVSearchRepository"; }

private:
    struct Index {
        std::unordered_map<std::string, std::vector<os::Ref<ZHFacet>>> baseFacetsByToken;
        // Each facet with its tokens (duplicates kept) and their distinct set.
        struct Entry {
            os::Ref<ZHFacet> facet;
            std::vector<std::string> tokens;
            std::vector<std::string> distinct;
        };
        std::vector<Entry> entries;
        std::unordered_map<const ZHFacet*, std::size_t> entryOfFacet;
        std::unordered_map<std::string, os::Ref<ZHFacet>> yearFacetsByToken;
    };

    void indexFacet(Index& index, const os::Ref<ZHFacet>& facet);
    Permutations findFacets(const os::Ref<ZVSearchRepositoryPermutation>& permutation);
    os::Ref<ZVSearchRepositoryPermutation> permutationForFacetWithPermutation(
        const Index::Entry& entry, const os::Ref<ZVSearchRepositoryPermutation>& permutation) const;
    void permutationsAppendIfNotContaining(Permutations& list, const os::Ref<ZVSearchRepositoryPermutation>& p);
    void resolvePermutationYears(ZVSearchRepositoryPermutation& p) const;
    Results sortAndRemoveRedundancies(Permutations permutations) const;
    void addModelYears(Results& results) const;
    void publish(Results results);
    void baseFacetsChanged();

    os::Ref<ZHBaseFacetRepository> baseFacetRepository_;
    os::Ref<ZVMakeModelYearRepository> catalogue_;
    mutable std::recursive_mutex mutex_;
    std::optional<std::string> searchText_;
    Results currentResults_;
    std::vector<std::pair<std::string, std::string>> synonymToToken_;
    Index index_;
    std::unordered_set<std::string> fastPermutationHash_;
    bool observing_ = false;
};
