#pragma once
// The finder's style record: a shared style built from finder JSON, with the names, prices and
// fuel economy the finder lists show. Equal by style id.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/vehicles/styles/ZVFinderStyle.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "os/base/Value.h"

class ZHStyle : public ZVStyle, public ZVFinderStyle {
public:
    // <0 when a sorts first, >0 when b does, 0 when neither moves.
    using Comparator = std::function<int(const os::Ref<os::Object>& a, const os::Ref<os::Object>& b)>;

    ZHStyle() = default;
    static os::Ref<ZHStyle> initWithDictionary(const os::Value& dictionary);
    void updateWithDictionary(const os::Value& dictionary);
    // A new style with the id, names, years, submodel, publication state, the prices and fuel
    // economy that the lists show, the photo path and the model link code; prices, options,
    // condition and mileage otherwise start empty. Equal to this style.
    os::Ref<ZHStyle> copy() const;
    static Comparator comparatorOfType(unsigned type);
    // The Gregorian year of the clock, in the device's time zone.
    static int currentYear();

    const std::optional<std::string>& makeName() const { return makeName_; }
    void setMakeName(std::optional<std::string> v) { makeName_ = std::move(v); }
    const std::optional<std::string>& makeNiceName() const { return makeNiceName_; }
    const std::optional<std::string>& modelName() const { return modelName_; }
    void setModelName(std::optional<std::string> v) { modelName_ = std::move(v); }
    const std::optional<std::string>& modelNiceName() const { return modelNiceName_; }
    const std::optional<std::string>& subModelName() const { return subModelName_; }
    void setSubModelName(std::optional<std::string> v) { subModelName_ = std::move(v); }
    const std::optional<std::string>& subModelIdentifier() const { return subModelIdentifier_; }
    void setSubModelIdentifier(std::optional<std::string> v) { subModelIdentifier_ = std::move(v); }
    std::optional<std::int64_t> submodelId() const { return submodelId_; }
    const std::optional<std::string>& modelLinkCode() const { return modelLinkCode_; }
    std::optional<std::int64_t> year() const { return year_; }
    void setYear(std::optional<std::int64_t> v) { year_ = v; }
    std::optional<std::int64_t> minYear() const { return minYear_; }
    std::optional<std::int64_t> maxYear() const { return maxYear_; }
    std::optional<std::int64_t> modelYearId() const { return modelYearId_; }
    std::int32_t publicationState() const { return publicationState_; }
    void setPublicationState(std::int32_t v) { publicationState_ = v; }
    std::optional<double> invoice() const { return invoice_; }
    std::optional<double> cpoPrice() const { return cpoPrice_; }
    std::optional<double> destination() const { return destination_; }
    std::optional<double> horsepower() const { return horsepower_; }
    const std::optional<std::string>& displayMpg() const { return displayMpg_; }
    const std::optional<std::string>& displayPrice() const { return displayPrice_; }
    std::optional<double> displayPriceNumber() const { return displayPriceNumber_; }

    // "%@ %@" of make and model name, an empty part for a missing one.
    std::string makeModelName() const;
    // "styleId", "subModelIdentifier", "publicationState", stopping at the first missing value.
    os::Value dictionaryValue() const;

    // ---- What a vehicle takes from a finder style ----
    std::optional<std::string> finderMakeName() const override { return makeName_; }
    std::optional<std::string> finderModelName() const override { return modelName_; }
    std::optional<std::int64_t> finderYear() const override { return year_; }
    std::optional<std::string> finderSubModelName() const override { return subModelName_; }
    std::optional<std::int64_t> finderSubmodelId() const override { return submodelId_; }
    std::optional<std::string> finderModelLinkCode() const override { return modelLinkCode_; }
    std::int32_t finderPublicationState() const override { return publicationState_; }

    bool isEqual(const os::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return makeModelName(); }
    std::string className() const override { return "ZHStyle"; }

private:
    std::optional<double> invoice_, cpoPrice_, destination_, horsepower_;
    std::optional<std::string> makeName_, makeNiceName_, modelName_, modelNiceName_, subModelName_, subModelIdentifier_;
    std::optional<std::int64_t> submodelId_;
    std::optional<std::string> modelLinkCode_;
    std::optional<std::int64_t> year_, minYear_, maxYear_, modelYearId_;
    std::int32_t publicationState_ = 0;
    std::optional<std::string> displayMpg_, displayPrice_;
    std::optional<double> displayPriceNumber_;
};
