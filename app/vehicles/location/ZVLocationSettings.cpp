/*
 * Holds the search radius, slider scale and location switches in memory behind one mutex and
 * mirrors them to the user defaults as a keyed archive. The shared instance fills itself from disk
 * when it is made. Most setters then write the whole archive again through storeToDisk, which
 * calls back into encodeWithCoder. Loading goes the other way: a temporary object is decoded by
 * initWithCoder and chosen fields are copied from it.
 */
#include "app/vehicles/location/ZVLocationSettings.h"

#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"
#include "os/storage/UserDefaults.h"

// The mutex has to be recursive: a storing setter locks it, storeToDisk locks it again, and so
// does encodeWithCoder on the same thread. A plain mutex would deadlock there.
#define ZV_LOCKED std::lock_guard<std::recursive_mutex> lock(mutex_)

void ZVLocationSettings::registerArchiveClass() {
    static std::once_flag once;
    std::call_once(once, [] { os::registerArchivableClass<ZVLocationSettings>("ZVLocationSettings"); });
}

os::Ref<ZVLocationSettings> ZVLocationSettings::sharedInstance() {
    return os::sharedSingleton<ZVLocationSettings>([] {
        auto settings = os::make<ZVLocationSettings>();
        settings->loadFromDisk();
        return settings;
    });
}

bool ZVLocationSettings::allowsCoreLocation() const { ZV_LOCKED; return allowsCoreLocation_; }
bool ZVLocationSettings::useCurrentLocation() const { ZV_LOCKED; return useCurrentLocation_; }
std::int32_t ZVLocationSettings::searchRadius() const { ZV_LOCKED; return searchRadius_; }
double ZVLocationSettings::searchRadiusScale() const { ZV_LOCKED; return searchRadiusScale_; }
bool ZVLocationSettings::debugMode() const { ZV_LOCKED; return debugMode_; }
std::optional<std::string> ZVLocationSettings::userZipCode() const { ZV_LOCKED; return userZipCode_; }
// This setter and setUserZipCode change memory only; the new value reaches the archive when a
// storing setter or storeToDisk next runs.
void ZVLocationSettings::setSearchRadiusScale(double scale) { ZV_LOCKED; searchRadiusScale_ = scale; }
void ZVLocationSettings::setUserZipCode(std::optional<std::string> zip) { ZV_LOCKED; userZipCode_ = std::move(zip); }

void ZVLocationSettings::setAllowsCoreLocation(bool v) { ZV_LOCKED; allowsCoreLocation_ = v; storeToDisk(); }
void ZVLocationSettings::setUseCurrentLocation(bool v) { ZV_LOCKED; useCurrentLocation_ = v; storeToDisk(); }
void ZVLocationSettings::setDebugMode(bool v) { ZV_LOCKED; debugMode_ = v; storeToDisk(); }
void ZVLocationSettings::setSearchRadius(std::int32_t radius) { ZV_LOCKED; searchRadius_ = radius; storeToDisk(); }

// Sets both values under one lock and writes once, so no reader or archive sees the new radius
// with the old scale.
void ZVLocationSettings::setSearchRadiusWithScale(std::int32_t radius, double scale) {
    ZV_LOCKED;
    searchRadius_ = radius;
    searchRadiusScale_ = scale;
    storeToDisk();
}

void ZVLocationSettings::loadFromDisk() {
    registerArchiveClass();
    os::Ref<ZVLocationSettings> stored;
    if (auto data = os::UserDefaults::standardUserDefaults()->dataForKey(kDefaultsKey)) {
        stored = os::KeyedUnarchiver::unarchivedObjectOfClass<ZVLocationSettings>(*data);
        if (!stored) os::log(os::LogLevel::Warn, "ZVLocationSettings: the stored settings cannot be read; defaults");
    }
    ZV_LOCKED;
    if (stored) {
        searchRadius_ = stored->searchRadius_;
        searchRadiusScale_ = stored->searchRadiusScale_;
        useCurrentLocation_ = stored->useCurrentLocation_;
        allowsCoreLocation_ = stored->allowsCoreLocation_;
        // Debug mode is not in the archive, so each load turns it off.
        debugMode_ = false;
    } else {
        searchRadius_ = kDefaultSearchRadius;
        searchRadiusScale_ = kDefaultSearchRadiusScale;
        useCurrentLocation_ = true;
        debugMode_ = false;
        allowsCoreLocation_ = true;
    }
    // Only a radius of 0 counts as unset; a stored scale of 0.0 (the tablet's, the slider's left end) stays.
    if (searchRadius_ == 0) {
        // The scale is reset along with the radius so that the pair matches: a stored 0 with scale
        // 0.7 becomes 50 with 0.1855, while 25 with 0.0 is kept.
        searchRadius_ = kDefaultSearchRadius;
        searchRadiusScale_ = kDefaultSearchRadiusScale;
    }
}

void ZVLocationSettings::storeToDisk() const {
    registerArchiveClass();
    ZV_LOCKED;
    // shared_from_this needs an object already owned by a shared pointer, as sharedInstance makes
    // it; a stack instance cannot be stored.
    auto self = std::const_pointer_cast<ZVLocationSettings>(
        std::static_pointer_cast<const ZVLocationSettings>(shared_from_this()));
    auto data = os::KeyedArchiver::archivedDataWithRootObject(os::Value(self));
    // If archiving yields nothing, the previously stored archive stays in place.
    if (data) os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value(*data), kDefaultsKey);
}

void ZVLocationSettings::encodeWithCoder(os::KeyedArchiver& coder) const {
    ZV_LOCKED;
    coder.encodeBoolForKey(useCurrentLocation_, "useCurrentLocation");
    coder.encodeInt32ForKey(searchRadius_, "searchRadius");
    coder.encodeDoubleForKey(searchRadiusScale_, "searchRadiusScale");
    if (userZipCode_) coder.encodeObjectForKey(os::Value(*userZipCode_), "userZipCode");
    // The key has no "s" after "allow", unlike the field; initWithCoder must use the same
    // spelling.
    coder.encodeBoolForKey(allowsCoreLocation_, "allowCoreLocation");
}

// Takes the values as decoded and accepts them all; loadFromDisk replaces a zero radius
// afterwards.
bool ZVLocationSettings::initWithCoder(const os::KeyedUnarchiver& coder) {
    useCurrentLocation_ = coder.decodeBoolForKey("useCurrentLocation");
    searchRadius_ = coder.decodeInt32ForKey("searchRadius");
    searchRadiusScale_ = coder.decodeDoubleForKey("searchRadiusScale");
    userZipCode_ = coder.decodeStringForKey("userZipCode");
    allowsCoreLocation_ = coder.decodeBoolForKey("allowCoreLocation");
    return true;
}
