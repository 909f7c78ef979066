/*
 * Makes facets from a type and name, from their stored form or from a pair of bounds, and derives
 * the texts shown, sent and tracked from them. The full name is computed at creation and is, with
 * the type, what isEqual() and hash() use, so a change of name changes the facet's identity. The
 * list functions at the end rely on that equality to keep duplicates out.
 */
#include "app/finder/model/ZHFacet.h"

#include <cmath>
#include <functional>

#include "app/core/ZCJSONUtility.h"
#include "app/vehicles/ZVJSONRead.h"

namespace {

// An absent bound, or one that has no integer form, reads "0".
std::string integerText(std::optional<double> v) {
    return std::to_string(ZCJSONUtility::integerFromDouble<long long>(v).value_or(0));
}

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    // Only the bytes A to Z change, so accented letters in UTF-8 stay as they are, whatever the
    // locale.
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace

ZHFacet::ZHFacet(std::int32_t type, std::string name) : name_(std::move(name)), facetType_(type) { computeFullName(); }

ZHFacet::ZHFacet(std::int32_t type, std::string name, std::optional<std::string> detailName)
    : name_(std::move(name)), facetType_(type), detailname_(std::move(detailName)) {
    computeFullName();
}

os::Ref<ZHFacet> ZHFacet::initWithFacetTypeName(std::int32_t type, std::string name) {
    return os::make<ZHFacet>(type, std::move(name));
}

os::Ref<ZHFacet> ZHFacet::initWithFacetTypeNameDetailName(std::int32_t type, std::string name,
                                                          std::optional<std::string> detailName) {
    return os::make<ZHFacet>(type, std::move(name), std::move(detailName));
}

// The full name is not read but computed again, which is why that comes after type, name and
// detail name are set. An extended name is not read either.
os::Ref<ZHFacet> ZHFacet::initWithDictionary(const os::Value& d) {
    auto f = os::make<ZHFacet>();
    f->facetType_ = zvjson::integer<std::int32_t>(d, "facetType").value_or(0);
    f->name_ = zvjson::text(d, "name").value_or("");
    f->detailname_ = zvjson::text(d, "detailname");
    f->min_ = zvjson::number(d, "min");
    f->max_ = zvjson::number(d, "max");
    f->computeFullName();
    return f;
}

void ZHFacet::computeFullName() {
    // For a model, detail name "A" and name "B" give "A B"; without a detail name the result is "
    // B", with the leading blank.
    fullName_ = facetType_ == ZHFacetTypeModel ? detailname_.value_or("") + " " + name_ : name_;
}

// Hash and equality follow the full name, so a facet that serves as a key in a hashed map must not
// be renamed while it is there.
void ZHFacet::setName(std::string name) {
    name_ = std::move(name);
    fullName_ = name_;
}

os::Ref<ZHFacet> ZHFacet::newCarOnlyFacet() { return os::make<ZHFacet>(ZHFacetTypeYear, "New"); }
os::Ref<ZHFacet> ZHFacet::usedCarOnlyFacet() { return os::make<ZHFacet>(ZHFacetTypeYear, "Used"); }
os::Ref<ZHFacet> ZHFacet::cpoCarOnlyFacet() {
    auto f = os::make<ZHFacet>(ZHFacetTypeYear, "Cpo");
    f->extendedName_ = "Certified Pre-Owned";
    return f;
}
os::Ref<ZHFacet> ZHFacet::newBasePriceFacet() {
    auto f = os::make<ZHFacet>(ZHFacetTypePrice, "BasePriceFacet");
    // The bounds are set directly, so the name stays "BasePriceFacet"; the range text comes from
    // trackingValue(), which gives "$5k +" here.
    f->min_ = 5000;
    f->max_ = kOpenPriceMaximum;
    return f;
}
os::Ref<ZHFacet> ZHFacet::facetWithFacetType(std::int32_t type) { return os::make<ZHFacet>(type, "BaseFacet"); }

os::Ref<ZHFacet> ZHFacet::facetRangeWithFacetTypeMinMax(std::int32_t type, std::optional<double> min,
                                                        std::optional<double> max) {
    auto f = os::make<ZHFacet>();
    f->facetType_ = type;
    f->min_ = min;
    f->max_ = max;
    // Needs the type and both bounds in place. For types other than year and price the name is
    // empty, so two such ranges are equal whatever their bounds.
    f->setName(nameForRange(*f).value_or(""));
    return f;
}

// Years 2012 to 2015 give "2012 - 2015", 2015 to 2015 gives "2015", and 2012 without a maximum
// gives "2012 +". Prices are cut to whole thousands, so 12500 to 20000 reads "$12k - $20k". Other
// types have no range text.
std::optional<std::string> ZHFacet::nameForRange(const ZHFacet& f) {
    if (f.facetType_ == ZHFacetTypeYear) {
        auto asInt = [](std::optional<double> v) { return ZCJSONUtility::integerFromDouble<long long>(v); };
        // Two absent bounds also compare equal; the test of the maximum keeps them from being
        // taken for a single year.
        if (asInt(f.max_) == asInt(f.min_) && f.max_) return integerText(f.max_);
        if (f.max_) return integerText(f.min_) + " - " + integerText(f.max_);
        return integerText(f.min_) + " +";
    }
    if (f.facetType_ == ZHFacetTypePrice) {
        long long lo = ZCJSONUtility::integerFromDouble<long long>(f.min_).value_or(0) / 1000;
        long long hi = ZCJSONUtility::integerFromDouble<long long>(f.max_).value_or(0);
        // Only exactly 80000 means no upper limit; a maximum of 90000 is written out as "$90k".
        if (hi == static_cast<long long>(kOpenPriceMaximum)) return "$" + std::to_string(lo) + "k +";
        return "$" + std::to_string(lo) + "k - $" + std::to_string(hi / 1000) + "k";
    }
    return std::nullopt;
}

// "4-Door X" becomes "4doorx"; letters outside ASCII are dropped, not replaced.
std::string ZHFacet::normalizedString(std::string_view text) {
    std::string out;
    for (char c : lowerAscii(text))
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out.push_back(c);
    return out;
}

std::string ZHFacet::extendedName() const {
    return extendedName_ && !extendedName_->empty() ? *extendedName_ : name_;
}

std::string ZHFacet::headerName() const {
    // Indexed by the facet type, so the order must follow ZHFacetType. A type read from a stored
    // dictionary may be any number, hence the range check.
    static const char* names[] = {"Make", "Type", "Features", "Price", "Year", "Model"};
    return facetType_ >= 0 && facetType_ < kTypeCount ? names[facetType_] : "Unknown";
}

std::string ZHFacet::parameterName() const {
    static const char* names[] = {"make", "finderVehicleType", "features", "Price", "Year", "makeModels"};
    return facetType_ >= 0 && facetType_ < kTypeCount ? names[facetType_] : "Unknown";
}

std::string ZHFacet::trackingName() const {
    static const char* names[] = {"srpmake", "type", "feature", "price", "srpyear", "Unknown"};
    return facetType_ >= 0 && facetType_ < kTypeCount ? names[facetType_] : "Unknown";
}

// Detail name and name joined by a plus sign for a model, empty for every other type.
std::string ZHFacet::formattedName() const {
    return facetType_ == ZHFacetTypeModel ? detailname_.value_or("") + "+" + name_ : std::string();
}

std::string ZHFacet::trackingValue() const {
    if (facetType_ == ZHFacetTypePrice) return nameForRange(*this).value_or("");
    if (facetType_ == ZHFacetTypeYear) {
        // The publication states are year facets without bounds, told apart only by name; they
        // must be caught before nameForRange(), which would turn them into "0 +".
        if (name_ == "New") return "only_new";
        if (name_ == "Used") return "used";
        if (name_ == "Cpo") return "cpo";
        return nameForRange(*this).value_or("");
    }
    return name_;
}

// Absent fields are left out, and initWithDictionary reads the same keys back. The extended name
// is not stored.
os::Value ZHFacet::dictionaryValue() const {
    os::Dictionary d;
    d["name"] = name_;
    if (detailname_) d["detailname"] = *detailname_;
    d["facetType"] = facetType_;
    if (min_) d["min"] = *min_;
    if (max_) d["max"] = *max_;
    return d;
}

os::Ref<ZHFacet> ZHFacet::copy() const {
    auto f = os::make<ZHFacet>();
    f->facetType_ = facetType_;
    f->name_ = name_;
    f->detailname_ = detailname_;
    f->min_ = min_;
    f->max_ = max_;
    // Copied, not computed, because setName() may have given a model a full name without its make;
    // this keeps the copy equal to the original.
    f->fullName_ = fullName_;
    return f;
}

// 0 means only that the names match without regard to case; the facets may still differ in type or
// full name.
int ZHFacet::compare(const ZHFacet& other) const {
    std::string a = lowerAscii(name_), b = lowerAscii(other.name_);
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool ZHFacet::isEqual(const os::Object& other) const {
    auto* f = dynamic_cast<const ZHFacet*>(&other);
    // Bounds take no part: two facets of one type and full name are equal even when their ranges
    // differ.
    return f && f->facetType_ == facetType_ && f->fullName_ == fullName_;
}

std::size_t ZHFacet::hash() const {
    return std::hash<std::string>()(fullName_) + static_cast<std::size_t>(facetType_);
}

std::string ZHFacet::description() const {
    if (!isRange()) return parameterName() + ":" + name_;
    // A missing bound is shown as "*".
    auto bound = [](std::optional<double> v) { return v ? os::Value(*v).description() : std::string("*"); };
    return parameterName() + ":" + name_ + "[" + bound(min_) + "-" + bound(max_) + "]";
}

bool ZHFacetListContains(const ZHFacetList& list, const ZHFacet& facet) {
    for (const auto& f : list)
        if (f && f->isEqual(facet)) return true;
    return false;
}

bool ZHFacetListAdd(ZHFacetList& list, const os::Ref<ZHFacet>& facet) {
    // A null facet is refused, so lists filled through here hold no empty entries. The check walks
    // the whole list at each call.
    if (!facet || ZHFacetListContains(list, *facet)) return false;
    list.push_back(facet);
    return true;
}
