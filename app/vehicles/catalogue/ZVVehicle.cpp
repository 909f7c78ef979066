/*
 * Describes the vehicle a user is looking at and gathers its trims, styles, dealers and reviews.
 * It starts from a catalogue submodel or from a finder style; styles then arrive one at a time,
 * are grouped into trims by name and compete to be the default style. The publication state steers
 * prices, mileage and condition, so it should be set before styles are added. Clearing methods
 * drop loaded content from the styles while the trims themselves stay.
 */
#include "app/pricing/ZVGRPCondition.h"
#include "app/vehicles/styles/ZVFinderStyle.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "app/vehicles/styles/ZVTrim.h"
#include "app/vehicles/catalogue/ZVVehicle.h"

#include <algorithm>
#include <functional>

#include "app/pricing/ZVCPOBenefits.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/dealers/ZVDealerList.h"
#include "app/vehicles/catalogue/ZVMake.h"
#include "app/vehicles/media/ZVVehicleMediaList.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "app/vehicles/safety/ZVSafetyRating.h"
#include "os/base/Algorithm.h"
#include "os/runtime/Clock.h"
#include "os/text/Calendar.h"
#include "os/text/Text.h"

namespace {

// Lower-cases and drops spaces and slashes: "Ab C/D" becomes "abcd".
std::optional<std::string> niceNameOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string out;
    for (char c : os::text::lowercased(*text))
        if (c != ' ' && c != '/') out += c;
    return out;
}

// Unlike niceNameOf, a space turns into a hyphen: "Ab C/D" becomes "ab-cd".
std::optional<std::string> reviewNiceNameOf(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    std::string out;
    for (char c : os::text::lowercased(*text)) {
        if (c == '/') continue;
        out += c == ' ' ? '-' : c;
    }
    return out;
}

std::string orNull(const std::optional<std::string>& s) { return s.value_or("(null)"); }

}  // namespace

void ZVVehicle::setReviews(os::Ref<ZVReviews> v) {
    reviews_ = std::move(v);
    // weak_from_this().lock() yields null instead of throwing when no Ref owns the vehicle yet.
    if (reviews_) reviews_->setVehicle(std::static_pointer_cast<ZVVehicle>(weak_from_this().lock()));
}

// Average condition and 30000 miles are starting values, which initWithSubmodel replaces for some
// states.
ZVVehicle::ZVVehicle() {
    trims_.reserve(5);
    condition_ = ZVGRPCondition::grpConditionForId("AVERAGE");
    mileage_ = 30000;
    dealers_ = ZVDealerList::dealerList();
}

os::Ref<ZVVehicle> ZVVehicle::vehicleWithSubmodel(const ZVSubmodel& submodel) {
    auto v = vehicle();
    v->initWithSubmodel(submodel);
    return v;
}

void ZVVehicle::initWithSubmodel(const ZVSubmodel& submodel) {
    auto modelYear = submodel.modelYear();
    std::int32_t state = 0;
    // The links upwards are weak, so any level may be gone. Without a model year the state stays 0
    // and only the submodel's own fields below are filled.
    if (modelYear) {
        auto model = modelYear->model();
        auto make = model ? model->make() : nullptr;
        make_ = modelYear->makeName();
        makeNiceName_ = make ? make->niceName() : std::nullopt;
        modelNiceName_ = model ? model->niceName() : std::nullopt;
        model_ = modelYear->modelName();
        year_ = std::to_string(modelYear->year());
        state = modelYear->publicationState();
        setPublicationState(state);
    }
    submodelId_ = submodel.submodelId();
    submodel_ = submodel.identifier();
    submodelName_ = submodel.name();
    photo_ = submodel.photo();
    if (state == 2) condition_ = ZVGRPCondition::grpConditionForId("CLEAN");
    if (state == 1 && modelYear) {
        // With no year from the calendar the age comes out negative for a real model year, and the
        // default mileage stays.
        int currentYear = os::Calendar().components(os::Clock::date()).year.value_or(0);
        int age = currentYear - modelYear->year();
        // A 2016 vehicle seen in 2020 is 4 years old and gets 60000. A vehicle of the current or a
        // coming year keeps the 30000 of the constructor.
        if (age >= 1) mileage_ = static_cast<double>(age) * 15000.0;
    }
}

// The style's submodel name and id are taken but submodel_ stays unset, so submodelParam answers
// with the name. Condition and mileage keep the constructor's values whatever the state.
os::Ref<ZVVehicle> ZVVehicle::vehicleWithStyle(const ZVFinderStyle& style) {
    auto v = vehicle();
    v->make_ = style.finderMakeName();
    v->model_ = style.finderModelName();
    if (auto y = style.finderYear()) v->year_ = std::to_string(*y);
    v->submodelName_ = style.finderSubModelName();
    v->submodelId_ = style.finderSubmodelId();
    v->modelLinkCode_ = style.finderModelLinkCode();
    v->setPublicationState(style.finderPublicationState());
    return v;
}

// A nice name from the catalogue wins; one derived from the display name only fills in.
std::optional<std::string> ZVVehicle::makeNiceName() const { return makeNiceName_ ? makeNiceName_ : niceNameOf(make_); }
std::optional<std::string> ZVVehicle::modelNiceName() const {
    return modelNiceName_ ? modelNiceName_ : niceNameOf(model_);
}
std::optional<std::string> ZVVehicle::reviewMakeNiceName() const { return reviewNiceNameOf(make_); }
std::optional<std::string> ZVVehicle::reviewModelNiceName() const { return reviewNiceNameOf(model_); }

void ZVVehicle::setPublicationState(std::int32_t state) {
    publicationState_ = state;
    if (auto name = publicationStateDisplayName(state)) publicationStateName_ = std::move(name);
}

std::optional<std::string> ZVVehicle::submodelParam() const {
    // An empty name counts as missing and gives way to the identifier.
    if (submodelName_ && !submodelName_->empty()) return submodelName_;
    return submodel_;
}

std::string ZVVehicle::name() const {
    // Built once and kept, so make and model must be in place before the first call. fullName
    // keeps its text the same way and includes this one.
    if (!name_) name_ = orNull(make_) + " " + orNull(model_);
    return *name_;
}

std::string ZVVehicle::fullName() const {
    if (!fullName_) fullName_ = orNull(year_) + " " + name() + " " + orNull(submodel_);
    return *fullName_;
}

std::string ZVVehicle::submodelUpdateKey() const {
    return orNull(make_) + ";" + orNull(model_) + ";" + orNull(year_) + ";" + orNull(submodel_) + ";" +
           orNull(publicationStateToString(publicationState_));
}

// Returns a new list in trim order; the list is a copy, but the styles in it are shared with the
// trims.
std::vector<os::Ref<ZVStyle>> ZVVehicle::allStyles() const {
    std::vector<os::Ref<ZVStyle>> all;
    for (const auto& t : trims_) all.insert(all.end(), t->styles().begin(), t->styles().end());
    return all;
}

os::Ref<ZVStyle> ZVVehicle::styleWithId(std::optional<std::int64_t> styleId) const {
    if (!styleId) return nullptr;
    for (const auto& s : allStyles())
        if (s->styleId() == styleId) return s;
    return nullptr;
}

void ZVVehicle::selectStyleWithId(std::optional<std::int64_t> styleId) {
    // An unknown or missing id leaves the earlier selection as it is.
    if (auto s = styleWithId(styleId)) selectedStyle_ = s;
}

os::Ref<ZVStyle> ZVVehicle::styleAtIndexPath(long section, long row) const {
    auto trim = trimAtIndex(section);
    return trim ? trim->styleAtIndex(row) : nullptr;
}

// The inverse of styleAtIndexPath: the third style of the second trim gives section 1, row 2. A
// style whose trim isn't in this vehicle gives nothing.
std::optional<ZVVehicle::IndexPath> ZVVehicle::indexPathForStyle(const os::Ref<ZVStyle>& style) const {
    if (!style) return std::nullopt;
    auto trim = style->trim();
    auto t = std::find(trims_.begin(), trims_.end(), trim);
    if (!trim || t == trims_.end()) return std::nullopt;
    const auto& styles = trim->styles();
    auto s = std::find(styles.begin(), styles.end(), style);
    if (s == styles.end()) return std::nullopt;
    return IndexPath{static_cast<long>(t - trims_.begin()), static_cast<long>(s - styles.begin())};
}

os::Ref<ZVTrim> ZVVehicle::trimAtIndex(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= trims_.size()) return nullptr;
    return trims_[static_cast<std::size_t>(index)];
}

os::Ref<ZVTrim> ZVVehicle::trimWithName(const std::optional<std::string>& name) const {
    for (const auto& t : trims_)
        if (t->name() == name) return t;
    return nullptr;
}

void ZVVehicle::addTrim(const os::Ref<ZVTrim>& trim) {
    // Only the very same object counts as a duplicate; two trims of equal name can both be added
    // here.
    if (trim && std::find(trims_.begin(), trims_.end(), trim) == trims_.end()) trims_.push_back(trim);
}

void ZVVehicle::addStyleWithTrimName(const os::Ref<ZVStyle>& style, const std::optional<std::string>& trimName) {
    if (!style) return;
    auto trim = trimWithName(trimName);
    if (!trim) {
        trim = ZVTrim::trimWithVehicle(self<ZVVehicle>());
        trim->setName(trimName);
        addTrim(trim);
    }
    trim->addStyle(style);
    auto priceOf = [this](const ZVStyle& s) { return publicationState_ == 0 ? s.msrp() : s.usedGrp(); };
    // The first style is the default until a better one comes. The style with the wanted id then
    // takes over for good; until it appears, or when the wanted id is 0, the cheaper one wins and
    // a tie keeps the earlier. With 7 wanted, styles 3 at 20000, 5 at 18000, 7 at 25000 and 8 at
    // 15000 make the default 3, 5, 7 and 7.
    if (!defaultStyle_) {
        defaultStyle_ = style;
    } else if (defaultStyleId_ != 0 && style->styleId() == defaultStyleId_) {
        defaultStyle_ = style;
    } else if (defaultStyleId_ == 0 || defaultStyle_->styleId() != defaultStyleId_) {
        if (priceOf(*style) < priceOf(*defaultStyle_)) defaultStyle_ = style;
    }
    style->updateSelectedPublicationState(publicationState_);
}

// Index paths taken before sorting may point at other styles afterwards.
void ZVVehicle::sortTrims() {
    os::stableSort(trims_.begin(), trims_.end(), [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    for (const auto& t : trims_) t->sortStyles();
}

void ZVVehicle::clearZipSpecificContent() {
    clearLRE();
    clearIncentives();
    clearInventory();
    clearDealers();
}

void ZVVehicle::clearDealers() { dealers_ = ZVDealerList::dealerList(); }

void ZVVehicle::clearLRE() {
    for (const auto& s : allStyles()) s->clearLRE();
}

void ZVVehicle::clearIncentives() {
    for (const auto& s : allStyles()) s->clearIncentives();
}

void ZVVehicle::clearPricing() {
    for (const auto& s : allStyles()) s->clearPricing();
}

// The state changes first, then content loaded under the old state is dropped along with the
// user's selection. Trims and styles remain, ready for new prices.
void ZVVehicle::demoteToUsed() {
    setPublicationState(1);
    clearPricing();
    clearLRE();
    clearIncentives();
    clearDealers();
    selectedStyle_ = nullptr;
}

// Missing fields are left out of the dictionary instead of being sent as empty values.
os::Dictionary ZVVehicle::toTrackingParameters() const {
    os::Dictionary d;
    if (make_) d.set("make", os::Value(*make_));
    if (model_) d.set("model", os::Value(*model_));
    if (year_) d.set("year", os::Value(*year_));
    if (modelLinkCode_) d.set("model_link_code", os::Value(*modelLinkCode_));
    if (submodelId_) d.set("submodel_id", os::Value(*submodelId_));
    d.set("publicationState", os::Value(publicationState_ == 0 ? "new" : "used"));
    return d;
}

// Identity rests on make, model, year, submodel identifier and state. Trims, selection, mileage
// and the numeric submodel id don't count.
bool ZVVehicle::isEqual(const os::Object& other) const {
    auto* o = dynamic_cast<const ZVVehicle*>(&other);
    return o && o->make_ == make_ && o->model_ == model_ && o->year_ == year_ && o->submodel_ == submodel_ &&
           o->publicationState_ == publicationState_;
}

// Uses the same five fields as isEqual, so equal vehicles hash alike; change both together. The
// shifts keep equal texts in different fields from cancelling out. As the state takes part,
// demoteToUsed changes the hash, so a vehicle must not be demoted while it is a key in a hashed
// container.
std::size_t ZVVehicle::hash() const {
    std::hash<std::string> h;
    return h(make_.value_or("")) ^ (h(model_.value_or("")) << 1) ^ (h(year_.value_or("")) << 2) ^
           (h(submodel_.value_or("")) << 3) ^ static_cast<std::size_t>(publicationState_);
}

std::string ZVVehicle::description() const {
    return "make=" + orNull(make_) + ", model=" + orNull(model_) + ", year=" + orNull(year_) +
           ", submodelId=" + (submodelId_ ? std::to_string(*submodelId_) : std::string("(null)")) +
           ", submodel=" + orNull(submodel_) + " publicationState=" + std::to_string(publicationState_);
}

// No media list yet counts as no photos.
bool ZVVehicle::hasPhotos() const { return mediaList_ && mediaList_->totalCount() > 0; }
