/*
 * Builds readings step by step: each added facet yields a new object, so findFacets() can branch
 * from one reading in several directions without undoing anything. The token list is shared
 * between them and only the offset moves on. The count kept per make stops a make from being read
 * twice and lets a model take the place of its make.
 */
#include "app/selection/ZVSearchRepositoryPermutation.h"

namespace {

void eraseAll(std::string& text, const std::string& part) {
    // An empty part would be found at each position and the loop would never end.
    if (part.empty()) return;
    for (auto pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos)) text.erase(pos, part.size());
}

}  // namespace

os::Ref<ZVSearchRepositoryPermutation> ZVSearchRepositoryPermutation::permutationWithTokens(std::vector<std::string> tokens) {
    auto p = os::make<ZVSearchRepositoryPermutation>();
    p->tokens_ = std::make_shared<const std::vector<std::string>>(std::move(tokens));
    return p;
}

std::vector<std::string> ZVSearchRepositoryPermutation::tokens() const {
    if (!tokens_) return {};
    return std::vector<std::string>(tokens_->begin() + static_cast<long>(offset_), tokens_->end());
}

// Above 0 is the number of tokens the make itself took; 0 means it was read through one of its
// models.
long ZVSearchRepositoryPermutation::matchCountForMake(const std::string& make) const {
    for (const auto& [name, count] : matchCountByMake_)
        if (name == make) return count;
    return -1;
}

void ZVSearchRepositoryPermutation::setMatchCountForMake(const std::string& make, long count) {
    for (auto& [name, c] : matchCountByMake_)
        if (name == make) {
            c = count;
            return;
        }
    matchCountByMake_.emplace_back(make, count);
}

os::Ref<ZVSearchRepositoryPermutation>
ZVSearchRepositoryPermutation::permutationByAddingFacetMatchingTokensFacetTokenCountPartialMatch(
    const os::Ref<ZHFacet>& facet, std::size_t matched, std::size_t facetTokenCount, bool partial) const {
    if (facet->facetType() == ZHFacetTypeMake && matchCountForMake(facet->name()) >= 0) return nullptr;
    auto n = os::make<ZVSearchRepositoryPermutation>();
    n->tokens_ = tokens_;
    // Capped at the list's size, since tokenCount() subtracts the offset from it without a sign.
    n->offset_ = std::min(offset_ + matched, tokens_ ? tokens_->size() : 0);
    n->facets_ = facets_;
    ZHFacetListAdd(n->facets_, facet);
    n->matchCount_ = matchCount_ + matched;
    n->facetTokenCount_ = facetTokenCount_ + facetTokenCount;
    // Not carried over from this reading: only the last token can match partially, so the facet
    // that takes it decides.
    n->isSuggestion_ = partial;
    n->matchCountByMake_ = matchCountByMake_;
    std::string key = fastString_;
    if (facet->facetType() == ZHFacetTypeMake) n->setMatchCountForMake(facet->name(), static_cast<long>(matched));
    if (facet->facetType() == ZHFacetTypeModel) {
        const std::string make = facet->detailname().value_or("");
        // "acme roadster" read as make plus model drops the make again. With "Acme" cut from the
        // key as well, it ends as "Acme Roadster", the key of the direct reading, and one of the
        // two is recognised as a duplicate.
        if (n->matchCountForMake(make) > 0) {
            // The model implies its make.
            for (auto it = n->facets_.begin(); it != n->facets_.end(); ++it)
                if ((*it)->name() == make) {
                    n->facets_.erase(it);
                    break;
                }
            eraseAll(key, make);
        }
        // Marks the make as taken, so a later make facet is refused while another of its models
        // may still follow.
        n->setMatchCountForMake(make, 0);
    }
    n->fastString_ = key + facet->fullName();
    return n;
}

bool ZVSearchRepositoryPermutation::isEqual(const os::Object& other) const {
    auto* p = dynamic_cast<const ZVSearchRepositoryPermutation*>(&other);
    if (!p || p->facets_.size() != facets_.size()) return false;
    for (std::size_t i = 0; i < facets_.size(); ++i)
        if (!facets_[i]->isEqual(*p->facets_[i])) return false;
    return true;
}

// Built from the facets alone, in order, as isEqual() compares them. Changing them through
// facets() changes the hash.
std::size_t ZVSearchRepositoryPermutation::hash() const {
    std::size_t h = 0;
    for (const auto& f : facets_) h = h * 31 + f->hash();
    return h;
}

std::string ZVSearchRepositoryPermutation::description() const {
    std::string facets, tokens;
    for (std::size_t i = 0; i < facets_.size(); ++i) facets += (i ? "," : "") + facets_[i]->description();
    auto t = this->tokens();
    for (std::size_t i = 0; i < t.size(); ++i) tokens += (i ? "," : "") + t[i];
    return "Perm(fcts:" + facets + "; tokens:" + tokens + "; match:" + std::to_string(matchCount_) + " of " +
           std::to_string(facetTokenCount_) + ")";
}
