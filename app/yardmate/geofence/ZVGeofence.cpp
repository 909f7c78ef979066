/*
 * Holds one dealer's geofence and converts it to and from a dictionary. initWithDictionary and
 * toDictionary use the same six keys, so what one writes the other can read back. Fields are
 * optional, and an absent one is left out of the dictionary, not stored as null. Identity rests on
 * the dealer id alone: position, radius and name play no part in isEqual or hash.
 */
#include "app/yardmate/geofence/ZVGeofence.h"

#include <cmath>
#include <functional>

#include "app/vehicles/dealers/ZVDealer.h"

ZVGeofence::ZVGeofence(std::optional<ZVDealerId> dealerId, std::optional<std::string> dealerName,
                       std::optional<double> lat, std::optional<double> lon, std::optional<std::int64_t> radius)
    : dealerId_(std::move(dealerId)), dealerName_(std::move(dealerName)), lat_(lat), lon_(lon), radius_(radius) {}

os::Ref<ZVGeofence> ZVGeofence::initWithDealerIdDealerNameLatLonRadius(const std::optional<ZVDealerId>& dealerId,
                                                                        const std::optional<std::string>& dealerName,
                                                                        double lat, double lon, std::int64_t radius) {
    return os::make<ZVGeofence>(dealerId, dealerName, lat, lon, radius);
}

namespace {
// A value of another type counts as absent, so one badly typed optional field does not cost the
// whole geofence.
std::optional<std::string> geofenceText(const os::Dictionary& d, std::string_view key) {
    const os::Value* v = d.find(key);
    if (!v || !v->isText()) return std::nullopt;
    return *v->text();
}
std::optional<double> geofenceNumber(const os::Dictionary& d, std::string_view key) {
    const os::Value* v = d.find(key);
    if (!v || !v->isNumber()) return std::nullopt;
    return v->number();
}
}  // namespace

os::Ref<ZVGeofence> ZVGeofence::initWithDictionary(const os::Value& value) {
    const os::Dictionary* d = value.dictionary();
    if (!d) return nullptr;
    auto lat = geofenceNumber(*d, "lat");
    auto lon = geofenceNumber(*d, "lon");
    // The position is the one thing a stored geofence must have; without both coordinates nothing
    // is made and the caller gets null. Id, name, phone number and radius may be missing.
    if (!lat || !lon) return nullptr;
    std::optional<ZVDealerId> id;
    if (auto text = geofenceText(*d, "id")) id = ZVDealerId(*text);
    std::optional<std::int64_t> radius;
    if (const os::Value* r = d->find("radius"); r && r->isNumber()) {
        // The check comes before the cast because converting a double that is not finite or does
        // not fit the integer type is undefined. The cast drops the fraction, so 250.7 is kept as
        // 250.
        double v = r->number().value_or(0);
        // A radius outside what a whole number of metres can hold reads as none.
        if (std::isfinite(v) && std::fabs(v) < 9.0e15) radius = static_cast<std::int64_t>(v);
    }
    auto geofence = os::make<ZVGeofence>(id, geofenceText(*d, "name"), lat, lon, radius);
    geofence->setDealerTalkRowPhoneNumber(geofenceText(*d, "dealerTalkRowPhoneNumber"));
    return geofence;
}

os::Dictionary ZVGeofence::toDictionary() const {
    os::Dictionary d;
    if (dealerId_) d.set("id", os::Value(dealerId_->text()));
    if (dealerName_) d.set("name", os::Value(*dealerName_));
    if (dealerTalkRowPhoneNumber_) d.set("dealerTalkRowPhoneNumber", os::Value(*dealerTalkRowPhoneNumber_));
    if (lat_) d.set("lat", os::Value(*lat_));
    if (lon_) d.set("lon", os::Value(*lon_));
    if (radius_) d.set("radius", os::Value(static_cast<long long>(*radius_)));
    return d;
}

// Makes a new dealer on each call with just the id, name and phone number; the geofence's position
// and radius are not carried over.
os::Ref<ZVDealer> ZVGeofence::dealerObjectForGeoFence() const {
    auto dealer = ZVDealer::dealer();
    dealer->setDealerId(dealerId_);
    dealer->setName(dealerName_);
    dealer->setTalkRowPhoneNumber(dealerTalkRowPhoneNumber_);
    return dealer;
}

bool ZVGeofence::isEqual(const os::Object& other) const {
    auto o = dynamic_cast<const ZVGeofence*>(&other);
    // Without an id a geofence equals nothing, not even itself, so a search by equality cannot
    // find it.
    return o && dealerId_ && o->dealerId_ && *dealerId_ == *o->dealerId_;
}

// Equal geofences share an id and so a hash, as hashed containers require; those without an id
// share 0.
std::size_t ZVGeofence::hash() const { return dealerId_ ? std::hash<ZVDealerId>()(*dealerId_) : 0; }

std::string ZVGeofence::description() const {
    return "<ZVGeofence " + (dealerId_ ? dealerId_->text() : std::string("(null)")) + " " +
           dealerName_.value_or("(null)") + ">";
}
