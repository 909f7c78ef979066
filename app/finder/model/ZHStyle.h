#pragma once
// The finder's style record: a shared style built from finder JSON, with the names, prices and
// fuel economy the finder lists show. Equal by style id.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <map>
#include <memory>
#include <vector>

#include "app/finder/model/ZHConsumerReviews.h"
#include "app/finder/model/ZHTech.h"
#include "app/tracking/ZCTrackedStyle.h"
#include "app/vehicles/media/ZCAsset.h"
#include "app/vehicles/media/ZCPhotoAsset.h"
#include "app/vehicles/styles/ZVFinderStyle.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "os/base/Value.h"
#include "os/json/CompactDocument.h"

class ZVStyleFeatureGroup;
class ZVStyleFeatureCategory;

class ZHStyle : public ZVStyle, public ZVFinderStyle {
public:
    // <0 when a sorts first, >0 when b does, 0 when neither moves.
    using Comparator = std::function<int(const os::Ref<os::Object>& a, const os::Ref<os::Object>& b)>;

    // Lowest price and the span up to the highest.
    struct Range {
        unsigned long location = 0, length = 0;
        bool operator==(const Range&) const = default;
    };

    ZHStyle() = default;
    static os::Ref<ZHStyle> initWithDictionary(const os::Value& dictionary);
    static os::Ref<ZHStyle> initWithDictionaryForTablet(const os::Value& dictionary, bool tablet);
    // The same from a node of a compact reply.
    static os::Ref<ZHStyle> initWithDictionaryForTablet(const os::CompactDocument::Node& dictionary, bool tablet);
    // The keys of the tablet detail are read on the tablet only (the device's idiom).
    void updateWithDictionary(const os::Value& dictionary);
    void updateWithDictionaryForTablet(const os::Value& dictionary, bool tablet);
    // Photos (with at least one width), videos, panoramas and spins; photos also by shot type.
    void updatePhotoAssetsWithArray(const os::Value* array) override;
    os::Ref<ZCPhotoAsset> assetWithShotTypePriority(const std::optional<std::vector<std::string>>& codes) const;
    void setEditorialReviewFromDict(const os::Value& dictionary);
    // A new style with the id, names, years, submodel, publication state, the prices and fuel
    // economy that the lists show, the photo path and the model link code; prices, options,
    // condition and mileage otherwise start empty. Equal to this style.
    os::Ref<ZHStyle> copy() const;
    static Comparator comparatorOfType(unsigned type);
    // The part before the first "(", and the part from it on; none without "(".
    static std::optional<std::string> prefixStyleName(const std::optional<std::string>& name);
    static std::optional<std::string> suffixStyleName(const std::optional<std::string>& name);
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
    void setModelYearId(std::optional<std::int64_t> v) { modelYearId_ = v; }
    std::int32_t publicationState() const { return publicationState_; }
    void setPublicationState(std::int32_t v) { publicationState_ = v; }
    std::optional<double> invoice() const { return invoice_; }
    std::optional<double> cpoPrice() const { return cpoPrice_; }
    std::optional<double> destination() const { return destination_; }
    std::optional<double> horsepower() const { return horsepower_; }
    const std::optional<std::string>& displayMpg() const { return displayMpg_; }
    const std::optional<std::string>& displayPrice() const { return displayPrice_; }
    std::optional<double> displayPriceNumber() const { return displayPriceNumber_; }
    // What the display price is: "Total MSRP" (MSRP and destination) for a new style, "Used GRP" otherwise.
    const std::string& displayPriceCaption() const { return displayPriceCaption_; }
    static constexpr const char* kNewPriceCaption = "Total MSRP";
    static constexpr const char* kUsedPriceCaption = "Used GRP";
    static constexpr const char* kCertifiedPriceCaption = "Certified Price";

    bool inventoryNewOnly() const { return inventoryNewOnly_; }
    void setInventoryNewOnly(bool v) { inventoryNewOnly_ = v; }
    // A finder style is never certified, whatever the flag holds.
    bool isCPO() const override { return false; }
    void setIsCPO(bool v) { isCPOFlag_ = v; }
    const std::optional<os::Value>& styleDict() const { return styleDict_; }
    void setStyleDict(std::optional<os::Value> v) { styleDict_ = std::move(v); }
    const std::vector<std::string>& performance() const { return performance_; }
    const std::vector<std::string>& specs() const { return specs_; }
    const std::optional<std::string>& displayPerformance() const { return displayPerformance_; }
    const std::optional<std::string>& displaySpecs() const { return displaySpecs_; }
    const std::optional<std::string>& pros() const { return pros_; }
    const std::optional<std::string>& cons() const { return cons_; }
    // Stored stripped of HTML.
    void setPros(const std::optional<std::string>& v);
    void setCons(const std::optional<std::string>& v);
    std::optional<long> inventoryCount() const { return inventoryCount_; }
    void setInventoryCount(std::optional<long> v) { inventoryCount_ = v; }
    const os::Ref<ZHConsumerReviews>& consumerReviews() const { return consumerReviews_; }
    void setConsumerReviews(os::Ref<ZHConsumerReviews> v) { consumerReviews_ = std::move(v); }
    const os::Array& yearsByPubState() const { return yearsByPubState_; }
    const os::Dictionary& stylesByType() const { return stylesByType_; }
    const std::map<std::string, os::Ref<ZVStyleFeatureGroup>>& featureGroupsByName() const { return featureGroupsByName_; }
    const std::map<std::string, os::Ref<ZVStyleFeatureCategory>>& featureCategoriesByName() const {
        return featureCategoriesByName_;
    }
    const std::optional<os::Array>& iihsRating() const { return iihsRating_; }
    const std::optional<os::Array>& nhtsaRating() const { return nhtsaRating_; }
    const os::Array& years() const { return years_; }
    void setYears(os::Array v) { years_ = std::move(v); }
    const os::Ref<ZVReview>& review() const { return review_; }
    const std::vector<os::Ref<ZHTech>>& technologies() const { return technologies_; }
    const std::vector<os::Ref<ZCAsset>>& assets() const { return assets_; }
    // Whether the last photo fetch brought no list (it failed), which is not "no photos".
    bool photoFetchFailed() const { return photoFetchFailed_; }
    const std::map<std::string, os::Ref<ZCPhotoAsset>>& assetsByShotType() const { return assetsByShotType_; }
    const std::optional<Range>& inventoryPriceRange() const { return inventoryPriceRange_; }
    void setInventoryPriceRange(std::optional<Range> v) { inventoryPriceRange_ = v; }
    void setDestination(std::optional<double> v) { destination_ = v; }

    bool isNew() const override { return selectedPublicationState() == 0; }
    bool isUsed() const override { return !isNew(); }
    bool hasNewStyle() const { return isNew() || selectedPublicationState() == 3; }
    bool hasConsumerReviews() const;
    // Lower case, blanks to "-", "/" removed.
    std::optional<std::string> reviewMakeNiceName() const;
    std::optional<std::string> reviewModelNiceName() const;
    os::Dictionary trackingParams() const;
    // What tracking reads of the style: a vehicle built from its own fields.
    std::shared_ptr<const ZCTrackedStyle> trackedStyle() const;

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
    std::optional<std::string> finderMakeNiceName() const override { return makeNiceName_; }
    std::optional<std::string> finderModelNiceName() const override { return modelNiceName_; }

    bool isEqual(const os::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override { return makeModelName(); }
    std::string className() const override { return "ZHStyle"; }

private:
    template <class JSON> static os::Ref<ZHStyle> initWithObjectForTablet(const JSON& dictionary, bool tablet);
    template <class JSON> void readKeys(const JSON& dictionary, bool tablet);
    void readTabletKeys(const os::Value& dictionary);

    std::optional<double> invoice_, cpoPrice_, destination_, horsepower_;
    std::optional<std::string> makeName_, makeNiceName_, modelName_, modelNiceName_, subModelName_, subModelIdentifier_;
    std::optional<std::int64_t> submodelId_;
    std::optional<std::string> modelLinkCode_;
    std::optional<std::int64_t> year_, minYear_, maxYear_, modelYearId_;
    std::int32_t publicationState_ = 0;
    std::optional<std::string> displayMpg_, displayPrice_;
    std::optional<double> displayPriceNumber_;
    std::string displayPriceCaption_ = kNewPriceCaption;
    bool inventoryNewOnly_ = false, isCPOFlag_ = false;
    std::optional<os::Value> styleDict_;
    std::vector<std::string> performance_, specs_;
    std::optional<std::string> displayPerformance_, displaySpecs_, pros_, cons_;
    std::optional<long> inventoryCount_;
    os::Ref<ZHConsumerReviews> consumerReviews_;
    os::Array yearsByPubState_;
    os::Dictionary stylesByType_;
    std::map<std::string, os::Ref<ZVStyleFeatureGroup>> featureGroupsByName_;
    std::map<std::string, os::Ref<ZVStyleFeatureCategory>> featureCategoriesByName_;
    std::optional<os::Array> iihsRating_, nhtsaRating_;
    os::Array years_;
    os::Ref<ZVReview> review_;
    std::vector<os::Ref<ZHTech>> technologies_;
    std::vector<os::Ref<ZCAsset>> assets_;
    bool photoFetchFailed_ = false;
    std::map<std::string, os::Ref<ZCPhotoAsset>> assetsByShotType_;
    std::optional<Range> inventoryPriceRange_;
};
