/*
 * Holds the shopper's place in memory behind one recursive mutex and mirrors part of it to the
 * user defaults. The storing setters change their fields and call storeToDisk, which archives this
 * object through encodeWithCoder; sharedInstance reads the archive back once through loadFromDisk
 * and initWithCoder. The position, the nearby dealers and the time of the shopper's own choice are
 * not archived. The nearest dealer and the saved values are, but only in test mode.
 */
#include "app/vehicles/location/ZVLocation.h"

#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/runtime/Clock.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"
#include "os/storage/UserDefaults.h"

namespace {
std::optional<double> decodeNumber(const os::KeyedUnarchiver& coder, const char* key) {
    os::Value v = coder.decodeObjectForKey(key);
    return v.isNumber() ? v.number() : std::nullopt;
}
std::string orNull(const std::optional<std::string>& s) { return s.value_or("(null)"); }
std::string numberText(const std::optional<double>& v) { return v ? os::shortestDoubleText(*v) : "(null)"; }
}  // namespace

void ZVLocation::registerArchiveClass() {
    // The region and dealer classes are registered too because a location's archive can contain
    // both. call_once lets loading and storing both call this without registering twice.
    static std::once_flag once;
    std::call_once(once, [] {
        ZVRegion::registerArchiveClass();
        ZVDealer::registerArchiveClass();
        os::registerArchivableClass<ZVLocation>("ZVLocation");
    });
}

os::Ref<ZVLocation> ZVLocation::sharedInstance() {
    return os::sharedSingleton<ZVLocation>([] {
        auto location = os::make<ZVLocation>();
        location->loadFromDisk();
        return location;
    });
}

// Declares a lock that lasts to the end of the enclosing scope. The mutex must be recursive:
// setZipCode holds it while storeToDisk takes it again, and encodeWithCoder once more.
#define ZV_LOCKED std::lock_guard<std::recursive_mutex> lock(mutex_)

std::optional<double> ZVLocation::latitude() const { ZV_LOCKED; return latitude_; }
std::optional<double> ZVLocation::longitude() const { ZV_LOCKED; return longitude_; }
void ZVLocation::setLatitude(std::optional<double> v) { ZV_LOCKED; latitude_ = v; }
void ZVLocation::setLongitude(std::optional<double> v) { ZV_LOCKED; longitude_ = v; }
std::optional<std::string> ZVLocation::zipCode() const { ZV_LOCKED; return zipCode_; }
os::Ref<ZVRegion> ZVLocation::region() const { ZV_LOCKED; return region_; }
bool ZVLocation::testMode() const { ZV_LOCKED; return testMode_; }
os::Ref<ZVDealer> ZVLocation::nearestDealer() const { ZV_LOCKED; return nearestDealer_; }
std::vector<os::Ref<ZVDealer>> ZVLocation::nearestDealers() const { ZV_LOCKED; return nearestDealers_; }
void ZVLocation::setNearestDealers(std::vector<os::Ref<ZVDealer>> dealers) { ZV_LOCKED; nearestDealers_ = std::move(dealers); }
std::optional<os::Date> ZVLocation::timeNearestDealerLastSet() const { ZV_LOCKED; return timeNearestDealerLastSet_; }
void ZVLocation::setTimeNearestDealerLastSet(std::optional<os::Date> date) { ZV_LOCKED; timeNearestDealerLastSet_ = date; }
std::optional<double> ZVLocation::storedLatitude() const { ZV_LOCKED; return storedLatitude_; }
std::optional<double> ZVLocation::storedLongitude() const { ZV_LOCKED; return storedLongitude_; }
std::optional<std::string> ZVLocation::storedZipcode() const { ZV_LOCKED; return storedZipcode_; }

void ZVLocation::setZipCode(std::optional<std::string> zip) {
    ZV_LOCKED;
    zipCode_ = std::move(zip);
    storeToDisk();
}

void ZVLocation::setRegion(os::Ref<ZVRegion> region) {
    ZV_LOCKED;
    region_ = std::move(region);
    storeToDisk();
}

void ZVLocation::setNearestDealer(os::Ref<ZVDealer> dealer) {
    {
        // The inner block releases the lock before the notification is posted, so an observer on
        // another thread can read this location while the post is under way. The dealer is copied,
        // not moved, because the log line still needs it.
        ZV_LOCKED;
        nearestDealer_ = dealer;
    }
    os::log(os::LogLevel::Info, "MEASUREMENT.setNearestDealer = " + orNull(dealer ? dealer->name() : std::nullopt));
    os::NotificationCenter::defaultCenter()->post(kNearestDealerChangedNotification, self<ZVLocation>());
    ZV_LOCKED;
    storeToDisk();
}

void ZVLocation::updateNearestDealerWithDealer(os::Ref<ZVDealer> dealer) {
    // Read first because the dealer is moved away on the next line.
    std::optional<std::string> name = dealer ? dealer->name() : std::nullopt;
    setNearestDealer(std::move(dealer));
    os::log(os::LogLevel::Info, "ZVLocationService: Nearest dealer set by user to: " + orNull(name));
    // This time is what makes ZVLocationService leave the choice alone for a while. It lives in
    // memory only, so the hold does not outlast a restart.
    setTimeNearestDealerLastSet(os::Clock::date());
}

void ZVLocation::updateWithLatLon(std::optional<double> lat, std::optional<double> lon) {
    ZV_LOCKED;
    latitude_ = lat;
    longitude_ = lon;
    storeToDisk();
}

void ZVLocation::setTestMode(bool on) {
    ZV_LOCKED;
    if (on) {
        // Must run before a test position is set: it saves the live position and ZIP code that
        // turning the mode off puts back. ZVLocationService::enterTestModeAtDealer keeps to this
        // order.
        storedLatitude_ = latitude_;
        storedLongitude_ = longitude_;
        storedZipcode_ = zipCode_;
    } else {
        latitude_ = storedLatitude_;
        longitude_ = storedLongitude_;
        zipCode_ = storedZipcode_;
    }
    testMode_ = on;
    storeToDisk();
}

std::optional<std::string> ZVLocation::cityStateZipcode() const {
    ZV_LOCKED;
    if (!region_) return std::nullopt;
    // With Austin, TX and 78701 this gives "Austin, TX 78701"; a missing part shows as "(null)"
    // instead of dropping out.
    return orNull(region_->city()) + ", " + orNull(region_->stateCode()) + " " + orNull(zipCode_);
}

std::optional<std::string> ZVLocation::cityStateCode() const {
    ZV_LOCKED;
    if (!region_) return std::nullopt;
    return region_->cityStateCode();
}

std::string ZVLocation::debugDescription() const {
    ZV_LOCKED;
    return os::Object::description() + ", " + numberText(latitude_) + "," + numberText(longitude_) + " " +
           orNull(zipCode_) + " " + (region_ ? region_->debugDescription() : std::string("(null)"));
}

void ZVLocation::loadFromDisk() {
    registerArchiveClass();
    auto data = os::UserDefaults::standardUserDefaults()->dataForKey(kDefaultsKey);
    if (!data) return;
    os::Error error;
    // Decoding fills a separate object, so a failure halfway leaves this one as it was.
    auto stored = os::KeyedUnarchiver::unarchivedObjectOfClass<ZVLocation>(*data, &error);
    if (!stored) {
        os::log(os::LogLevel::Warn, "ZVLocation: the stored location cannot be read; starting without it");
        return;
    }
    ZV_LOCKED;
    zipCode_ = stored->zipCode_;
    region_ = stored->region_;
    testMode_ = stored->testMode_;
    storedLatitude_ = stored->storedLatitude_;
    storedLongitude_ = stored->storedLongitude_;
    storedZipcode_ = stored->storedZipcode_;
    nearestDealer_ = stored->nearestDealer_;
    // Copied as a pair or not at all. initWithCoder sets a position only in test mode, so after a
    // normal start it stays empty until one is set.
    if (stored->latitude_ && stored->longitude_) {
        latitude_ = stored->latitude_;
        longitude_ = stored->longitude_;
    }
}

void ZVLocation::storeToDisk() const {
    registerArchiveClass();
    ZV_LOCKED;
    // The archived value needs a non-const reference, hence the cast. shared_from_this needs the
    // object to be owned by a shared pointer; a location on the stack would throw here.
    auto self = std::const_pointer_cast<ZVLocation>(std::static_pointer_cast<const ZVLocation>(shared_from_this()));
    auto data = os::KeyedArchiver::archivedDataWithRootObject(os::Value(self));
    if (data) os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value(*data), kDefaultsKey);
}

void ZVLocation::encodeWithCoder(os::KeyedArchiver& coder) const {
    ZV_LOCKED;
    if (region_) coder.encodeObjectForKey(os::Value(region_), "region");
    if (zipCode_) coder.encodeObjectForKey(os::Value(*zipCode_), "zipCode");
    coder.encodeBoolForKey(testMode_, "testMode");
    // Outside test mode the nearest dealer is left out, so a new start begins without one until it
    // is found again.
    if (testMode_) {
        if (nearestDealer_) coder.encodeObjectForKey(os::Value(nearestDealer_), "nearestDealer");
        if (storedLatitude_) coder.encodeObjectForKey(os::Value(*storedLatitude_), "storedLat");
        if (storedLongitude_) coder.encodeObjectForKey(os::Value(*storedLongitude_), "storedLon");
        if (storedZipcode_) coder.encodeObjectForKey(os::Value(*storedZipcode_), "storedZipcode");
    }
}

bool ZVLocation::initWithCoder(const os::KeyedUnarchiver& coder) {
    region_ = coder.decodeObjectOfClassForKey<ZVRegion>("region");
    zipCode_ = coder.decodeStringForKey("zipCode");
    testMode_ = coder.decodeBoolForKey("testMode");
    // testMode is read first because it tells whether the keys below were written. The position is
    // then taken from the dealer, as entering test mode did, and stays empty when the archive has
    // no dealer.
    if (testMode_) {
        nearestDealer_ = coder.decodeObjectOfClassForKey<ZVDealer>("nearestDealer");
        storedLatitude_ = decodeNumber(coder, "storedLat");
        storedLongitude_ = decodeNumber(coder, "storedLon");
        storedZipcode_ = coder.decodeStringForKey("storedZipcode");
        if (nearestDealer_) {
            latitude_ = nearestDealer_->latitude();
            longitude_ = nearestDealer_->longitude();
        }
    }
    return true;
}
