#pragma once
// One car for sale at one dealer: the vehicle fields, the prices as sent and as numbers, the
// guaranteed price with its expiry, the dealer, photos and details, and the rules every screen
// applies (the car's price, whether the guarantee counts and is unlocked, the countdown texts).
// Listings are equal when their VINs are; a listing without a VIN equals only itself.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/gfx/Color.h"

class ZVDealer;
class ZVIncentiveGroups;
class ZVStyleFeatures;
class ZVVehicleMediaList;

class ZVVehicleInventory : public os::Object {
public:
    using Text = std::optional<std::string>;

    static os::Ref<ZVVehicleInventory> vehicleInventory() { return os::make<ZVVehicleInventory>(); }
    // "NEW"/"new" 0, "USED"/"used" 1, "CPO"/"cpo" 2, anything else 0.
    static std::int32_t typeFromString(const Text& text);
    // "Cert. Pre-Owned" for 2, "Used" for 1, "New" otherwise.
    static std::string stringFromType(std::int32_t type);
    // Each word (white space apart) with an upper-case first letter and the rest lower-case; ASCII only.
    static std::string capitalisedWords(const std::string& text);
    // The ids of the listings that have one, in order, joined by ",".
    static std::string inventoryIdList(const std::vector<os::Ref<ZVVehicleInventory>>& listings);

    // ---- Fields with derived values ----
    const Text& inventoryType() const { return inventoryType_; }
    void setInventoryType(Text v);
    const Text& styleName() const { return styleName_; }
    void setStyleName(Text v);
    const Text& shortStyleName() const { return shortStyleName_; }
    const Text& exteriorColorParts() const { return exteriorColorParts_; }
    void setExteriorColorParts(Text v);
    std::optional<os::Color> exteriorColor() const { return exteriorColor_; }
    const Text& exteriorColorName() const { return exteriorColorName_; }
    const Text& interiorColorParts() const { return interiorColorParts_; }
    void setInteriorColorParts(Text v);
    std::optional<os::Color> interiorColor() const { return interiorColor_; }
    const Text& interiorColorName() const { return interiorColorName_; }
    const Text& mileage() const { return mileage_; }
    void setMileage(Text v);
    const Text& mileageNumber() const { return mileageNumber_; }
    const std::optional<std::vector<std::string>>& features() const { return features_; }
    void setFeatures(std::optional<std::vector<std::string>> v);
    const Text& formattedFeatures() const { return formattedFeatures_; }
    const Text& msrpPrice() const { return msrpPrice_; }
    void setMsrpPrice(Text v);
    std::optional<double> msrp() const { return msrp_; }
    const Text& invoicePrice() const { return invoicePrice_; }
    void setInvoicePrice(Text v);
    std::optional<double> invoice() const { return invoice_; }
    const Text& inventoryPrice() const { return inventoryPrice_; }
    void setInventoryPrice(Text v);
    std::optional<double> usedPrice() const { return usedPrice_; }
    const Text& grpPrice() const { return grpPrice_; }
    void setGrpPrice(Text v);
    std::optional<double> grp() const { return grp_; }
    const Text& guaranteedPrice() const { return guaranteedPrice_; }
    void setGuaranteedPrice(Text v);
    std::optional<double> guaranteed() const { return guaranteed_; }
    const Text& guaranteedPriceExpirationDate() const { return guaranteedPriceExpirationDate_; }
    void setGuaranteedPriceExpirationDate(Text v);
    std::optional<os::Date> guaranteedPriceExpiration() const { return guaranteedPriceExpiration_; }
    const std::optional<os::Array>& photoList() const { return photoList_; }
    void setPhotoList(std::optional<os::Array> v);

    // ---- Plain fields ----
    Text inventoryId, vin, stockNumber, make, model, submodel, modelLinkCode, year, trim, displayTrim, bodyType,
        engineSize, transmission, engineValvegear, driveTrain, exteriorGenericColor, exteriorColorId,
        interiorGenericColor, guaranteedPriceDealerContactFirstName, guaranteedPriceDealerContactLastName,
        guaranteedPriceDealerContactEmail, guaranteedPricePhone, guaranteedPriceCommitment, dealerComments, styleId,
        mpgInfo, thumbnailUrl, enlargedUrl;
    std::optional<std::int64_t> modelYearId, submodelId;
    bool hasDetails = false;
    std::optional<os::Array> options, carfaxes;
    bool isSecondGoInventory = false;
    os::Ref<ZVIncentiveGroups> incentives;
    // The selling dealer. A listing in its dealer's own stock list holds it weakly
    // (setOwningDealer), so the dealer and its listings do not keep each other alive.
    os::Ref<ZVDealer> dealer() const { return dealer_ ? dealer_ : owningDealer_.lock(); }
    void setDealer(os::Ref<ZVDealer> v) {
        dealer_ = std::move(v);
        owningDealer_.reset();
    }
    void setOwningDealer(const os::Ref<ZVDealer>& v) {
        dealer_ = nullptr;
        owningDealer_ = v;
    }
    os::Ref<ZVStyleFeatures> styleFeatures;
    os::Ref<ZVVehicleMediaList> photos;
    bool expanded = false;
    bool saved = false;
    bool notAvailable = false;

    std::int32_t type() const { return type_; }
    void setType(std::int32_t v) { type_ = v; }
    std::string humanReadableType() const { return stringFromType(type_); }
    bool isNew() const { return type_ == 0; }

    // ---- Rules ----
    // A guaranteed price above 0 with an expiry whose calendar day is not before today's;
    // evaluated at each read, so a listing kept past its expiry stops counting.
    bool isPriceGuaranteed() const;
    // `msrp` for a new listing, `usedPrice` for any other.
    std::optional<double> actualPrice() const;
    // Guaranteed, and either a lead was sent for the VIN (through the expiry day) or the listing's
    // dealer is the user's nearest dealer.
    bool isDealAnchorUnlocked() const;
    // Days left in the current month, today included.
    static long daysLeftInMonth();
    std::string guaranteedPriceExpirationDaysFromNow() const;
    std::string guaranteedPriceOfferExpriationMessage() const;
    std::string guaranteedPriceExpirationDaysFromNowShortMessage() const;
    std::optional<std::string> guaranteedPriceExpirationToDisplay() const;
    std::optional<std::string> guaranteedPriceExpirationToSend() const;
    bool hasPhotos() const;
    os::Dictionary toTrackingParams() const;
    // "6 Cylinder, Dohc, Automatic, FWD"; none without an engine size.
    std::optional<std::string> getDrivetrainInfo() const;
    std::string mapDrivetrainInfoToReadableString() const;

    bool isEqual(const os::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    std::string className() const override { return "ZVVehicleInventory"; }

private:
    Text inventoryType_, styleName_, shortStyleName_, exteriorColorParts_, exteriorColorName_, interiorColorParts_,
        interiorColorName_, mileage_, mileageNumber_, formattedFeatures_, msrpPrice_, invoicePrice_, inventoryPrice_,
        grpPrice_, guaranteedPrice_, guaranteedPriceExpirationDate_;
    std::optional<os::Color> exteriorColor_, interiorColor_;
    std::optional<std::vector<std::string>> features_;
    std::optional<double> msrp_, invoice_, usedPrice_, grp_, guaranteed_;
    std::optional<os::Date> guaranteedPriceExpiration_;
    std::optional<os::Array> photoList_;
    std::int32_t type_ = 0;
    os::Ref<ZVDealer> dealer_;
    os::Weak<ZVDealer> owningDealer_;
};
