/*
 * Turns a typed text into ranked readings, each a list of finder facets such as one model, or a
 * year and a model. updateSuggestions() lower-cases the text, applies the synonyms, cuts it into
 * tokens and lets findFacets() consume them from left to right, facet by facet. The readings are
 * then sorted, split into exact and suggested ones, topped up with model years and published.
 * Index, synonyms, duplicate keys and results are shared state, changed under one recursive lock.
 * A search finds nothing until the index is built, which start() does as its last step.
 */
#include "app/selection/ZVSearchRepository.h"

#include <algorithm>

#include "app/core/ZCLocked.h"
#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/vehicles/catalogue/ZVMake.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/vehicles/catalogue/ZVModel.h"
#include "os/base/Algorithm.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/Bundle.h"
#include "os/text/Text.h"

namespace {

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

// Decodes one UTF-8 character at `i` (advancing it); a bad byte reads as itself.
char32_t next(std::string_view s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte such as 0xA9 fits no pattern and gets length 1.
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    // A sequence cut off by the end of the text is read as a single byte, so the loop below cannot
    // run past the end.
    if (i + static_cast<std::size_t>(len) > s.size()) len = 1;
    char32_t c = len == 1 ? b : (len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07);
    // Each following byte adds six bits: 0xC3 0xA9 gives (3 << 6) | 0x29 = 0xE9, which is é.
    for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += static_cast<std::size_t>(len);
    return c;
}

// Upper-case letters do not count, so text has to go through lowercase() first; otherwise "Acme"
// would come out as "cme".
bool isTokenCharacter(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    return os::text::isLowercaseLetter(c) || os::text::isDecimalDigit(c);
}

}  // namespace

os::Ref<ZVSearchRepository> ZVSearchRepository::sharedInstance() {
    return os::sharedSingleton<ZVSearchRepository>([] {
        auto r = os::make<ZVSearchRepository>(ZHBaseFacetRepository::sharedInstance(),
                                              ZVMakeModelYearRepository::sharedInstance());
        r->start();
        return r;
    });
}

ZVSearchRepository::ZVSearchRepository(os::Ref<ZHBaseFacetRepository> baseFacets,
                                       os::Ref<ZVMakeModelYearRepository> catalogue)
    : baseFacetRepository_(std::move(baseFacets)), catalogue_(std::move(catalogue)) {}

ZVSearchRepository::~ZVSearchRepository() {
    // The observer is registered under `this`, so it has to go before the object does. Without a
    // start() there is nothing to remove.
    if (observing_ && baseFacetRepository_) baseFacetRepository_->removeObserver(this, "baseFacets");
}

void ZVSearchRepository::start() {
    std::vector<std::pair<std::string, std::string>> synonyms;
    auto setting = os::Bundle::mainBundle()->objectForInfoDictionaryKey(kSynonymsSetting);
    if (setting && setting->dictionary())
        for (const auto& [synonym, replacement] : *setting->dictionary())
            if (replacement.text()) synonyms.emplace_back(synonym, *replacement.text());
    setSynonyms(synonyms);
    if (baseFacetRepository_ && !observing_) {
        // The flag keeps a second start() from registering a second observer.
        observing_ = true;
        os::Weak<ZVSearchRepository> weak = self<ZVSearchRepository>();
        baseFacetRepository_->addObserver(this, "baseFacets", [weak](const std::string&, os::Object&) {
            if (auto s = weak.lock()) s->baseFacetsChanged();
        });
    }
    // Built after registering, so that a base facet change is either reported to the observer or
    // already part of what is read here.
    indexFacets();
}

// Both sides are lower-cased because they are applied to lower-cased text. The new list takes
// effect with the next search; none is started here.
void ZVSearchRepository::setSynonyms(const std::vector<std::pair<std::string, std::string>>& synonyms) {
    std::vector<std::pair<std::string, std::string>> list;
    for (const auto& [s, r] : synonyms)
        if (!s.empty()) list.emplace_back(lowercase(s), lowercase(r));
    // One text always gives one result: longest synonym first, equal lengths alphabetically.
    os::stableSort(list, [](const auto& a, const auto& b) {
        // Longest first keeps a phrase whole: "pick up truck" is replaced before "pick up" can
        // break it apart.
        return a.first.size() != b.first.size() ? a.first.size() > b.first.size() : a.first < b.first;
    });
    std::lock_guard lock(mutex_);
    synonymToToken_ = std::move(list);
}

void ZVSearchRepository::baseFacetsChanged() {
    // The index is rebuilt and the search rerun on the main queue, never during a search.
    os::Weak<ZVSearchRepository> weak = self<ZVSearchRepository>();
    auto rebuild = [weak] {
        auto s = weak.lock();
        if (!s) return;
        s->indexFacets();
        s->updateSuggestions();
    };
    // On the main thread the rebuild is finished when this returns; from another thread it is
    // queued, and does nothing if the repository is gone by then.
    if (os::DispatchQueue::isMainThread())
        rebuild();
    else
        os::DispatchQueue::main()->async(rebuild);
}

std::string ZVSearchRepository::lowercase(std::string_view text) {
    if (!isAscii(text)) return os::text::lowercased(text);
    std::string out(text);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Whatever is not a token character only separates, so "x-5 (2012)" gives "x", "5" and "2012", and
// empty tokens never arise.
std::vector<std::string> ZVSearchRepository::tokenize(std::string_view text) {
    std::vector<std::string> tokens;
    std::string current;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        char32_t c = next(text, i);
        if (isTokenCharacter(c)) {
            // The bytes are copied as they stand, so a character of several bytes reaches the
            // token unchanged.
            current.append(text.substr(start, i - start));
        } else if (!current.empty()) {
            tokens.push_back(std::move(current));
            // A moved-from string has no guaranteed content, so it is emptied before the next
            // token starts.
            current.clear();
        }
    }
    if (!current.empty()) tokens.push_back(std::move(current));
    return tokens;
}

void ZVSearchRepository::indexFacet(Index& index, const os::Ref<ZHFacet>& facet) {
    Index::Entry entry;
    entry.facet = facet;
    entry.tokens = tokenize(lowercase(facet->fullName()));
    for (const auto& t : entry.tokens)
        if (std::find(entry.distinct.begin(), entry.distinct.end(), t) == entry.distinct.end()) entry.distinct.push_back(t);
    // Going over the distinct tokens lists the facet once per word even if its name repeats one;
    // otherwise findFacets() would try it twice.
    for (const auto& t : entry.distinct) index.baseFacetsByToken[t].push_back(facet);
    // addModelYears() looks years up by their plain number, so the facet's name is the key.
    if (facet->facetType() == ZHFacetTypeYear && facet->min() && facet->max()) index.yearFacetsByToken[facet->name()] = facet;
    // Taken before the push, size() is the position this entry is about to get. The raw pointer
    // stays valid as a key because the entry holds a reference to the facet.
    index.entryOfFacet[facet.get()] = index.entries.size();
    index.entries.push_back(std::move(entry));
}

// The new index is built aside and swapped in under the lock, so a search sees the old one or the
// new one, never a half-filled one. The current results stay as they are until a search is run.
void ZVSearchRepository::indexFacets() {
    Index index;
    if (baseFacetRepository_) {
        auto byName = baseFacetRepository_->baseFacetsByName();
        // A fixed order, so that equal-keyed readings come out the same way every time.
        std::vector<std::string> names;
        names.reserve(byName.size());
        for (const auto& [name, facet] : byName) names.push_back(name);
        std::sort(names.begin(), names.end());
        for (const auto& name : names) indexFacet(index, byName[name]);
    }
    std::lock_guard lock(mutex_);
    index_ = std::move(index);
}

void ZVSearchRepository::setSearchText(std::optional<std::string> text) {
    {
        std::lock_guard lock(mutex_);
        searchText_ = std::move(text);
    }
    updateSuggestions();
}

ZVSearchRepository::Results ZVSearchRepository::results() const { return zclocked::read(mutex_, currentResults_); }

// Suggestions alone do not count. Before the first search there is not even an empty exact list,
// hence the check on the outer list.
bool ZVSearchRepository::hasMatches() const {
    std::lock_guard lock(mutex_);
    return !currentResults_.empty() && !currentResults_[0].empty();
}

void ZVSearchRepository::updateSuggestions() {
    Results results;
    {
        std::lock_guard lock(mutex_);
        std::string text = lowercase(searchText_.value_or(""));
        // Keys left over from the last search would make its readings look like duplicates, and
        // repeating the same search would find nothing.
        fastPermutationHash_.clear();
        // Applied one after another to the same text, so a later synonym can also act on what an
        // earlier one put in.
        for (const auto& [synonym, replacement] : synonymToToken_) text = os::text::replacing(text, synonym, replacement);
        auto start = ZVSearchRepositoryPermutation::permutationWithTokens(tokenize(text));
        results = sortAndRemoveRedundancies(findFacets(start));
        addModelYears(results);
    }
    publish(std::move(results));
}

// Both notifications are sent after updateSuggestions() has let go of the lock. The second follows
// the swap, so an observer that calls results() then gets the new ones.
void ZVSearchRepository::publish(Results results) {
    willChangeValueForKey(kResultsKey);
    {
        std::lock_guard lock(mutex_);
        currentResults_ = std::move(results);
    }
    didChangeValueForKey(kResultsKey);
}

// A facet that fits takes one or more tokens from the front, and the rest goes through the same
// search again, so the depth is bounded by the number of tokens. For "acme roadster 2012" the
// model Acme Roadster takes two and leaves "2012" for a year. A branch that cannot use up its
// tokens yields nothing.
ZVSearchRepository::Permutations ZVSearchRepository::findFacets(const os::Ref<ZVSearchRepositoryPermutation>& p) {
    Permutations out;
    std::size_t n = p->tokenCount();
    if (n == 0) return out;
    if (n == 1) {
        // The last token may be just the beginning of a word, and the token index knows whole
        // words only, so each entry is tried.
        for (const auto& entry : index_.entries)
            if (auto q = permutationForFacetWithPermutation(entry, p)) permutationsAppendIfNotContaining(out, q);
        return out;
    }
    // With more tokens to follow, the first one has to be a whole word, and the index narrows the
    // candidates.
    auto it = index_.baseFacetsByToken.find(p->token(0));
    if (it == index_.baseFacetsByToken.end()) return out;
    for (const auto& facet : it->second) {
        const auto& entry = index_.entries[index_.entryOfFacet.at(facet.get())];
        auto q = permutationForFacetWithPermutation(entry, p);
        if (!q) continue;
        if (q->tokenCount() > 0) {
            auto deeper = findFacets(q);
            // These have already passed the duplicate check, which shares one key set for the
            // whole search; checking them again would reject them all.
            out.insert(out.end(), deeper.begin(), deeper.end());
        } else {
            permutationsAppendIfNotContaining(out, q);
        }
    }
    return out;
}

// Matches tokens from the front against the facet's words, in whatever order the words come, and
// stops when the facet has none left. Returns the extended reading, or nullptr when the facet does
// not fit.
os::Ref<ZVSearchRepositoryPermutation> ZVSearchRepository::permutationForFacetWithPermutation(
    const Index::Entry& entry, const os::Ref<ZVSearchRepositoryPermutation>& p) const {
    const bool isMake = entry.facet->facetType() == ZHFacetTypeMake;
    // The facet's distinct tokens not yet used (a handful: a small vector beats a set).
    std::vector<const std::string*> remaining;
    remaining.reserve(entry.distinct.size());
    for (const auto& t : entry.distinct) remaining.push_back(&t);
    std::size_t matched = 0;
    bool partial = false;
    const std::size_t n = p->tokenCount();
    for (std::size_t i = 0; i < n && !remaining.empty(); ++i) {
        const std::string& token = p->token(i);
        auto hit = std::find_if(remaining.begin(), remaining.end(), [&](const std::string* t) { return *t == token; });
        if (hit != remaining.end()) {
            remaining.erase(hit);
            ++matched;
            continue;
        }
        if (i + 1 < n) {
            // A make may stop at a foreign word and leave it to the next facet; other types may
            // not. In "acme 2012 roadster" the make takes "acme", while the model Acme Roadster
            // fails at "2012".
            if (!isMake) return nullptr;
            break;
        }
        // Only the last token may be unfinished: "acme road" fits Acme Roadster, since "road"
        // begins "roadster". It counts as matched but makes the reading a suggestion.
        bool prefixes = std::any_of(remaining.begin(), remaining.end(),
                                    [&](const std::string* t) { return t->size() > token.size() && t->starts_with(token); });
        if (prefixes) {
            ++matched;
            partial = true;
        } else if (!isMake) {
            return nullptr;
        }
    }
    // A make gets this far even when no word fits. Accepting it would add a facet without
    // consuming a token.
    if (matched == 0) return nullptr;
    return p->permutationByAddingFacetMatchingTokensFacetTokenCountPartialMatch(entry.facet, matched, entry.tokens.size(),
                                                                               partial);
}

void ZVSearchRepository::permutationsAppendIfNotContaining(Permutations& list,
                                                           const os::Ref<ZVSearchRepositoryPermutation>& p) {
    // This comes first because it can change the key that is checked next.
    resolvePermutationYears(*p);
    if (fastPermutationHash_.insert(p->fastString()).second) list.push_back(p);
}

// Folds the year facets into one range in the place of the first, so 2010 and 2012 become 2010 to
// 2012, and moves a single year into the catalogue's span for the make or model. A range of
// differing years is not held against that span.
void ZVSearchRepository::resolvePermutationYears(ZVSearchRepositoryPermutation& p) const {
    auto& facets = p.facets();
    long firstIndex = -1;
    std::vector<std::pair<std::string, std::size_t>> noted;  // every year facet taking part
    double lo = 0, hi = 0;
    for (std::size_t i = 0; i < facets.size(); ++i) {
        const auto& f = facets[i];
        if (f->facetType() != ZHFacetTypeYear || !f->isRange()) continue;
        if (firstIndex < 0) firstIndex = static_cast<long>(i);
        noted.emplace_back(f->name(), i);
        if (auto m = f->min(); m && *m != 0 && (lo == 0 || *m < lo)) lo = *m;
        if (auto m = f->max(); m && *m != 0 && (hi == 0 || *m > hi)) hi = *m;
    }
    if (firstIndex < 0) return;
    std::int32_t spanMin = 0, spanMax = 0;
    if (catalogue_) {
        // Keeps the widest span over the makes and models in the reading; a 0 counts as unknown
        // and is passed over.
        auto widen = [&](std::int32_t mn, std::int32_t mx) {
            if (mn != 0 && (spanMin == 0 || mn < spanMin)) spanMin = mn;
            if (mx != 0 && (spanMax == 0 || mx > spanMax)) spanMax = mx;
        };
        for (const auto& f : facets) {
            if (f->facetType() == ZHFacetTypeMake) {
                if (auto make = catalogue_->makeForMakeName(f->name())) widen(make->minYear(), make->maxYear());
            } else if (f->facetType() == ZHFacetTypeModel) {
                if (auto model = catalogue_->modelForMakeModelName(f->fullName())) widen(model->minYear(), model->maxYear());
            }
        }
    }
    bool corrected = false;
    // With a span of 2005 to 2012, a single 2015 becomes 2012 and 2001 becomes 2005, and the
    // reading turns into a suggestion, as it no longer says what was typed. A year inside the
    // span, or an unknown span, leaves the reading untouched.
    if (lo == hi) {
        if (spanMin == 0 || spanMax == 0) return;
        if (lo < spanMin) lo = hi = spanMin, corrected = true;
        else if (lo > spanMax) lo = hi = spanMax, corrected = true;
        if (!corrected) return;
    }
    auto range = ZHFacet::facetRangeWithFacetTypeMinMax(ZHFacetTypeYear, lo, hi);
    // Erased from the back so that the earlier positions stay right; the first year is kept and
    // overwritten next.
    for (std::size_t k = noted.size(); k-- > 1;) facets.erase(facets.begin() + static_cast<long>(noted[k].second));
    facets[static_cast<std::size_t>(firstIndex)] = range;
    auto& key = p.fastString();
    for (std::size_t k = 0; k < noted.size(); ++k)
        key = os::text::replacing(key, noted[k].first, k == 0 ? range->name() : std::string());
    if (corrected) p.setIsSuggestion(true);
}

ZVSearchRepository::Results ZVSearchRepository::sortAndRemoveRedundancies(Permutations permutations) const {
    auto uncovered = [](const ZVSearchRepositoryPermutation& p) {
        // Counts the facet words the text left open. For "acme", the make Acme scores 1 - 1 = 0
        // and the model Acme Roadster 2 - 1 = 1, so the make comes first.
        return static_cast<long>(p.facetTokenCount()) - static_cast<long>(p.matchCount());
    };
    // Fewer facets win, then fewer open words; ties keep the order in which they were found.
    // Duplicates are already gone by now.
    os::stableSort(permutations, [&](const auto& a, const auto& b) {
        if (a->facets().size() != b->facets().size()) return a->facets().size() < b->facets().size();
        return uncovered(*a) < uncovered(*b);
    });
    // Both lists exist even when nothing was found, and addModelYears() relies on that.
    Results results(2);
    for (const auto& p : permutations) results[p->isSuggestion() ? 1 : 0].push_back(p->facets());
    return results;
}

// Offers the single years of a model when the best exact reading, or the sole suggestion if there
// is no exact one, is that model and nothing else.
void ZVSearchRepository::addModelYears(Results& results) const {
    const Reading* top = nullptr;
    if (!results[0].empty())
        top = &results[0].front();
    else if (results[1].size() == 1)
        top = &results[1].front();
    if (!top || top->size() != 1 || top->front()->facetType() != ZHFacetTypeModel || !catalogue_) return;
    // A reference of its own is needed, since the inserts below can move the reading `top` points
    // to.
    auto modelFacet = top->front();
    auto model = catalogue_->modelForMakeModelName(modelFacet->fullName());
    if (!model || model->minYear() <= 0 || model->maxYear() < model->minYear()) return;
    std::size_t at = results[0].empty() ? 1 : 0;
    for (std::int32_t year = model->minYear(); year <= model->maxYear(); ++year) {
        auto it = index_.yearFacetsByToken.find(std::to_string(year));
        if (it == index_.yearFacetsByToken.end()) continue;
        auto& list = results[1];
        // Each year goes in at the same place and pushes the earlier ones back, so 2010 to 2012
        // ends as 2012, 2011, 2010. They lead the suggestions, or follow the model when it is the
        // suggestion itself.
        list.insert(list.begin() + static_cast<long>(std::min(at, list.size())), Reading{it->second, modelFacet});
    }
}
