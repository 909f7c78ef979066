#pragma once
// The user location: the last accepted position, the ZIP code in force and its region, the
// nearest dealer with the dealers close by, and the location test mode. Kept as a keyed archive
// under the user default "ZVLocation", written by every storing setter.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/location/ZVRegion.h"
#include "os/base/Value.h"
#include "os/storage/Archivable.h"

class ZVLocation : public os::Object, public os::Archivable {
public:
    static constexpr const char* kDefaultsKey = "ZVLocation";
    static constexpr const char* kNearestDealerChangedNotification = "ZVNearestDealerChangedNotification";

    static os::Ref<ZVLocation> sharedInstance();
    static void registerArchiveClass();

    std::optional<double> latitude() const;
    std::optional<double> longitude() const;
    void setLatitude(std::optional<double> v);
    void setLongitude(std::optional<double> v);
    std::optional<std::string> zipCode() const;
    void setZipCode(std::optional<std::string> zip);
    os::Ref<ZVRegion> region() const;
    void setRegion(os::Ref<ZVRegion> region);
    bool testMode() const;
    void setTestMode(bool on);
    os::Ref<ZVDealer> nearestDealer() const;
    // Posts "ZVNearestDealerChangedNotification" (nil included), then stores.
    void setNearestDealer(os::Ref<ZVDealer> dealer);
    // The shopper's own choice: as setNearestDealer, then remembers when.
    void updateNearestDealerWithDealer(os::Ref<ZVDealer> dealer);
    std::vector<os::Ref<ZVDealer>> nearestDealers() const;
    void setNearestDealers(std::vector<os::Ref<ZVDealer>> dealers);
    std::optional<os::Date> timeNearestDealerLastSet() const;
    void setTimeNearestDealerLastSet(std::optional<os::Date> date);
    std::optional<double> storedLatitude() const;
    std::optional<double> storedLongitude() const;
    std::optional<std::string> storedZipcode() const;
    // Sets the position, then stores.
    void updateWithLatLon(std::optional<double> lat, std::optional<double> lon);

    std::optional<std::string> cityStateZipcode() const;
    std::optional<std::string> cityStateCode() const;
    std::string debugDescription() const;

    // An undecodable archive reads as nothing stored; the next store replaces it.
    void loadFromDisk();
    void storeToDisk() const;

    void encodeWithCoder(os::KeyedArchiver& coder) const override;
    bool initWithCoder(const os::KeyedUnarchiver& coder) override;
    std::string className() const override { return "ZVLocation"; }

private:
    mutable std::recursive_mutex mutex_;
    std::optional<double> latitude_, longitude_;
    std::optional<std::string> zipCode_;
    os::Ref<ZVRegion> region_;
    bool testMode_ = false;
    os::Ref<ZVDealer> nearestDealer_;
    std::vector<os::Ref<ZVDealer>> nearestDealers_;
    std::optional<os::Date> timeNearestDealerLastSet_;
    std::optional<double> storedLatitude_, storedLongitude_;
    std::optional<std::string> storedZipcode_;
};
