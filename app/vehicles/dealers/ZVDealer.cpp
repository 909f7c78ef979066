/*
 * Derives values from a dealer's stored fields and carries those fields through the keyed archive.
 * The state, ZIP and city getters each cut one shared address line, the first two by way of
 * words(). formattedDistance() builds on distance(), which prefers a live measurement to the
 * stored one. Equality and hash both rest on the location id alone and must change together, as
 * must the key strings of encodeWithCoder and initWithCoder.
 */
#include "app/vehicles/dealers/ZVDealer.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <mutex>
#include <vector>

#include "app/vehicles/location/ZVLocationService.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"

namespace {

// Splits at each single space and keeps empty pieces, so a double space gives an empty word in the
// middle and a trailing space an empty last word. Only a missing text gives an empty vector; an
// empty text gives one empty word.
std::vector<std::string> words(const std::optional<std::string>& text) {
    std::vector<std::string> out;
    if (!text) return out;
    std::size_t start = 0;
    while (true) {
        auto at = text->find(' ', start);
        out.push_back(text->substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return out;
}

// A missing value writes no key at all, which keeps it apart from an empty text in the archive.
void encodeText(os::KeyedArchiver& coder, const std::optional<std::string>& v, const char* key) {
    if (v) coder.encodeObjectForKey(os::Value(*v), key);
}
void encodeNumber(os::KeyedArchiver& coder, const std::optional<double>& v, const char* key) {
    if (v) coder.encodeObjectForKey(os::Value(*v), key);
}
// Gives none when the key yields anything but a number.
std::optional<double> decodeNumber(const os::KeyedUnarchiver& coder, const char* key) {
    os::Value v = coder.decodeObjectForKey(key);
    return v.isNumber() ? v.number() : std::nullopt;
}

}  // namespace

void ZVDealer::registerArchiveClass() {
    static std::once_flag once;
    std::call_once(once, [] { os::registerArchivableClass<ZVDealer>("ZVDealer"); });
}

ZVDealer::Number ZVDealer::distance() const {
    // Both coordinates are needed; if one is missing or the service gives no result, the stored
    // distance is returned, which may itself be none. The factor turns metres into miles: 16093.44
    // m is about 10.
    if (latitude_ && longitude_) {
        if (auto metres = ZVLocationService::sharedInstance()->distanceToLocationWithLatitudeAndLongitude(latitude_,
                                                                                                          longitude_))
            return *metres * 0.000621371192;
    }
    return distance_;
}

std::string ZVDealer::formattedDistance() const {
    auto miles = distance();
    if (!miles || !std::isfinite(*miles)) return std::string();
    // Rounding to whole tenths comes first so that the format is chosen from the rounded value:
    // 11.96 becomes 120 tenths and prints "12", while 12.34 becomes 123 and prints "12.3".
    double tenths = std::nearbyint(*miles * 10.0);
    char buffer[64];
    if (std::fmod(tenths, 10.0) == 0) std::snprintf(buffer, sizeof buffer, "%.0f", tenths / 10.0);
    else std::snprintf(buffer, sizeof buffer, "%.1f", tenths / 10.0);
    return buffer;
}

// Counts from the end because a city may hold spaces: "Santa Monica, CA 90401" gives four words,
// and the one before the last is "CA".
ZVDealer::Text ZVDealer::stateCode() const {
    auto w = words(cityStateZipcode_);
    if (w.size() < 2) return std::nullopt;
    return w[w.size() - 2];
}

ZVDealer::Text ZVDealer::zipCode() const {
    auto w = words(cityStateZipcode_);
    if (w.empty()) return std::nullopt;
    return w.back();
}

ZVDealer::Text ZVDealer::city() const {
    if (!cityStateZipcode_) return std::nullopt;
    // Without a comma, find() gives npos and substr() returns the whole line.
    return cityStateZipcode_->substr(0, cityStateZipcode_->find(','));
}

os::Ref<os::URL> ZVDealer::phoneNumberURL() const {
    if (!phoneNumber_) return nullptr;
    std::string digits;
    for (char c : *phoneNumber_)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty()) return nullptr;
    // Only the first character that is not a space or tab decides the plus, so "+1 512 555 0100"
    // gives "tel:+15125550100", while a plus after an opening bracket is dropped.
    bool plus = false;
    for (char c : *phoneNumber_) {
        if (c == ' ' || c == '\t') continue;
        plus = c == '+';
        break;
    }
    return os::URL::URLWithString("tel:" + std::string(plus ? "+" : "") + digits);
}

os::Dictionary ZVDealer::toTrackingParams() const {
    os::Dictionary d;
    if (locationId_) d.set("loc_id", os::Value(locationId_->text()));
    if (make_) d.set("make", os::Value(*make_));
    if (phoneNumber_) {
        std::string digits;
        for (char c : *phoneNumber_)
            if (c >= '0' && c <= '9') digits += c;
        d.set("phone_number", os::Value(digits));
    }
    return d;
}

// State 3 counts as new here, whereas dealerIdForInventoryType gives none for 3. The id picked may
// be missing too, as neither method falls back on the other id.
std::optional<ZVDealerId> ZVDealer::dealerIdForPublicationState(std::int32_t state) const {
    if (state == 1 || state == 2) return usedDealerId_;
    if (state == 0 || state == 3) return dealerId_;
    return std::nullopt;
}

std::optional<ZVDealerId> ZVDealer::dealerIdForInventoryType(std::int32_t type) const {
    if (type == 1 || type == 2) return usedDealerId_;
    if (type == 0) return dealerId_;
    return std::nullopt;
}

bool ZVDealer::isEqual(const os::Object& other) const {
    auto* o = dynamic_cast<const ZVDealer*>(&other);
    return o && locationId_ && o->locationId_ && *locationId_ == *o->locationId_;
}

// Dealers without a location id share the hash 0, which is allowed because unequal objects may
// collide; isEqual never matches them.
std::size_t ZVDealer::hash() const { return locationId_ ? std::hash<ZVLocationId>()(*locationId_) : 0; }

// The stored distance, reviews, both inventories and opening hours are not written, so a restored
// dealer has to be given them again.
void ZVDealer::encodeWithCoder(os::KeyedArchiver& coder) const {
    if (dealerId_) coder.encodeObjectForKey(os::Value(dealerId_->text()), "dealerId");
    if (usedDealerId_) coder.encodeObjectForKey(os::Value(usedDealerId_->text()), "usedDealerId");
    if (locationId_) coder.encodeObjectForKey(os::Value(locationId_->text()), "locationId");
    encodeText(coder, name_, "name");
    encodeText(coder, phoneNumber_, "phoneNumber");
    encodeText(coder, website_, "website");
    encodeText(coder, email_, "email");
    encodeText(coder, address_, "address");
    encodeText(coder, street_, "street");
    encodeText(coder, cityStateZipcode_, "cityStateZipcode");
    encodeNumber(coder, latitude_, "latitude");
    encodeNumber(coder, longitude_, "longitude");
    encodeText(coder, salesRating_, "salesRating");
    encodeNumber(coder, salesReviewsCount_, "salesReviewsCount");
    encodeText(coder, serviceRating_, "serviceRating");
    encodeNumber(coder, combinedRating_, "combinedRating");
    encodeText(coder, make_, "make");
    encodeNumber(coder, countMatchedNewVehicles_, "countMatchedNewVehicles");
    encodeNumber(coder, countMatchedUsedVehicles_, "countMatchedUsedVehicles");
    encodeText(coder, talkRowPhoneNumber_, "talkRowPhoneNumber");
    coder.encodeBoolForKey(isPDP_, "isPDP");
    coder.encodeBoolForKey(premierDealer_, "premierDealer");
}

// An id is built from text, so it is set only when text was found; the other archived fields are
// overwritten even when the decode gives none.
bool ZVDealer::initWithCoder(const os::KeyedUnarchiver& coder) {
    if (auto v = coder.decodeStringForKey("dealerId")) setDealerId(ZVDealerId(*v));
    if (auto v = coder.decodeStringForKey("usedDealerId")) setUsedDealerId(ZVDealerId(*v));
    if (auto v = coder.decodeStringForKey("locationId")) setLocationId(ZVLocationId(*v));
    setName(coder.decodeStringForKey("name"));
    setPhoneNumber(coder.decodeStringForKey("phoneNumber"));
    setWebsite(coder.decodeStringForKey("website"));
    setEmail(coder.decodeStringForKey("email"));
    setAddress(coder.decodeStringForKey("address"));
    setStreet(coder.decodeStringForKey("street"));
    setCityStateZipcode(coder.decodeStringForKey("cityStateZipcode"));
    setLatitude(decodeNumber(coder, "latitude"));
    setLongitude(decodeNumber(coder, "longitude"));
    setSalesRating(coder.decodeStringForKey("salesRating"));
    setSalesReviewsCount(decodeNumber(coder, "salesReviewsCount"));
    setServiceRating(coder.decodeStringForKey("serviceRating"));
    setCombinedRating(decodeNumber(coder, "combinedRating"));
    setMake(coder.decodeStringForKey("make"));
    setCountMatchedNewVehicles(decodeNumber(coder, "countMatchedNewVehicles"));
    setCountMatchedUsedVehicles(decodeNumber(coder, "countMatchedUsedVehicles"));
    setTalkRowPhoneNumber(coder.decodeStringForKey("talkRowPhoneNumber"));
    setIsPDP(coder.decodeBoolForKey("isPDP"));
    setPremierDealer(coder.decodeBoolForKey("premierDealer"));
    return true;
}
