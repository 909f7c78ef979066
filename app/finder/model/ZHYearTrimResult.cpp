/*
 * Turns a reply dictionary into years, trims and styles, and tracks which of them is chosen. The
 * result builder hands the caller's publication state down through the trims to their styles,
 * where it decides which figure price() uses. Styles are sorted while their trim is built, because
 * the trims are then ranked by the price of their first style. The choice is kept as indexes: the
 * result holds those for year and trim, and a trim holds the one for its style.
 */
#include "app/finder/model/ZHYearTrimResult.h"

#include <algorithm>

#include "app/finder/model/ZHStyle.h"
#include "app/vehicles/ZVJSONRead.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "os/base/Algorithm.h"

namespace {

// Absent values print as "(null)", so a description tells a missing number from a real 0.
std::string text(const std::optional<std::string>& s) { return s.value_or("(null)"); }
std::string text(const std::optional<std::int64_t>& n) { return n ? std::to_string(*n) : "(null)"; }
// Strings are written as they are, other items through their description(). Two features "ABS" and
// "GPS" give "(ABS, GPS)"; an empty list gives "()".
template <class T>
std::string list(const std::vector<T>& items) {
    std::string out = "(";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) out += ", ";
        if constexpr (std::is_same_v<T, std::string>) out += items[i];
        else out += items[i]->description();
    }
    return out + ")";
}

}  // namespace

os::Ref<ZHYTRYear> ZHYTRYear::initWithDictionary(const os::Value& d) {
    auto y = os::make<ZHYTRYear>();
    auto ps = zvjson::text(d, "publicationState");
    y->publicationState_ = ps ? publicationStateFromString(std::string_view(*ps)) : 0;
    // States outside 0 to 3 fall back to 0, the same value a missing text gets.
    if (y->publicationState_ < 0 || y->publicationState_ > 3) y->publicationState_ = 0;
    y->year_ = zvjson::integer(d, "year");
    y->modelYearId_ = zvjson::integer(d, "modelYearId");
    y->enhancedPhotoUrl_ = zvjson::text(d, "photoSrc");
    return y;
}

std::string ZHYTRYear::description() const {
    return text(year_) + " - " + text(modelYearId_) + " - " + text(enhancedPhotoUrl_);
}

// The state comes from the caller and is not read from the dictionary, unlike that of a year.
os::Ref<ZHYTRStyle> ZHYTRStyle::initWithDictionaryPublicationState(const os::Value& d, std::int32_t state) {
    auto s = os::make<ZHYTRStyle>();
    s->name_ = zvjson::text(d, "name");
    s->grp_ = zvjson::integer(d, "grp");
    s->msrp_ = zvjson::integer(d, "msrp");
    s->destination_ = zvjson::integer(d, "destination");
    s->styleId_ = zvjson::integer(d, "styleId");
    s->usedGrp_ = zvjson::integer(d, "usedGrp");
    s->invoice_ = zvjson::integer(d, "invoice");
    s->features_ = zvjson::texts(d, "features").value_or(std::vector<std::string>{});
    s->publicationState_ = state;
    return s;
}

// With MSRP 20000, destination 900 and used GRP 15000, states 1 and 2 give 15000 and other states
// give 20900.
std::int64_t ZHYTRStyle::price() const {
    if (publicationState_ == 1 || publicationState_ == 2) return usedGrp_.value_or(0);
    return msrp_.value_or(0) + destination_.value_or(0);
}

std::string ZHYTRStyle::description() const { return text(name_) + " - " + text(styleId_); }

os::Ref<ZHYTRTrim> ZHYTRTrim::initWithDictionaryPublicationState(const os::Value& d, std::int32_t state) {
    auto t = os::make<ZHYTRTrim>();
    t->name_ = zvjson::text(d, "name");
    t->features_ = zvjson::texts(d, "features").value_or(std::vector<std::string>{});
    // The comparison is by character code, so upper-case letters sort before lower-case ones.
    os::stableSort(t->features_, [](const std::string& a, const std::string& b) { return a < b; });
    if (const os::Array* styles = zvjson::array(d, "styles")) {
        for (const auto& s : *styles)
            if (s.dictionary()) t->styles_.push_back(ZHYTRStyle::initWithDictionaryPublicationState(s, state));
        // This order also fixes the trim's rank in the result, which looks at the first style.
        // That style has the lowest GRP, not necessarily the lowest price().
        os::stableSort(t->styles_, [](const os::Ref<ZHYTRStyle>& a, const os::Ref<ZHYTRStyle>& b) {
            return a->grp().value_or(0) < b->grp().value_or(0);
        });
    }
    return t;
}

// A trim without styles yields null even though its index starts at 0, so callers must test the
// result.
os::Ref<ZHYTRStyle> ZHYTRTrim::selectedStyle() const {
    return selectedStyleIndex_ < styles_.size() ? styles_[selectedStyleIndex_] : nullptr;
}

std::string ZHYTRTrim::description() const { return text(name_) + " - " + list(styles_) + " - " + list(features_); }

os::Ref<ZHYearTrimResult> ZHYearTrimResult::initWithDictionaryPublicationState(const os::Value& d, std::int32_t state) {
    auto r = os::make<ZHYearTrimResult>();
    if (const os::Array* trims = zvjson::array(d, "trims")) {
        for (const auto& t : *trims)
            if (t.dictionary()) r->trims_.push_back(ZHYTRTrim::initWithDictionaryPublicationState(t, state));
        // A trim without styles counts as price 0 and so sorts ahead of trims with a positive
        // price.
        auto price = [](const os::Ref<ZHYTRTrim>& t) { return t->styles().empty() ? 0 : t->styles().front()->price(); };
        os::stableSort(r->trims_, [&](const auto& a, const auto& b) { return price(a) < price(b); });
    }
    if (const os::Array* years = zvjson::array(d, "years")) {
        // Collected apart from the member so that yearPhotos_ becomes set, perhaps to an empty
        // list, just when the reply has a "years" array.
        std::vector<os::Ref<ZHYTRYear>> list;
        for (const auto& y : *years)
            if (y.dictionary()) list.push_back(ZHYTRYear::initWithDictionary(y));
        os::stableSort(list, [](const auto& a, const auto& b) { return a->year().value_or(0) < b->year().value_or(0); });
        r->yearPhotos_ = std::move(list);
    }
    if (auto common = zvjson::texts(d, "commonFeatures")) r->commonTrimFeatures_ = std::move(*common);
    return r;
}

os::Ref<ZHYTRYear> ZHYearTrimResult::selectedYear() const {
    return yearPhotos_ && selectedYearIndex_ < yearPhotos_->size() ? (*yearPhotos_)[selectedYearIndex_] : nullptr;
}

os::Ref<ZHYTRTrim> ZHYearTrimResult::selectedTrim() const {
    return selectedTrimIndex_ < trims_.size() ? trims_[selectedTrimIndex_] : nullptr;
}

// Year and trim are matched independently, and a part without a match keeps its earlier selection.
// The submodel identifier is taken over in either case.
void ZHYearTrimResult::setSelectedStyle(const ZHStyle& style) {
    if (yearPhotos_)
        for (std::size_t i = 0; i < yearPhotos_->size(); ++i)
            if ((*yearPhotos_)[i]->year() == style.year()) {
                selectedYearIndex_ = i;
                break;
            }
    bool found = false;
    for (std::size_t t = 0; t < trims_.size() && !found; ++t)
        for (std::size_t s = 0; s < trims_[t]->styles().size(); ++s)
            if (style.styleId() && trims_[t]->styles()[s]->styleId() == style.styleId()) {
                selectedTrimIndex_ = t;
                trims_[t]->updateUserStyleSelection(s);
                // The break leaves just the inner loop; this flag ends the outer one, so the first
                // matching trim wins.
                found = true;
                break;
            }
    subModelIdentifier_ = style.subModelIdentifier();
}

// The index is stored unchecked; selectedYear() answers null if it is out of range. Choosing a
// year also returns to the first trim and its first style.
void ZHYearTrimResult::updateUserYearSelection(std::size_t index) {
    selectedYearIndex_ = index;
    updateUserTrimSelection(0);
}

// An index past the end leaves the selection as it was. A valid one also resets that trim's style
// to the first, dropping a style chosen there before.
void ZHYearTrimResult::updateUserTrimSelection(std::size_t index) {
    if (index >= trims_.size()) return;
    selectedTrimIndex_ = index;
    trims_[index]->updateUserStyleSelection(0);
}

std::string ZHYearTrimResult::description() const {
    return list(trims_) + " - " + (yearPhotos_ ? list(*yearPhotos_) : std::string("(null)")) + " - " +
           list(commonTrimFeatures_);
}
