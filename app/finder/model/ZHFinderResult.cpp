/*
 * Writes a facet selection out as the query of a styles-and-facets request and reads the reply
 * back into styles, offered facets and a possibly revised selection. The factories and update
 * methods all end in one template, readReply, so a plain value and a compact document follow the
 * same rules. The selection has to be set before a reply is read, because it decides which
 * publication state a style gets. The flag hasYearRange_ is reset and set by the query writer, and
 * the reader can then raise it. Equality, hash, title, tracking and the stored form all work from
 * the selection.
 */
#include "app/finder/model/ZHFinderResult.h"

#include <cctype>
#include <cmath>

#include "app/core/ZCJSONUtility.h"
#include "app/finder/model/ZHStyle.h"
#include "app/vehicles/ZVJSONRead.h"
#include "os/device/Device.h"
#include "os/text/PercentEncoding.h"

namespace {

// Characters outside this set are percent-encoded, so a name holding a separator cannot split the
// query: "A&B" goes out as "A%26B".
constexpr os::AsciiSet kUnreserved("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");

// The cast to unsigned char is needed because std::toupper is undefined for negative values, which
// bytes beyond ASCII can be where char is signed.
std::string upper(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A bound with no integer form counts as 0 here, so the query and the tracking text get a number
// in every case.
long long integerOf(double v) { return ZCJSONUtility::integerFromDouble<long long>(v).value_or(0); }

}  // namespace

// Goes through the setter so that a selection passed in also loses its duplicates, which isEqual
// depends on.
ZHFinderResult::ZHFinderResult(ZHFacetList selected) { setSelectedFacets(selected); }

// The argument must not be this object's own list, since that is emptied before the loop reads the
// argument.
void ZHFinderResult::setSelectedFacets(const ZHFacetList& facets) {
    selectedFacets_.clear();
    for (const auto& f : facets) ZHFacetListAdd(selectedFacets_, f);
}

// The selection goes in first because readReply takes the wanted publication states from it; a
// selection named in the reply then replaces it.
os::Ref<ZHFinderResult> ZHFinderResult::initWithDictionaryAndSelectedFacetsFacetsOnly(const os::Value& reply,
                                                                                      const ZHFacetList& selected,
                                                                                      bool facetsOnly) {
    auto r = os::make<ZHFinderResult>(selected);
    r->updateWithDictionaryFacetsOnly(reply, facetsOnly);
    return r;
}

os::Ref<ZHFinderResult> ZHFinderResult::initWithDictionary(const os::Value& reply) {
    auto r = os::make<ZHFinderResult>();
    r->updateWithDictionaryFacetsOnly(reply, false);
    return r;
}

os::Ref<ZHFinderResult> ZHFinderResult::initWithDictionaryAndSelectedFacetsFacetsOnly(const os::JSONContent& reply,
                                                                                      const ZHFacetList& selected,
                                                                                      bool facetsOnly) {
    auto r = os::make<ZHFinderResult>(selected);
    r->updateWithDictionaryFacetsOnlyIdiom(reply, facetsOnly, currentIdiom());
    return r;
}

os::Ref<ZHFinderResult> ZHFinderResult::initWithDictionary(const os::JSONContent& reply) {
    auto r = os::make<ZHFinderResult>();
    r->updateWithDictionaryFacetsOnlyIdiom(reply, false, currentIdiom());
    return r;
}

// Not const, since it works out hasYearRange_ afresh as it goes. Each piece ends in "&", so pieces
// can be joined in any number. With nothing selected, a full phone request gives
// "publicationState=New&facetsOnly=false&".
std::string ZHFinderResult::queryStringForPlatformFacetsOnly(int idiom, bool facetsOnly) {
    hasYearRange_ = false;
    bool model = false;
    std::vector<std::string> states;
    std::string q;
    for (const auto& f : selectedFacets_) {
        if (!f) continue;
        bool range = f->isRange();
        if (f->facetType() == ZHFacetTypeModel) model = true;
        // A range counts as a year range only when its whole years differ: 2015 to 2018 does, 2015
        // to 2015 does not.
        if (f->facetType() == ZHFacetTypeYear && range && f->min() && f->max() &&
            integerOf(*f->min()) != integerOf(*f->max()))
            hasYearRange_ = true;
        // A year facet without a range carries a publication state as its name. These are held
        // back so that they leave as one parameter after the loop.
        if (f->facetType() == ZHFacetTypeYear && !range) {
            states.push_back(f->name());
            continue;
        }
        if (!range) {
            std::string value = f->facetType() == ZHFacetTypeModel ? f->fullName() : f->name();
            q += f->parameterName() + "=" + os::percentEncode(value, kUnreserved) + "&";
            continue;
        }
        // A missing bound is left out, which leaves that side of the range open. An upper bound
        // equal to kOpenPriceMaximum is treated the same way, so such a range sends just its
        // minimum.
        if (f->min()) q += "min" + f->parameterName() + "=" + std::to_string(integerOf(*f->min())) + "&";
        if (f->max() && integerOf(*f->max()) != static_cast<long long>(ZHFacet::kOpenPriceMaximum))
            q += "max" + f->parameterName() + "=" + std::to_string(integerOf(*f->max())) + "&";
    }
    // The names are encoded one by one and the commas between them stay plain: New and Used give
    // "publicationState=New,Used&".
    if (!states.empty()) {
        q += "publicationState=";
        for (std::size_t i = 0; i < states.size(); ++i) q += (i ? "," : "") + os::percentEncode(states[i], kUnreserved);
        q += "&";
    }
    // This default applies to an empty selection alone. With a make selected and no state, no
    // publicationState is sent.
    if (selectedFacets_.empty()) q += "publicationState=New&";
    if (idiom != 1 && !facetsOnly && (hasYearRange_ || model)) q += "platform=iphone&";
    q += std::string("facetsOnly=") + (facetsOnly ? "true" : "false") + "&";
    return q;
}

// Whatever is not a tablet is handled as a phone.
int ZHFinderResult::currentIdiom() {
    return os::Device::currentDevice()->userInterfaceIdiom() == os::UserInterfaceIdiom::Pad ? 1 : 0;
}

void ZHFinderResult::updateWithDictionaryFacetsOnly(const os::Value& reply, bool facetsOnly) {
    updateWithDictionaryFacetsOnlyIdiom(reply, facetsOnly, currentIdiom());
}

void ZHFinderResult::updateWithDictionaryFacetsOnlyIdiom(const os::Value& reply, bool facetsOnly, int idiom) {
    readReply(reply, facetsOnly, idiom);
}

void ZHFinderResult::updateWithDictionaryFacetsOnlyIdiom(const os::JSONContent& reply, bool facetsOnly, int idiom) {
    // The visitor receives the root in the form the content holds, and readReply is instantiated
    // for each form.
    reply.visit([&](const auto& root) { readReply(root, facetsOnly, idiom); });
}

namespace {

// These overloads let readReply hand a facet dictionary on from either form: a Value passes by
// reference, a compact node is converted first.
const os::Value& asValue(const os::Value& v) { return v; }
os::Value asValue(const os::CompactDocument::Node& n) { return n.toValue(); }

}  // namespace

// Styles and submodels are dropped before the reply is checked, so a reply that is no dictionary
// leaves none behind but keeps the earlier facets, photo and selection. A facets-only read skips
// the styles and leaves that list empty.
template <class JSON> void ZHFinderResult::readReply(const JSON& reply, bool facetsOnly, int idiom) {
    styles_.clear();
    submodels_.clear();
    if (!reply.isDictionary()) return;
    if (!facetsOnly) {
        bool isNew = false, isUsed = false, isCpo = false;
        for (const auto& f : selectedFacets_) {
            auto n = upper(f->name());
            isNew |= n == "NEW";
            isUsed |= n == "USED";
            isCpo |= n == "CPO";
        }
        auto iconPaths = zvjson::dictionary(reply, "technologyIconPaths");
        // Icon paths come from one table for the whole reply, looked up by technology name. Other
        // years are built without them.
        auto build = [&](const JSON& object, bool icons) {
            auto s = ZHStyle::initWithDictionaryForTablet(object, idiom == 1);
            if (icons && iconPaths)
                for (const auto& tech : s->technologies())
                    if (tech->name()) tech->setTitledIconPath(zvjson::text(*iconPaths, *tech->name()));
            return s;
        };
        // Builds a second, separate object from the same JSON, so that one catalogue entry can be
        // listed under two states without the two sharing a state.
        auto withState = [&](const JSON& object, std::int32_t state, bool icons) {
            auto s = build(object, icons);
            s->setPublicationState(state);
            return s;
        };
        if (auto styles = zvjson::array(reply, "styles")) {
            for (const JSON& object : zvjson::elements(*styles)) {
                if (!object.isDictionary()) continue;
                auto main = build(object, true);
                // With Cpo and Used both selected, a certified twin goes in ahead of the main
                // style; with Cpo alone the main style itself becomes certified and skips the step
                // for state 3. On the phone, an entry of state 3 under Cpo and Used therefore
                // gives two styles: state 2, then state 1.
                if (isCpo && isUsed)
                    styles_.push_back(withState(object, 2, true));
                else if (isCpo)
                    main->setPublicationState(2);
                if (main->publicationState() == 3) {
                    // The selected state; the tablet shows new; the phone, with neither selected,
                    // lists a used twin before the new style.
                    if (isNew || idiom == 1) main->setPublicationState(0);
                    else if (isUsed) main->setPublicationState(1);
                    else {
                        main->setPublicationState(0);
                        styles_.push_back(withState(object, 1, true));
                    }
                }
                styles_.push_back(main);
                // Other years of the same style follow it in the list as styles of their own.
                // Finding one raises hasYearRange_ even when the query held no year range.
                if (auto others = zvjson::dictionary(object, "otherStyles")) {
                    zvjson::forEachEntry(*others, [&](std::string_view, const JSON& other) {
                        if (!other.isDictionary()) return;
                        hasYearRange_ = true;
                        auto s = build(other, false);
                        // As for the main style, the tablet shows an other year once, new.
                        if (isNew || (idiom == 1 && !isUsed)) s->setPublicationState(0);
                        else if (isUsed) s->setPublicationState(1);
                        else {
                            s->setPublicationState(0);
                            styles_.push_back(withState(other, 1, false));
                        }
                        styles_.push_back(s);
                    });
                }
            }
        }
    }
    FacetsByType facets;
    // The position in this array is also the facet type and the index into the result, so the
    // order of the keys must match the type numbers 0 to 2.
    const char* keys[] = {"facet-makes", "facet-types", "facet-features"};
    for (int type = 0; type < 3; ++type)
        if (auto names = zvjson::texts(reply, keys[type]))
            for (const auto& n : *names) facets[type].push_back(ZHFacet::initWithFacetTypeName(type, n));
    // The make is kept as the model facet's detail name, from which trackingParams later reports
    // it.
    if (auto byMake = zvjson::dictionary(reply, "facet-models-by-make"))
        zvjson::forEachEntry(*byMake, [&](std::string_view make, const JSON& models) {
            for (const JSON& m : zvjson::elements(models))
                if (auto name = m.text())
                    facets[ZHFacetTypeModel].push_back(ZHFacet::initWithFacetTypeNameDetailName(
                        ZHFacetTypeModel, std::string(*name), std::string(make)));
        });
    // The offered facets are replaced as a whole, so lists missing from this reply end up empty
    // instead of keeping older entries.
    availableFacetsByType_ = std::move(facets);
    // A reply without this key leaves the earlier photo in place.
    if (reply.find("photoSrc")) photoSrc_ = zvjson::text(reply, "photoSrc");
    // Comes after the styles on purpose: their states were chosen from the selection that was
    // sent, and this replaces it. Without the key the sent selection stays.
    if (auto selected = zvjson::array(reply, "selectedFacets")) {
        ZHFacetList list;
        for (const JSON& d : zvjson::elements(*selected))
            if (d.isDictionary()) ZHFacetListAdd(list, ZHFacet::initWithDictionary(asValue(d)));
        selectedFacets_ = std::move(list);
    }
}

std::string ZHFinderResult::title() const {
    std::string t;
    for (std::size_t i = 0; i < selectedFacets_.size(); ++i) t += (i ? "\n" : "") + selectedFacets_[i]->name();
    return t;
}

// Uses the keys that readReply reads, so initWithDictionary can restore the selection and photo
// from it. Styles and offered facets are not stored.
os::Value ZHFinderResult::dictionaryValue() const {
    os::Array facets;
    for (const auto& f : selectedFacets_) facets.push_back(f->dictionaryValue());
    os::Dictionary d;
    d["selectedFacets"] = std::move(facets);
    if (photoSrc_) d["photoSrc"] = *photoSrc_;
    return d;
}

bool ZHFinderResult::isEqual(const os::Object& other) const {
    auto* r = dynamic_cast<const ZHFinderResult*>(&other);
    if (!r) return false;
    if (r == this) return true;
    // Both lists hold no duplicates, so equal sizes and inclusion one way make equal sets.
    if (r->selectedFacets_.size() != selectedFacets_.size()) return false;
    for (const auto& f : selectedFacets_)
        if (!ZHFacetListContains(r->selectedFacets_, *f)) return false;
    return true;
}

// A sum does not depend on order, so two results that isEqual calls equal hash alike however their
// facets are arranged.
std::size_t ZHFinderResult::hash() const {
    std::size_t h = 0;
    for (const auto& f : selectedFacets_) h += f->hash();
    return h;
}

// The fallback to all three states needs a selection without year facets. Used with Cpo gives {1,
// 2}, while a year range alone gives {0}.
std::set<std::int32_t> ZHFinderResult::selectedPublicationStates() const {
    std::set<std::int32_t> states;
    for (const auto& f : selectedFacets_) {
        if (f->facetType() != ZHFacetTypeYear) continue;
        auto n = upper(f->name());
        states.insert(n == "USED" ? 1 : n == "CPO" ? 2 : 0);
    }
    if (states.empty()) states = {0, 1, 2};
    return states;
}

bool ZHFinderResult::canRemoveFacet(const ZHFacet& facet) const { return canRemoveFacetOnIdiom(facet, currentIdiom()); }

// Keeps the phone from losing its last year facet: with New and Used selected either can go, with
// New alone it cannot.
bool ZHFinderResult::canRemoveFacetOnIdiom(const ZHFacet& facet, int idiom) const {
    if (idiom == 1 || facet.facetType() != ZHFacetTypeYear) return true;
    for (const auto& f : selectedFacets_)
        if (f->facetType() == ZHFacetTypeYear && !f->isEqual(facet)) return true;
    return false;
}

void ZHFinderResult::resetSelected() {
    ZHFacetList kept;
    for (const auto& f : selectedFacets_)
        if (f->facetType() == ZHFacetTypeYear) kept.push_back(f);
    selectedFacets_ = std::move(kept);
}

// The facets themselves are shared with the original, as the lists hold references. The browsed
// facets and hasYearRange_ start at their defaults in the clone.
os::Ref<ZHFinderResult> ZHFinderResult::clone() const {
    auto r = os::make<ZHFinderResult>();
    r->submodels_ = submodels_;
    r->availableFacetsByType_ = availableFacetsByType_;
    r->photoSrc_ = photoSrc_;
    r->selectedFacets_ = selectedFacets_;
    r->minPrice_ = minPrice_;
    r->maxPrice_ = maxPrice_;
    return r;
}

// The single values "make" and "model" keep the last facet seen, while the joined lists gather
// them all. Make A followed by model X of make B gives make "B" and findermake "A,B".
os::Dictionary ZHFinderResult::trackingParams() const {
    os::Dictionary d;
    std::string makes, types, features;
    std::optional<std::string> price, year;
    auto append = [](std::string& list, const std::string& item) { list += (list.empty() ? "" : ",") + item; };
    auto text = [](double v) { return std::to_string(integerOf(v)); };
    for (const auto& f : selectedFacets_) {
        switch (f->facetType()) {
            case ZHFacetTypeMake:
                d["make"] = f->name();
                append(makes, f->name());
                break;
            case ZHFacetTypeModel:
                d["make"] = f->detailname().value_or("");
                d["model"] = f->name();
                append(makes, f->detailname().value_or(""));
                break;
            case ZHFacetTypeType: append(types, f->name()); break;
            case ZHFacetTypeFeatures: append(features, f->name()); break;
            case ZHFacetTypePrice: {
                std::string name = ZHFacet::nameForRange(*f).value_or("");
                std::erase(name, ' ');
                price = name;
                break;
            }
            case ZHFacetTypeYear:
                // "year" is set for a range of one year, whereas "finderyear" is set for each year
                // facet, the last one winning. A range 2015 to 2018 gives finderyear "2015-2018"
                // and no "year"; a missing bound is written as "(null)".
                if (f->min() && f->max() && integerOf(*f->min()) == integerOf(*f->max())) d["year"] = text(*f->min());
                if (f->name() == "New") year = "only_new";
                else if (f->name() == "Used") year = "used";
                else if (f->name() == "Cpo") year = "cpo";
                else year = (f->min() ? text(*f->min()) : "(null)") + "-" + (f->max() ? text(*f->max()) : "(null)");
                break;
            default: break;
        }
    }
    if (!makes.empty()) d["findermake"] = makes;
    if (!types.empty()) d["type"] = types;
    if (!features.empty()) d["feature"] = features;
    if (price) d["price"] = *price;
    if (year) d["finderyear"] = *year;
    return d;
}
