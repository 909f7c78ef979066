#include "app/finder/model/ZHStyle.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/core/NumberFormatterPrice.h"
#include "app/pricing/ZVGRPCondition.h"
#include "app/vehicles/catalogue/PublicationState.h"
#include "app/vehicles/ZVJSONRead.h"
#include "os/runtime/Clock.h"
#include "os/text/Calendar.h"

namespace {

std::int64_t integerOrZero(const os::Value& d, std::string_view key) { return zvjson::integer(d, key).value_or(0); }

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

int ZHStyle::currentYear() { return os::Calendar().components(os::Clock::date()).year.value_or(0); }

os::Ref<ZHStyle> ZHStyle::initWithDictionary(const os::Value& d) {
    auto s = os::make<ZHStyle>();
    s->updateWithDictionary(d);
    s->setCondition(ZVGRPCondition::grpConditionForId("AVERAGE"));
    long age = currentYear() - static_cast<long>(s->year_.value_or(0));
    s->setMileage(age < 1 ? 15000.0 : age * 15000.0);
    s->updateSelectedPublicationState(s->publicationState_);
    return s;
}

void ZHStyle::updateWithDictionary(const os::Value& d) {
    if (!d.dictionary()) return;
    makeName_ = zvjson::text(d, "make");
    makeNiceName_ = zvjson::text(d, "makeNiceName");
    modelName_ = zvjson::text(d, "model");
    modelNiceName_ = zvjson::text(d, "modelNiceName");
    subModelName_ = zvjson::text(d, "subModel");
    subModelIdentifier_ = zvjson::text(d, "subModelIdentifier");
    auto ps = zvjson::text(d, "publicationState");
    publicationState_ = ps ? publicationStateFromString(std::string_view(*ps)) : 0;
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
    if (auto ids = zvjson::array(d, "subModelIds"); ids && !ids->empty() && ids->front().isNumber())
        submodelId_ = ids->front().integerValue();

    std::string city = cityMPG() ? std::to_string(cityMPG()) : "- ";
    std::string highway = highwayMPG() ? std::to_string(highwayMPG()) : " -";
    displayMpg_ = city + "/" + highway;
    double price = static_cast<double>(usedGrp());
    if (publicationState_ == 0 || publicationState_ == 3) price = static_cast<double>(msrp()) + destination_.value_or(0);
    displayPriceNumber_ = price;
    displayPrice_ = price > 0 ? formatPrice(price).value_or("N/A") : "N/A";
}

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
    s->displayPrice_ = displayPrice_;
    s->displayPriceNumber_ = displayPriceNumber_;
    s->displayMpg_ = displayMpg_;
    s->destination_ = destination_;
    return s;
}

std::string ZHStyle::makeModelName() const { return makeName_.value_or("") + " " + modelName_.value_or(""); }

os::Value ZHStyle::dictionaryValue() const {
    os::Dictionary d;
    if (!styleId()) return d;
    d["styleId"] = *styleId();
    if (!subModelIdentifier_) return d;
    d["subModelIdentifier"] = *subModelIdentifier_;
    if (auto ps = publicationStateToString(publicationState_)) d["publicationState"] = *ps;
    return d;
}

bool ZHStyle::isEqual(const os::Object& other) const {
    auto* s = dynamic_cast<const ZHStyle*>(&other);
    return s && s->styleId() == styleId();
}

std::size_t ZHStyle::hash() const { return std::hash<std::int64_t>()(styleId().value_or(0)); }

ZHStyle::Comparator ZHStyle::comparatorOfType(unsigned type) {
    return [type](const os::Ref<os::Object>& a, const os::Ref<os::Object>& b) -> int {
        auto sa = std::dynamic_pointer_cast<ZHStyle>(a), sb = std::dynamic_pointer_cast<ZHStyle>(b);
        if (sa && !sb) return -1;
        if (sb && !sa) return 1;
        if (!sa) return 0;
        bool ascending = type == 0 || type == 3 || type == 4;
        if (type <= 1) {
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
        if (x && !y) return -1;
        if (y && !x) return 1;
        if (!x) return 0;
        int c = *x < *y ? -1 : (*x > *y ? 1 : 0);
        return ascending ? c : -c;
    };
}
