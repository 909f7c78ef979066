/*
 * Holds a dealer as a set of mostly optional values, where none means "not known" and differs from
 * zero or an empty text. Setters store what they are given without checking it, and the derived
 * getters work from the current fields on each call, so nothing has to be refreshed after a
 * change. The location id is what makes two objects the same dealer, while the new-car and
 * used-car ids only say under which id its stock is asked for. Part of the state survives
 * archiving; the rest lives only as long as the object.
 */
#pragma once
// One dealer rooftop: ids, name, phone and texting numbers, address, position, ratings,
// programme flags, matched-vehicle counts and opening hours.

#include <cstdint>
#include <optional>
#include <string>

#include "app/vehicles/dealers/ZVDealerId.h"
#include "app/vehicles/dealers/ZVLocationId.h"
#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/net/URL.h"
#include "os/storage/Archivable.h"

// Declared rather than included, as the class only passes around and holds references to these two
// types.
class ZVReviews;               // the dealer's sales reviews
class ZVVehicleInventoryList;  // listings

// Objects are shared through os::Ref, so a setter called by one holder changes what every other
// holder sees. No member takes a lock.
class ZVDealer : public os::Object, public os::Archivable {
public:
    using Text = std::optional<std::string>;
    using Number = std::optional<double>;

    static os::Ref<ZVDealer> dealer() { return os::make<ZVDealer>(); }
    // Registers the archive class (once).
    static void registerArchiveClass();

    const std::optional<ZVDealerId>& dealerId() const { return dealerId_; }
    void setDealerId(std::optional<ZVDealerId> v) { dealerId_ = std::move(v); }
    // Filled for a used-car entry; ZVDealerList::addDealer looks at its presence to decide which
    // fields a merge takes over.
    const std::optional<ZVDealerId>& usedDealerId() const { return usedDealerId_; }
    void setUsedDealerId(std::optional<ZVDealerId> v) { usedDealerId_ = std::move(v); }
    const Text& name() const { return name_; }
    void setName(Text v) { name_ = std::move(v); }
    // Kept as display text, possibly with punctuation or the placeholder "N/A"; phoneNumberURL and
    // toTrackingParams pull out the digits.
    const Text& phoneNumber() const { return phoneNumber_; }
    void setPhoneNumber(Text v) { phoneNumber_ = std::move(v); }
    const Text& talkRowPhoneNumber() const { return talkRowPhoneNumber_; }
    void setTalkRowPhoneNumber(Text v) { talkRowPhoneNumber_ = std::move(v); }
    const Text& website() const { return website_; }
    void setWebsite(Text v) { website_ = std::move(v); }
    const Text& email() const { return email_; }
    void setEmail(Text v) { email_ = std::move(v); }
    const Text& address() const { return address_; }
    void setAddress(Text v) { address_ = std::move(v); }
    const Text& street() const { return street_; }
    void setStreet(Text v) { street_ = std::move(v); }
    // The source of stateCode, zipCode and city, which expect the form "Austin, TX 78701".
    const Text& cityStateZipcode() const { return cityStateZipcode_; }
    void setCityStateZipcode(Text v) { cityStateZipcode_ = std::move(v); }
    // Used by distance() only when the longitude is set as well.
    Number latitude() const { return latitude_; }
    void setLatitude(Number v) { latitude_ = v; }
    Number longitude() const { return longitude_; }
    void setLongitude(Number v) { longitude_ = v; }
    const Text& salesRating() const { return salesRating_; }
    void setSalesRating(Text v) { salesRating_ = std::move(v); }
    Number salesReviewsCount() const { return salesReviewsCount_; }
    void setSalesReviewsCount(Number v) { salesReviewsCount_ = v; }
    const Text& serviceRating() const { return serviceRating_; }
    void setServiceRating(Text v) { serviceRating_ = std::move(v); }
    Number combinedRating() const { return combinedRating_; }
    void setCombinedRating(Number v) { combinedRating_ = v; }
    bool isPDP() const { return isPDP_; }
    void setIsPDP(bool v) { isPDP_ = v; }
    bool premierDealer() const { return premierDealer_; }
    void setPremierDealer(bool v) { premierDealer_ = v; }
    // Miles from the shopper when the location service can measure it, else the stored distance.
    Number distance() const;
    // Sets only the fallback: while the location service can measure the way, distance() ignores
    // this value.
    void setDistance(Number v) { distance_ = v; }
    // distance() as "##0.#".
    std::string formattedDistance() const;
    // ZVDealerList indexes dealers under a copy of this id, so changing it on a listed dealer
    // leaves the old key in place there.
    const std::optional<ZVLocationId>& locationId() const { return locationId_; }
    void setLocationId(std::optional<ZVLocationId> v) { locationId_ = std::move(v); }
    const os::Ref<ZVReviews>& reviews() const { return reviews_; }
    void setReviews(os::Ref<ZVReviews> v) { reviews_ = std::move(v); }
    const os::Ref<ZVVehicleInventoryList>& inventory() const { return inventory_; }
    void setInventory(os::Ref<ZVVehicleInventoryList> v) { inventory_ = std::move(v); }
    const os::Ref<ZVVehicleInventoryList>& usedInventory() const { return usedInventory_; }
    void setUsedInventory(os::Ref<ZVVehicleInventoryList> v) { usedInventory_ = std::move(v); }
    const Text& make() const { return make_; }
    void setMake(Text v) { make_ = std::move(v); }
    Number countMatchedNewVehicles() const { return countMatchedNewVehicles_; }
    void setCountMatchedNewVehicles(Number v) { countMatchedNewVehicles_ = v; }
    Number countMatchedUsedVehicles() const { return countMatchedUsedVehicles_; }
    void setCountMatchedUsedVehicles(Number v) { countMatchedUsedVehicles_ = v; }
    const std::optional<os::Dictionary>& hoursOfOperation() const { return hoursOfOperation_; }
    void setHoursOfOperation(std::optional<os::Dictionary> v) { hoursOfOperation_ = std::move(v); }

    // Parts of the city-state-ZIP line: the word before the last, the last word, the text before the first comma.
    Text stateCode() const;
    Text zipCode() const;
    // Cuts at the comma and not at a space, so "San Antonio, TX 78205" gives "San Antonio".
    Text city() const;
    // "tel:" with the phone text's digits (and a leading "+"); nullptr when it holds no digit.
    os::Ref<os::URL> phoneNumberURL() const;
    // Leaves out the location id, make or phone number when it is missing; the phone number is
    // reduced to its digits, without a plus.
    os::Dictionary toTrackingParams() const;
    // 1 or 2: the used-car id; 0 or 3: the new-car id; else none.
    std::optional<ZVDealerId> dealerIdForPublicationState(std::int32_t state) const;
    // 1 or 2: the used-car id; 0: the new-car id; else none.
    std::optional<ZVDealerId> dealerIdForInventoryType(std::int32_t type) const;
    // The new-car id wins when both are set; none only when both are missing.
    std::optional<ZVDealerId> newOrUsedDealerId() const { return dealerId_ ? dealerId_ : usedDealerId_; }

    // Equal location ids.
    bool isEqual(const os::Object& other) const override;
    // Must stay in step with isEqual: equal dealers need equal hashes.
    std::size_t hash() const override;
    void encodeWithCoder(os::KeyedArchiver& coder) const override;
    // Meant for a fresh object: an id missing from the archive leaves the present one standing.
    // The result is true in every case.
    bool initWithCoder(const os::KeyedUnarchiver& coder) override;
    std::string className() const override { return "ZVDealer"; }

private:
    // Either, both or neither may be set; a rooftop merged from a new-car and a used-car entry
    // carries both.
    std::optional<ZVDealerId> dealerId_, usedDealerId_;
    Text name_, phoneNumber_, talkRowPhoneNumber_, website_, email_, address_, street_, cityStateZipcode_;
    Number latitude_, longitude_;
    Text salesRating_;
    Number salesReviewsCount_;
    Text serviceRating_;
    Number combinedRating_;
    // Plain flags without a "not known" state, so they start as false.
    bool isPDP_ = false, premierDealer_ = false;
    // In miles, like the result of distance(), and not archived.
    Number distance_;
    std::optional<ZVLocationId> locationId_;
    os::Ref<ZVReviews> reviews_;
    os::Ref<ZVVehicleInventoryList> inventory_, usedInventory_;
    Text make_;
    // Set separately because each comes with its own entry, new-car or used-car, when a list
    // merges the two.
    Number countMatchedNewVehicles_, countMatchedUsedVehicles_;
    std::optional<os::Dictionary> hoursOfOperation_;
};
