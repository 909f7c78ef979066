#pragma once
// One style of a vehicle (a trim level with its engine and transmission) and everything loaded
// for it: price, option selections, features, ownership cost and incentives.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

class ZVGRPCondition;
class ZVPrice;
class ZVStyleFeatures;
class ZVStyleName;
class ZVStyleOptions;
class ZVTrim;
class ZVVehicle;
class ZVStyleLRE;         // five-year ownership cost
class ZVIncentiveGroups;  // incentives

class ZVStyle : public os::Object {
public:
    explicit ZVStyle(const os::Ref<ZVTrim>& trim = nullptr) : trim_(trim) {}
    static os::Ref<ZVStyle> styleWithTrim(const os::Ref<ZVTrim>& trim) { return os::make<ZVStyle>(trim); }

    std::int32_t selectedPublicationState() const { return selectedPublicationState_; }
    void setSelectedPublicationState(std::int32_t v) { selectedPublicationState_ = v; }
    os::Ref<ZVVehicle> vehicle() const;
    os::Ref<ZVTrim> trim() const { return trim_.lock(); }
    void setTrim(const os::Ref<ZVTrim>& v) { trim_ = v; }
    std::optional<std::int64_t> styleId() const { return styleId_; }
    void setStyleId(std::optional<std::int64_t> v) { styleId_ = v; }
    const std::optional<std::string>& name() const { return name_; }
    void setName(std::optional<std::string> v) { name_ = std::move(v); }
    const std::optional<std::string>& longName() const { return longName_; }
    void setLongName(std::optional<std::string> v) { longName_ = std::move(v); }
    std::optional<std::string> shortName() const;
    const os::Ref<ZVStyleName>& styleName() const { return styleName_; }
    void setStyleName(os::Ref<ZVStyleName> v) { styleName_ = std::move(v); }
    std::int64_t msrp() const { return msrp_; }
    void setMsrp(std::int64_t v) { msrp_ = v; }
    std::int64_t usedGrp() const { return usedGrp_; }
    void setUsedGrp(std::int64_t v) { usedGrp_ = v; }
    std::int64_t cityMPG() const { return cityMPG_; }
    void setCityMPG(std::int64_t v) { cityMPG_ = v; }
    std::int64_t highwayMPG() const { return highwayMPG_; }
    void setHighwayMPG(std::int64_t v) { highwayMPG_ = v; }
    std::int64_t combinedMPG() const { return combinedMPG_; }
    void setCombinedMPG(std::int64_t v) { combinedMPG_ = v; }
    const std::optional<std::string>& smallPhotoURLPath() const { return smallPhotoURLPath_; }
    void setSmallPhotoURLPath(std::optional<std::string> v) { smallPhotoURLPath_ = std::move(v); }
    const std::optional<std::string>& photoURLPath() const { return photoURLPath_; }
    void setPhotoURLPath(std::optional<std::string> v) { photoURLPath_ = std::move(v); }
    float averageConsumerRating() const { return averageConsumerRating_; }
    void setAverageConsumerRating(float v) { averageConsumerRating_ = v; }
    bool editorRecommended() const { return editorRecommended_; }
    void setEditorRecommended(bool v) { editorRecommended_ = v; }
    os::Array& reviews() { return reviews_; }
    os::Array& colors() { return colors_; }

    const os::Ref<ZVStyleFeatures>& features() const { return features_; }
    void setFeatures(os::Ref<ZVStyleFeatures> v) { features_ = std::move(v); }
    const os::Ref<ZVPrice>& price() const { return price_; }
    void setPrice(os::Ref<ZVPrice> v) { price_ = std::move(v); }
    // The selection of the selected state: used options for 1, new options for 0, none otherwise.
    os::Ref<ZVStyleOptions> options() const;
    void setOptions(os::Ref<ZVStyleOptions> options);
    const os::Ref<ZVStyleOptions>& optionsNew() const { return optionsNew_; }
    void setOptionsNew(os::Ref<ZVStyleOptions> v) { optionsNew_ = std::move(v); }
    const os::Ref<ZVStyleOptions>& optionsUsed() const { return optionsUsed_; }
    void setOptionsUsed(os::Ref<ZVStyleOptions> v) { optionsUsed_ = std::move(v); }
    const os::Ref<ZVStyleLRE>& lre() const { return lre_; }
    void setLre(os::Ref<ZVStyleLRE> v) { lre_ = std::move(v); }
    const os::Ref<ZVIncentiveGroups>& incentives() const { return incentives_; }
    void setIncentives(os::Ref<ZVIncentiveGroups> v) { incentives_ = std::move(v); }

    // Until the ownership-cost record lands, its stored dictionary is kept as read and written
    // back unchanged.
    const std::optional<os::Value>& storedLRE() const { return storedLRE_; }
    void setStoredLRE(std::optional<os::Value> v) { storedLRE_ = std::move(v); }

    // The style's own condition and mileage, taken from the vehicle on first read; setting one
    // also sets the vehicle's.
    os::Ref<ZVGRPCondition> condition() const;
    void setCondition(const os::Ref<ZVGRPCondition>& condition);
    std::optional<double> mileage() const;
    void setMileage(std::optional<double> mileage);

    std::string styleIdString() const { return styleId_ ? std::to_string(*styleId_) : std::string(); }
    bool hasFeatures() const { return features_ != nullptr; }
    bool hasLRE() const { return lre_ != nullptr; }
    bool isHydrated() const { return shortName().has_value(); }
    bool vehicleHasReview() const;
    // The vehicle's publication state; no without a vehicle. The finder's style answers from its
    // own selection.
    virtual bool isNew() const;
    virtual bool isUsed() const;
    virtual bool isCPO() const;
    // Options are set, or the vehicle has certified benefits.
    bool isConfigured() const;

    void clearZipSpecificContent();
    void clearLRE();
    void clearPricing() { price_ = nullptr; }
    void clearIncentives() { incentives_ = nullptr; }
    // 3 is ignored; moving to 1 moves new options over to used ones when there are none.
    void updateSelectedPublicationState(std::int32_t state);
    // By msrp.
    int compare(const ZVStyle& other) const;

    std::string className() const override { return "ZVStyle"; }

private:
    std::int32_t selectedPublicationState_ = 0;
    os::Weak<ZVTrim> trim_;
    std::optional<std::int64_t> styleId_;
    std::optional<std::string> name_, longName_;
    os::Ref<ZVStyleName> styleName_;
    std::int64_t msrp_ = 0, usedGrp_ = 0, cityMPG_ = 0, highwayMPG_ = 0, combinedMPG_ = 0;
    std::optional<std::string> smallPhotoURLPath_, photoURLPath_;
    float averageConsumerRating_ = 0;
    bool editorRecommended_ = false;
    os::Array reviews_, colors_;
    os::Ref<ZVStyleFeatures> features_;
    os::Ref<ZVPrice> price_;
    os::Ref<ZVStyleOptions> optionsNew_, optionsUsed_;
    os::Ref<ZVStyleLRE> lre_;
    os::Ref<ZVIncentiveGroups> incentives_;
    std::optional<os::Value> storedLRE_;
    mutable os::Ref<ZVGRPCondition> condition_;
    mutable std::optional<double> mileage_;
};
