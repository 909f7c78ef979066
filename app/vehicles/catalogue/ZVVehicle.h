/*
 * Acts as the mutable record of one car that the assembler fills from dictionaries and the
 * repository keeps in its recents list. Its identity is the make, model, year and submodel texts
 * plus the publication state; the rest is content that may arrive later or be dropped again.
 * Styles enter through addStyleWithTrimName, which files them under trims, and are then looked up
 * by id or by index path. A selected style takes precedence over the default one wherever
 * currentStyle is read.
 */
#pragma once
// The shopper's selected vehicle: make, model, model year and submodel in one publication
// state, its trims and styles, the chosen style, the used-vehicle condition and mileage, and the
// ZIP-dependent content loaded for it.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"

// Forward declarations are enough here because these types are only held through os::Ref or taken
// by reference. A source file that calls their members includes their headers itself, as
// ZVVehicleAssembler.cpp does with ZVStyle.h.
class ZVFinderStyle;
class ZVGRPCondition;
class ZVStyle;
class ZVTrim;
class ZVVehicleMedia;
class ZVVehicleMediaList;
class ZVSubmodel;
class ZVCPOBenefits;
class ZVDealerList;
class ZVReviews;               // reviews
class ZVSafetyRating;          // crash-test ratings
class ZVVehicleInventoryList;  // listings for sale

// Passed around as os::Ref, so the recents list and pending download callbacks can hold the same
// object, and a change made through one holder is seen by the others. The inline setters only
// assign: they take no lock, notify nobody and leave the kept names alone.
class ZVVehicle : public os::Object {
public:
    // (section, row)
    using IndexPath = std::pair<long, long>;

    ZVVehicle();
    static os::Ref<ZVVehicle> vehicle() { return os::make<ZVVehicle>(); }
    static os::Ref<ZVVehicle> vehicleWithSubmodel(const ZVSubmodel& submodel);
    static os::Ref<ZVVehicle> vehicleWithStyle(const ZVFinderStyle& style);
    void initWithSubmodel(const ZVSubmodel& submodel);

    const std::optional<std::string>& make() const { return make_; }
    void setMake(std::optional<std::string> v) { make_ = std::move(v); }
    // When not set: the make lower-cased, " " and "/" removed.
    std::optional<std::string> makeNiceName() const;
    // A value set here wins over the derived one. With nothing set, a make of "Ab Cd/E" reads back
    // as "abcde".
    void setMakeNiceName(std::optional<std::string> v) { makeNiceName_ = std::move(v); }
    const std::optional<std::string>& model() const { return model_; }
    void setModel(std::optional<std::string> v) { model_ = std::move(v); }
    std::optional<std::string> modelNiceName() const;
    void setModelNiceName(std::optional<std::string> v) { modelNiceName_ = std::move(v); }
    // Lower-cased, " " as "-", "/" removed.
    std::optional<std::string> reviewMakeNiceName() const;
    std::optional<std::string> reviewModelNiceName() const;
    const std::optional<std::string>& year() const { return year_; }
    void setYear(std::optional<std::string> v) { year_ = std::move(v); }
    std::int32_t publicationState() const { return publicationState_; }
    void setPublicationState(std::int32_t state);
    const std::optional<std::string>& publicationStateName() const { return publicationStateName_; }
    const std::optional<std::string>& submodel() const { return submodel_; }
    void setSubmodel(std::optional<std::string> v) { submodel_ = std::move(v); }
    const std::optional<std::string>& submodelName() const { return submodelName_; }
    void setSubmodelName(std::optional<std::string> v) { submodelName_ = std::move(v); }
    std::optional<std::int64_t> submodelId() const { return submodelId_; }
    void setSubmodelId(std::optional<std::int64_t> v) { submodelId_ = v; }
    const std::optional<std::string>& modelLinkCode() const { return modelLinkCode_; }
    void setModelLinkCode(std::optional<std::string> v) { modelLinkCode_ = std::move(v); }
    std::optional<std::string> submodelParam() const;
    const os::Ref<ZVVehicleMedia>& photo() const { return photo_; }
    void setPhoto(os::Ref<ZVVehicleMedia> v) { photo_ = std::move(v); }
    // Built on first read and kept.
    std::string name() const;
    std::string fullName() const;
    const os::Ref<ZVStyle>& defaultStyle() const { return defaultStyle_; }
    void setDefaultStyle(os::Ref<ZVStyle> v) { defaultStyle_ = std::move(v); }
    const os::Ref<ZVStyle>& selectedStyle() const { return selectedStyle_; }
    void setSelectedStyle(os::Ref<ZVStyle> v) { selectedStyle_ = std::move(v); }
    // The shopper's choice first, then the default; null when neither is set, so callers need to
    // check.
    os::Ref<ZVStyle> currentStyle() const { return selectedStyle_ ? selectedStyle_ : defaultStyle_; }
    const std::vector<os::Ref<ZVTrim>>& trims() const { return trims_; }
    const os::Ref<ZVReviews>& reviews() const { return reviews_; }
    // Points the collection's vehicle back at this vehicle.
    void setReviews(os::Ref<ZVReviews> v);
    const os::Ref<ZVVehicleInventoryList>& inventory() const { return inventory_; }
    void setInventory(os::Ref<ZVVehicleInventoryList> v) { inventory_ = std::move(v); }
    const os::Ref<ZVVehicleMediaList>& mediaList() const { return mediaList_; }
    void setMediaList(os::Ref<ZVVehicleMediaList> v) { mediaList_ = std::move(v); }
    const os::Ref<ZVSafetyRating>& safetyRatings() const { return safetyRatings_; }
    void setSafetyRatings(os::Ref<ZVSafetyRating> v) { safetyRatings_ = std::move(v); }
    std::optional<double> averageRating() const { return averageRating_; }
    void setAverageRating(std::optional<double> v) { averageRating_ = v; }
    // Gives the same value as averageRating().
    std::optional<double> getAverageRating() const { return averageRating_; }
    const os::Ref<ZVGRPCondition>& condition() const { return condition_; }
    void setCondition(os::Ref<ZVGRPCondition> v) { condition_ = std::move(v); }
    std::optional<double> mileage() const { return mileage_; }
    void setMileage(std::optional<double> v) { mileage_ = v; }
    const os::Ref<ZVCPOBenefits>& cpoBenefits() const { return cpoBenefits_; }
    void setCpoBenefits(os::Ref<ZVCPOBenefits> v) { cpoBenefits_ = std::move(v); }
    const os::Ref<ZVDealerList>& dealers() const { return dealers_; }
    void setDealers(os::Ref<ZVDealerList> v) { dealers_ = std::move(v); }
    // "make;model;year;submodel;ps"
    std::string submodelUpdateKey() const;
    // Held apart from defaultStyle_: setting the id does not change the style object, nor the
    // other way round.
    std::int64_t defaultStyleId() const { return defaultStyleId_; }
    void setDefaultStyleId(std::int64_t v) { defaultStyleId_ = v; }

    std::vector<os::Ref<ZVStyle>> allStyles() const;
    // Takes an optional id so that the result of reading a dictionary can be passed straight in,
    // as the assembler does with "selectedStyleId".
    os::Ref<ZVStyle> styleWithId(std::optional<std::int64_t> styleId) const;
    void selectStyleWithId(std::optional<std::int64_t> styleId);
    os::Ref<ZVStyle> styleAtIndexPath(long section, long row) const;
    std::optional<IndexPath> indexPathForStyle(const os::Ref<ZVStyle>& style) const;
    // Goes by currentStyle(), so with no selection it gives the position of the default style
    // rather than nullopt.
    std::optional<IndexPath> indexPathForSelectedStyle() const { return indexPathForStyle(currentStyle()); }
    os::Ref<ZVTrim> trimAtIndex(long index) const;
    os::Ref<ZVTrim> trimWithName(const std::optional<std::string>& name) const;
    void addTrim(const os::Ref<ZVTrim>& trim);
    // Files the style under the trim of that name (made when missing) and applies the default-style rule.
    void addStyleWithTrimName(const os::Ref<ZVStyle>& style, const std::optional<std::string>& trimName);
    // The repository calls this once after a summary's styles have been added, not after each
    // style.
    void sortTrims();

    // These three tests are exclusive, and a state outside 0 to 2 answers false to each. A freshly
    // made vehicle counts as new because 0 is also the initial state.
    bool isNew() const { return publicationState_ == 0; }
    bool isUsed() const { return publicationState_ == 1; }
    bool isCPO() const { return publicationState_ == 2; }
    // Looks at trims, not at single styles. The repository takes a true answer to mean that the
    // summary is already loaded and then sends no request.
    bool hasStylesList() const { return !trims_.empty(); }
    bool hasSummary() const { return defaultStyle_ != nullptr; }
    bool hasPhotos() const;

    // Ownership cost, incentives, listings and dealers; prices stay.
    void clearZipSpecificContent();
    // Lets go of this vehicle's reference only; another holder of the list keeps it.
    void clearInventory() { inventory_ = nullptr; }
    void clearDealers();
    void clearLRE();
    void clearIncentives();
    void clearPricing();
    void demoteToUsed();

    os::Dictionary toTrackingParameters() const;
    // Same make, model, year and submodel texts and the same publication state.
    bool isEqual(const os::Object& other) const override;
    // Has to agree with isEqual: two vehicles that compare equal must give the same hash. The
    // compared fields have setters, so changing one while the vehicle is a key in a hashed
    // container would make it unfindable there.
    std::size_t hash() const override;
    std::string description() const override;
    std::string className() const override { return "ZVVehicle"; }

private:
    std::optional<std::string> make_, makeNiceName_, model_, modelNiceName_, year_;
    // 0 is new, 1 is used and 2 is certified, as the tests above read it.
    std::int32_t publicationState_ = 0;
    std::optional<std::string> publicationStateName_, submodel_, submodelName_;
    std::optional<std::int64_t> submodelId_;
    std::optional<std::string> modelLinkCode_;
    // Separate from mediaList_: the assembler stores the paths of this one under "vehiclePhotos"
    // and the media list under "photos".
    os::Ref<ZVVehicleMedia> photo_;
    // Mutable because the const getters fill them on first read. The inline setters for make,
    // model, year and submodel do not reset them, so set those texts before name() or fullName()
    // is first read.
    mutable std::optional<std::string> name_, fullName_;
    os::Ref<ZVStyle> defaultStyle_, selectedStyle_;
    std::vector<os::Ref<ZVTrim>> trims_;
    os::Ref<ZVReviews> reviews_;
    os::Ref<ZVVehicleInventoryList> inventory_;
    os::Ref<ZVVehicleMediaList> mediaList_;
    os::Ref<ZVSafetyRating> safetyRatings_;
    std::optional<double> averageRating_;
    os::Ref<ZVGRPCondition> condition_;
    // Optional so that a mileage of 0 stays distinct from no mileage entered.
    std::optional<double> mileage_;
    os::Ref<ZVCPOBenefits> cpoBenefits_;
    os::Ref<ZVDealerList> dealers_;
    std::int64_t defaultStyleId_ = 0;
};
