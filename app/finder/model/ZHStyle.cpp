/*
 * Builds finder styles from catalogue JSON, derives the price and mileage texts shown for them,
 * and offers them for sorting, tracking and storage. Both JSON forms run through the template
 * readKeys, which reads the list keys and, on the tablet, passes the detail on to readTabletKeys.
 * The factory then sets condition, mileage and selected state, which need the year and state just
 * read. Assets feed the photo path and the feature colours, so they are sorted by kind before
 * either is filled. Identity rests on the style identifier alone.
 */
#include "app/finder/model/ZHStyle.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <type_traits>

#include "app/core/NumberFormatterPrice.h"
#include "app/core/StringHTML.h"
#include "app/tracking/ZCTrackedVehicle.h"
#include "app/vehicles/media/ZCPanoAsset.h"
#include "app/vehicles/media/ZCSpinAsset.h"
#include "app/vehicles/media/ZCVideoAsset.h"
#include "app/vehicles/styles/ZVStyleAssembler.h"
#include "app/vehicles/styles/ZVStyleFeatureCategory.h"
#include "app/vehicles/styles/ZVStyleFeatureGroup.h"
#include "app/vehicles/styles/ZVStyleFeatures.h"
#include "os/base/Log.h"
#include "os/device/Device.h"
#include "app/pricing/ZVGRPCondition.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/ZVJSONRead.h"
#include "os/runtime/Clock.h"
#include "os/text/Calendar.h"
#include "os/text/TimeZone.h"

namespace {

// Every key readTabletKeys reads (with the feature assembler's), and no other.
constexpr std::string_view kTabletKeys[] = {"performance", "specs", "cons", "pros", "horsepower",
                                            "inventoryNewOnly", "editorialReview", "crr", "technologies",
                                            "colorsMap", "featuresMap", "iihs", "nhtsa", "assets"};

// Makes 0 stand for a missing number, which the display code in readKeys relies on when it chooses
// a dash or "N/A".
template <class JSON> std::int64_t integerOrZero(const JSON& d, std::string_view key) {
    return zvjson::integer(d, key).value_or(0);
}

// The cast keeps std::tolower defined for bytes beyond ASCII, which may be negative as plain char.
std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int ZHStyle::currentYear() {
    // The year and its bounds in the zone it was worked out in, kept per thread: a reply builds
    // many styles, and working out a calendar year each time costs more than reading the style.
    struct Cached {
        std::string zone;
        // The end lies before the start, so a thread's first call finds no match and works the
        // year out.
        double from = 0, to = -1;
        int year = 0;
    };
    thread_local Cached cached;
    auto zone = os::TimeZone::defaultTimeZone();
    double now = os::Clock::date().secondsSince1970;
    // The start of the interval is tested as well as the end, so a clock set back to an earlier
    // year also forces a new calculation. A change of default zone does the same through the name.
    if (zone.name() == cached.zone && now >= cached.from && now < cached.to) return cached.year;
    os::Calendar calendar(zone);
    int year = calendar.components(os::Date{now}).year.value_or(0);
    // The interval is half open: for 2024 it runs from the start of 2024 up to, but not including,
    // the start of 2025 in that zone.
    cached = {zone.name(), calendar.dateFromComponents({.year = year}).secondsSince1970,
              calendar.dateFromComponents({.year = year + 1}).secondsSince1970, year};
    return year;
}

os::Ref<ZHStyle> ZHStyle::initWithDictionary(const os::Value& d) {
    return initWithDictionaryForTablet(d, os::Device::currentDevice()->userInterfaceIdiom() == os::UserInterfaceIdiom::Pad);
}

os::Ref<ZHStyle> ZHStyle::initWithDictionaryForTablet(const os::Value& d, bool tablet) {
    return initWithObjectForTablet(d, tablet);
}

os::Ref<ZHStyle> ZHStyle::initWithDictionaryForTablet(const os::CompactDocument::Node& d, bool tablet) {
    return initWithObjectForTablet(d, tablet);
}

// readKeys has to run first, because the mileage is worked out from year_ and the selected state
// from publicationState_.
template <class JSON> os::Ref<ZHStyle> ZHStyle::initWithObjectForTablet(const JSON& d, bool tablet) {
    auto s = os::make<ZHStyle>();
    s->readKeys(d, tablet);
    s->setCondition(ZVGRPCondition::grpConditionForId("AVERAGE"));
    // Assumes 15000 a year with one year as the least. In 2024 a 2020 style gets 4 x 15000 =
    // 60000, while a 2024 or 2025 style gets 15000.
    long age = currentYear() - static_cast<long>(s->year_.value_or(0));
    s->setMileage(age < 1 ? 15000.0 : age * 15000.0);
    s->updateSelectedPublicationState(s->publicationState_);
    return s;
}

void ZHStyle::updateWithDictionary(const os::Value& d) {
    updateWithDictionaryForTablet(d, os::Device::currentDevice()->userInterfaceIdiom() == os::UserInterfaceIdiom::Pad);
}

// Reads into a style that already exists and does not repeat the factory's steps for condition,
// mileage and selected state.
void ZHStyle::updateWithDictionaryForTablet(const os::Value& d, bool tablet) { readKeys(d, tablet); }

// The list keys are read from either form; the tablet's detail keys from a Value (a node is
// converted for them).
template <class JSON> void ZHStyle::readKeys(const JSON& d, bool tablet) {
    // Input that is no dictionary changes nothing. With a dictionary most list keys are
    // overwritten even when absent, so an update with a partial dictionary clears what it lacks.
    if (!d.isDictionary()) return;
    makeName_ = zvjson::text(d, "make");
    makeNiceName_ = zvjson::text(d, "makeNiceName");
    modelName_ = zvjson::text(d, "model");
    modelNiceName_ = zvjson::text(d, "modelNiceName");
    subModelName_ = zvjson::text(d, "subModel");
    subModelIdentifier_ = zvjson::text(d, "subModelIdentifier");
    auto ps = zvjson::text(d, "publicationState");
    publicationState_ = ps ? publicationStateFromString(std::string_view(*ps)) : 0;
    // Keeps the state within 0 to 3, the range the rest of the class tests against; what falls
    // outside is treated as new.
    if (publicationState_ < 0 || publicationState_ > 3) publicationState_ = 0;
    year_ = zvjson::integer(d, "year");
    minYear_ = zvjson::integer(d, "minYear");
    maxYear_ = zvjson::integer(d, "maxYear");
    setHighwayMPG(integerOrZero(d, "highwayMpg"));
    setStyleId(zvjson::integer(d, "styleId"));
    modelYearId_ = zvjson::integer(d, "modelYearId");
    setName(zvjson::text(d, "name"));
    setPhotoURLPath(zvjson::text(d, "photoSrc"));
    setCityMPG(integerOrZero(d, "cityMpg"));
    setMsrp(integerOrZero(d, "msrp"));
    invoice_ = zvjson::number(d, "invoice");
    setUsedGrp(integerOrZero(d, "usedGrp"));
    destination_ = zvjson::number(d, "destination");
    cpoPrice_ = zvjson::number(d, "cpoPrice");
    modelLinkCode_ = zvjson::text(d, "modelLinkCode");
    if (auto ids = zvjson::array(d, "subModelIds")) {
        // A const reference works for both JSON forms, because it also keeps a returned temporary
        // alive to the end of the block. Just the first identifier is used, and an empty list or a
        // first entry that is no number leaves submodelId_ alone.
        const auto& elements = zvjson::elements(*ids);
        if (elements.begin() != elements.end() && (*elements.begin()).isNumber())
            submodelId_ = (*elements.begin()).integerValue();
    }

    // The spaces belong to the dashes, so that two unknown values read "- / -", while 25 and 33
    // read "25/33".
    std::string city = cityMPG() ? std::to_string(cityMPG()) : "- ";
    std::string highway = highwayMPG() ? std::to_string(highwayMPG()) : " -";
    displayMpg_ = city + "/" + highway;
    // Used and certified styles show the used value; new ones, and those both new and used, show
    // the MSRP plus destination. An MSRP of 30000 with a destination of 995 is priced at 30995.
    double price = static_cast<double>(usedGrp());
    displayPriceCaption_ = kUsedPriceCaption;
    if (publicationState_ == 0 || publicationState_ == 3) {
        price = static_cast<double>(msrp()) + destination_.value_or(0);
        displayPriceCaption_ = kNewPriceCaption;
    }
    // The bare number is kept beside the text because the comparator sorts by it. Where the text
    // says "N/A" for 0, that sort puts the style last.
    displayPriceNumber_ = price;
    displayPrice_ = price > 0 ? formatPrice(price).value_or("N/A") : "N/A";
    if (!tablet) return;
    // Must be decided at compile time: readTabletKeys takes a Value, and each branch is valid for
    // one of the two forms only.
    if constexpr (std::is_same_v<JSON, os::Value>) {
        readTabletKeys(d);
    } else {
        // The detail is read from a Value of the keys it reads, the rest is not converted.
        os::Dictionary detail;
        // Walks the node once by position and converts the wanted entries alone. A key missing
        // from kTabletKeys is lost here without notice, although the same key would be read from a
        // Value.
        for (std::size_t i = 0, n = d.size(); i < n; ++i) {
            std::string_view key = d.keyAt(i);
            if (std::find(std::begin(kTabletKeys), std::end(kTabletKeys), key) != std::end(kTabletKeys))
                detail.set(std::string(key), d.valueAt(i).toValue());
        }
        readTabletKeys(os::Value(std::move(detail)));
    }
}

namespace {

// The newline goes before each line but the first, so the text has no trailing break and an empty
// list gives an empty string.
std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

}  // namespace

// Reads the keys of kTabletKeys only: a key read here is added there.
void ZHStyle::readTabletKeys(const os::Value& d) {
    // An absent list leaves the earlier lines and their joined text as they were, unlike pros,
    // cons and horsepower below, which are overwritten.
    if (auto p = zvjson::texts(d, "performance")) {
        performance_ = std::move(*p);
        displayPerformance_ = joinLines(performance_);
    }
    if (auto p = zvjson::texts(d, "specs")) {
        specs_ = std::move(*p);
        displaySpecs_ = joinLines(specs_);
    }
    cons_ = zvjson::text(d, "cons");
    pros_ = zvjson::text(d, "pros");
    horsepower_ = zvjson::number(d, "horsepower");
    // Just the exact text "YES" sets the flag, and nothing in this method lowers it again.
    if (zvjson::text(d, "inventoryNewOnly") == std::optional<std::string>("YES")) inventoryNewOnly_ = true;
    if (zvjson::dictionary(d, "editorialReview")) setEditorialReviewFromDict(d);
    consumerReviews_ = ZHConsumerReviews::consumerReviewsWithDictionary(zvjson::dictionary(d, "crr"));
    technologies_.clear();
    if (const os::Array* list = zvjson::array(d, "technologies"))
        for (const auto& t : *list)
            if (t.dictionary()) technologies_.push_back(ZHTech::initWithDictionary(t));
    auto features = ZVStyleAssembler::sharedInstance()->createFeatures(&d);
    setFeatures(features);
    // Both maps are rebuilt from the new features. Categories of all groups share one map, so when
    // two groups use the same category name the later one is found.
    featureGroupsByName_.clear();
    featureCategoriesByName_.clear();
    for (const auto& group : features->groups()) {
        featureGroupsByName_[group->groupName()] = group;
        for (const auto& category : group->featureCategories()) featureCategoriesByName_[category->name()] = category;
    }
    if (const os::Array* a = zvjson::array(d, "iihs")) iihsRating_ = *a;
    if (const os::Array* a = zvjson::array(d, "nhtsa")) nhtsaRating_ = *a;
    // Without an asset array the earlier assets and the fetch flag stay untouched.
    if (const os::Value* assets = zvjson::valueForKey(d, "assets"); assets && assets->array()) {
        updatePhotoAssetsWithArray(assets);
        // The photo named by the list keys has priority. Only when that is missing or empty does
        // the first asset of class 0 supply its enlargement path.
        if (!photoURLPath() || photoURLPath()->empty())
            for (const auto& asset : assets_)
                if (asset->assetClass() == 0) {
                    setPhotoURLPath(asset->enlargementPath());
                    break;
                }
        // Has to follow updatePhotoAssetsWithArray, since it picks the photos out of assets_ and
        // gives them to the features for their exterior colours.
        std::vector<os::Ref<ZCPhotoAsset>> photos;
        for (const auto& asset : assets_)
            if (auto photo = std::dynamic_pointer_cast<ZCPhotoAsset>(asset)) photos.push_back(photo);
        features->assignExteriorColorPhotoAssets(photos);
    }
}

// Sorts the entries by kind and replaces both collections at the end. A null or non-array argument
// marks the fetch as failed and empties them, whereas an empty array empties them without that
// mark.
void ZHStyle::updatePhotoAssetsWithArray(const os::Value* array) {
    photoFetchFailed_ = !array || !array->array();
    std::vector<os::Ref<ZCAsset>> assets;
    std::map<std::string, os::Ref<ZCPhotoAsset>> byShotType;
    if (array && array->array())
        for (const auto& a : *array->array()) {
            if (!a.dictionary()) continue;
            auto shotType = zvjson::text(a, "shotTypeAbbreviation");
            // The order of these tests matters: an entry with a video identifier is a video
            // whatever its shot type, and the photo branch takes any shot type that the pano and
            // spin tests have let through.
            if (zvjson::valueForKey(a, "videoId")) {
                assets.push_back(os::make<ZCVideoAsset>(a));
            } else if (shotType == std::optional<std::string>("INP")) {
                assets.push_back(os::make<ZCPanoAsset>(a));
            } else if (shotType == std::optional<std::string>("EXP")) {
                assets.push_back(os::make<ZCSpinAsset>(a));
            } else if (shotType) {
                auto photo = os::make<ZCPhotoAsset>(a);
                // A photo that offers no widths is left out of both collections, so a lookup
                // cannot return it.
                if (photo->assetWidths().empty()) continue;
                assets.push_back(photo);
                // Among photos of one shot type the last is the one found by code, though all of
                // them stay in assets_.
                if (photo->shotTypeCode()) byShotType[*photo->shotTypeCode()] = photo;
            } else {
                os::log(os::LogLevel::Debug, "found asset that did not qualify as video, photo, pano or spin in " +
                                                 makeModelName());
            }
        }
    assets_ = std::move(assets);
    assetsByShotType_ = std::move(byShotType);
}

// The order of the codes decides, not that of the photos: for codes A, B with photos for B and C,
// the photo for B is returned. No list or no match gives null.
os::Ref<ZCPhotoAsset> ZHStyle::assetWithShotTypePriority(const std::optional<std::vector<std::string>>& codes) const {
    if (!codes) return nullptr;
    for (const auto& code : *codes)
        if (auto it = assetsByShotType_.find(code); it != assetsByShotType_.end()) return it->second;
    return nullptr;
}

// Expects the whole style dictionary, not the review inside it. A review found there replaces the
// earlier one completely, so texts it lacks are not carried over; without one the earlier review
// stays.
void ZHStyle::setEditorialReviewFromDict(const os::Value& d) {
    const os::Value* e = zvjson::dictionary(d, "editorialReview");
    if (!e) return;
    auto r = ZVReview::review(false);
    r->setPros(zvjson::text(*e, "pro"));
    r->setCons(zvjson::text(*e, "con"));
    r->setBody(zvjson::text(*e, "body"));
    r->setDriving(zvjson::text(*e, "driving"));
    r->setWhatZemvaleSays(zvjson::text(*e, "zemvaleSays"));
    r->setFvWhatZemvaleSays(zvjson::text(*e, "fvZemvaleSays"));
    r->setInterior(zvjson::text(*e, "interior"));
    r->setPowerTrain(zvjson::text(*e, "powertrain"));
    r->setSafety(zvjson::text(*e, "safety"));
    r->setWhatsNew(zvjson::text(*e, "whatsNew"));
    r->setIntroduction(zvjson::text(*e, "introduction"));
    review_ = r;
}

// Markup is removed as the text is stored, so readers of pros_ set this way get plain text; no
// value clears it.
void ZHStyle::setPros(const std::optional<std::string>& v) {
    pros_ = v ? std::optional<std::string>(stringByStrippingHTML(*v)) : std::nullopt;
}

void ZHStyle::setCons(const std::optional<std::string>& v) {
    cons_ = v ? std::optional<std::string>(stringByStrippingHTML(*v)) : std::nullopt;
}

// The cast lets a const style call the non-const reviews().
bool ZHStyle::hasConsumerReviews() const { return !const_cast<ZHStyle*>(this)->reviews().empty(); }

namespace {

// Turns a display name into its review form: spaces become hyphens, slashes vanish and letters go
// to lower case, so "Town Car/Van" gives "town-carvan".
std::optional<std::string> reviewNiceName(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    std::string out;
    for (char c : *name) {
        if (c == '/') continue;
        out += c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// The vehicle tracking reads of a finder style, copied from it.
class ZHStyleTrackedVehicle : public ZCTrackedVehicle {
public:
    // Copies the values instead of keeping a reference, so the tracked vehicle may outlive the
    // style. Year and submodel identifier become text, and stay unset when the style has none.
    explicit ZHStyleTrackedVehicle(const ZHStyle& s)
        : make_(s.makeName()), model_(s.modelName()), submodelName_(s.subModelName()),
          modelLinkCode_(s.modelLinkCode()), state_(s.publicationState()) {
        if (s.year()) year_ = std::to_string(*s.year());
        if (s.submodelId()) submodelId_ = std::to_string(*s.submodelId());
    }
    Text make() const override { return make_; }
    Text model() const override { return model_; }
    Text year() const override { return year_; }
    Text submodelName() const override { return submodelName_; }
    Text submodelId() const override { return submodelId_; }
    int publicationState() const override { return state_; }
    Text modelLinkCode() const override { return modelLinkCode_; }

private:
    Text make_, model_, year_, submodelName_, submodelId_, modelLinkCode_;
    int state_;
};

// Offers the vehicle as the built one and answers null for vehicle(), so a reader of this style
// has to be ready for that and turn to builtVehicle().
class ZHStyleTracked : public ZCTrackedStyle {
public:
    explicit ZHStyleTracked(std::shared_ptr<const ZCTrackedVehicle> v) : vehicle_(std::move(v)) {}
    std::shared_ptr<const ZCTrackedVehicle> vehicle() const override { return nullptr; }
    std::shared_ptr<const ZCTrackedVehicle> builtVehicle() const override { return vehicle_; }

private:
    std::shared_ptr<const ZCTrackedVehicle> vehicle_;
};

}  // namespace

std::optional<std::string> ZHStyle::reviewMakeNiceName() const { return reviewNiceName(makeName_); }
std::optional<std::string> ZHStyle::reviewModelNiceName() const { return reviewNiceName(modelName_); }

// The result is a snapshot: later changes to the style do not reach it.
std::shared_ptr<const ZCTrackedStyle> ZHStyle::trackedStyle() const {
    return std::make_shared<ZHStyleTracked>(std::make_shared<ZHStyleTrackedVehicle>(*this));
}

os::Dictionary ZHStyle::trackingParams() const {
    os::Dictionary d;
    zvjson::setText(d, makeName_, "make");
    zvjson::setText(d, modelName_, "model");
    if (year_) d["year"] = *year_;
    if (styleId()) d["style"] = *styleId();
    zvjson::setText(d, modelLinkCode_, "model_link_code");
    if (submodelId_) d["submodel_id"] = *submodelId_;
    zvjson::setText(d, subModelName_, "submodel");
    // State 3, both new and used, is reported as "new", like state 0.
    d["publicationState"] = publicationState_ == 1 ? "used" : publicationState_ == 2 ? "cpo" : "new";
    return d;
}

// Cuts before the first bracket and keeps the space in front of it: "EX (V6)" gives "EX ". A name
// without a bracket gives no value, not the whole name.
std::optional<std::string> ZHStyle::prefixStyleName(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    auto at = name->find('(');
    if (at == std::string::npos) return std::nullopt;
    return name->substr(0, at);
}

// Splits at the same bracket as prefixStyleName, so the two parts joined give the name again: "EX
// " and "(V6)".
std::optional<std::string> ZHStyle::suffixStyleName(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    auto at = name->find('(');
    if (at == std::string::npos) return std::nullopt;
    return name->substr(at);
}

// Copies a chosen set of fields, so a new field has to be added here by hand if copies need it.
// Assets, features and the editorial review are not taken over.
os::Ref<ZHStyle> ZHStyle::copy() const {
    auto s = os::make<ZHStyle>();
    s->setStyleId(styleId());
    s->setName(name());
    s->makeName_ = makeName_;
    s->modelName_ = modelName_;
    s->year_ = year_;
    s->subModelName_ = subModelName_;
    s->subModelIdentifier_ = subModelIdentifier_;
    s->horsepower_ = horsepower_;
    s->setPhotoURLPath(photoURLPath());
    s->minYear_ = minYear_;
    s->maxYear_ = maxYear_;
    s->submodelId_ = submodelId_;
    s->modelLinkCode_ = modelLinkCode_;
    s->publicationState_ = publicationState_;
    s->setMsrp(msrp());
    s->setUsedGrp(usedGrp());
    s->setCityMPG(cityMPG());
    s->setHighwayMPG(highwayMPG());
    // The display texts are carried over as they are, because they are derived while JSON is read
    // and the copy reads none.
    s->displayPrice_ = displayPrice_;
    s->displayPriceNumber_ = displayPriceNumber_;
    s->displayPriceCaption_ = displayPriceCaption_;
    s->displayMpg_ = displayMpg_;
    s->destination_ = destination_;
    // The list is copied but its entries are shared, so an icon path set through one style shows
    // in the other.
    s->technologies_ = technologies_;
    s->performance_ = performance_;
    s->specs_ = specs_;
    s->years_ = years_;
    // These setters strip HTML, so the copy holds the plain text even where the original was read
    // with markup.
    s->setPros(pros_);
    s->setCons(cons_);
    return s;
}

std::string ZHStyle::makeModelName() const { return makeName_.value_or("") + " " + modelName_.value_or(""); }

// The short form from which a style can be asked for again, under keys that readKeys understands.
// It grows in steps: without a style identifier it is empty, and without a submodel identifier it
// holds the style identifier alone, with no state.
os::Value ZHStyle::dictionaryValue() const {
    os::Dictionary d;
    if (!styleId()) return d;
    d["styleId"] = *styleId();
    if (!subModelIdentifier_) return d;
    d["subModelIdentifier"] = *subModelIdentifier_;
    // A year of new and used cars keeps its own state: stored as "USED" it would come back as a
    // used car, priced by its used value where the tile it was seen on showed the MSRP.
    auto ps = publicationState_ == 3 ? std::optional<std::string>("NEW_USED") : publicationStateToString(publicationState_);
    if (ps) d["publicationState"] = *ps;
    return d;
}

// Publication state plays no part, so the new and used twins made from one catalogue entry are
// equal. Two styles without an identifier are equal as well.
bool ZHStyle::isEqual(const os::Object& other) const {
    auto* s = dynamic_cast<const ZHStyle*>(&other);
    return s && s->styleId() == styleId();
}

// A missing identifier hashes as 0, which keeps the hash in step with isEqual for styles that have
// none.
std::size_t ZHStyle::hash() const { return std::hash<std::int64_t>()(styleId().value_or(0)); }

// A negative result puts the first object ahead. Types 0 and 1 sort by name, 2 and 3 by year, 4 by
// price, 5 by city mileage and 6 by horsepower; for other types two styles tie. Objects that are
// not styles go behind those that are.
ZHStyle::Comparator ZHStyle::comparatorOfType(unsigned type) {
    return [type](const os::Ref<os::Object>& a, const os::Ref<os::Object>& b) -> int {
        auto sa = std::dynamic_pointer_cast<ZHStyle>(a), sb = std::dynamic_pointer_cast<ZHStyle>(b);
        if (sa && !sb) return -1;
        if (sb && !sa) return 1;
        if (!sa) return 0;
        // Names, years and prices can run upwards; city mileage and horsepower run downwards, so
        // the highest comes first.
        bool ascending = type == 0 || type == 3 || type == 4;
        if (type <= 1) {
            // Lower case on both sides keeps capital letters from affecting the order.
            std::string x = lower(sa->makeModelName()), y = lower(sb->makeModelName());
            int c = x < y ? -1 : (x > y ? 1 : 0);
            return ascending ? c : -c;
        }
        auto key = [type](const ZHStyle& s) -> std::optional<double> {
            std::optional<double> v;
            switch (type) {
                case 2: case 3: if (s.year_) v = static_cast<double>(*s.year_); break;
                case 4: v = s.displayPriceNumber_; break;
                case 5: v = static_cast<double>(s.cityMPG()); break;
                case 6: v = s.horsepower_; break;
                default: break;
            }
            if (v && !(std::fabs(*v) >= 1)) v.reset();  // under one in size (or NaN) counts as none
            return v;
        };
        auto x = key(*sa), y = key(*sb);
        // Missing values are settled before the direction is applied, so they come last whichever
        // way the list runs. Type 2 orders 2018, none, 2020 as 2020, 2018, none.
        if (x && !y) return -1;
        if (y && !x) return 1;
        if (!x) return 0;
        int c = *x < *y ? -1 : (*x > *y ? 1 : 0);
        return ascending ? c : -c;
    };
}
