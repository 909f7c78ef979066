#pragma once
// A dealer lot to watch: a circle around the dealer's position, identified by the dealer id (also
// the identifier of the monitored region). Geofences are equal when both have the same dealer id.
#include <cstdint>
#include <optional>
#include <string>

#include "app/vehicles/dealers/ZVDealerId.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

class ZVDealer;

class ZVGeofence : public os::Object {
public:
    ZVGeofence() = default;
    ZVGeofence(std::optional<ZVDealerId> dealerId, std::optional<std::string> dealerName, std::optional<double> lat,
               std::optional<double> lon, std::optional<std::int64_t> radius);
    static os::Ref<ZVGeofence> initWithDealerIdDealerNameLatLonRadius(const std::optional<ZVDealerId>& dealerId,
                                                                       const std::optional<std::string>& dealerName,
                                                                       double lat, double lon, std::int64_t radius);
    // The stored form; values of another kind read as absent. Nullptr when the value is no object
    // or a coordinate is missing or not a number.
    static os::Ref<ZVGeofence> initWithDictionary(const os::Value& value);

    const std::optional<ZVDealerId>& dealerId() const { return dealerId_; }
    const std::optional<std::string>& dealerName() const { return dealerName_; }
    const std::optional<std::string>& dealerTalkRowPhoneNumber() const { return dealerTalkRowPhoneNumber_; }
    void setDealerTalkRowPhoneNumber(std::optional<std::string> v) { dealerTalkRowPhoneNumber_ = std::move(v); }
    std::optional<double> lat() const { return lat_; }
    std::optional<double> lon() const { return lon_; }
    std::optional<std::int64_t> radius() const { return radius_; }

    os::Dictionary toDictionary() const;
    // A new dealer with the geofence's id, name and texting number.
    os::Ref<ZVDealer> dealerObjectForGeoFence() const;

    bool isEqual(const os::Object& other) const override;
    std::size_t hash() const override;
    std::string description() const override;
    std::string className() const override { return "ZVGeofence"; }

private:
    std::optional<ZVDealerId> dealerId_;
    std::optional<std::string> dealerName_;
    std::optional<std::string> dealerTalkRowPhoneNumber_;
    std::optional<double> lat_, lon_;
    std::optional<std::int64_t> radius_;
};
