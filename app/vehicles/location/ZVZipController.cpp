/*
 * Keeps the stored ZIP code and region in step with a typed ZIP code or the device position. A
 * stored ZIP code answers ensureZipWithCallback at once; otherwise the position is authorized and
 * looked up. A typed ZIP code is checked, stored and only then followed by its region. Position
 * notices go through followPosition, which skips small moves, and share lookUpPosition with
 * latLonDidUpdate. Replies arrive on other threads, so they hop to the main thread before touching
 * the user location, the last lookup position or the failure flag.
 */
#include "app/vehicles/location/ZVZipController.h"

#include <atomic>
#include <mutex>

#include "app/core/ZCLocked.h"
#include "app/core/ZVServices.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Coordinate.h"
#include "os/runtime/DispatchQueue.h"

namespace {
// Runs the block inline when already on the main thread, otherwise queues it and returns at once.
// Code after a call must therefore not assume that the block has run.
void onMain(std::function<void()> block) {
    if (os::DispatchQueue::isMainThread()) block();
    else os::DispatchQueue::main()->async(std::move(block));
}
std::string numberText(const std::optional<double>& v) { return v ? os::shortestDoubleText(*v) : "(null)"; }
}  // namespace

ZVZipController::ZVZipController(os::Ref<ZVLocation> userLocation, os::Ref<ZVLocationSettings> locationSettings,
                                 os::Ref<ZVLocationService> locationService,
                                 os::Ref<ZVRegionRepository> regionRepository)
    : userLocation_(std::move(userLocation)),
      locationSettings_(std::move(locationSettings)),
      locationService_(std::move(locationService)),
      regionRepository_(std::move(regionRepository)) {}

// The observer is registered under this pointer, so it has to be removed before the address
// becomes invalid.
ZVZipController::~ZVZipController() {
    if (observing_) os::NotificationCenter::defaultCenter()->removeObserver(this);
}

namespace {
// Shared by all controllers, because positionLookupFailed is static. It is atomic because that
// getter may be called off the main thread, while the writes happen on it.
std::atomic<bool> g_positionLookupFailed{false};
}  // namespace

bool ZVZipController::positionLookupFailed() { return g_positionLookupFailed; }

os::Ref<ZVZipController> ZVZipController::sharedInstance() {
    return os::sharedSingleton<ZVZipController>([] {
        auto controller = os::make<ZVZipController>(ZVLocation::sharedInstance(), ZVLocationSettings::sharedInstance(),
                                                    ZVLocationService::sharedInstance(),
                                                    ZVRegionRepository::sharedInstance());
        // Observing starts here and not in the constructor, so a controller built directly with
        // its own parts hears no position notices until startObserving is called.
        controller->startObserving();
        return controller;
    });
}

void ZVZipController::startObserving() {
    // A second call would otherwise register a second observer and handle each notice twice.
    if (observing_) return;
    observing_ = true;
    // The observer closure holds a weak reference, so being registered does not keep the
    // controller alive. A notice that comes after its end does nothing.
    os::Weak<ZVZipController> weak = self<ZVZipController>();
    os::NotificationCenter::defaultCenter()->addObserver(
        this,
        [weak](const os::Notification&) {
            if (auto s = weak.lock()) s->followPosition();
        },
        ZVLocationService::kLatLonUpdatedNotification);
}

// The lock is released while the maker runs, so a maker that calls back into this controller
// cannot deadlock on it. Two threads may then both make a prompt; the second lock keeps the one
// stored first and both callers get that one. Without a maker the result is null and nothing is
// stored, so a later call tries again.
std::shared_ptr<ZVZipSelectionPrompt> ZVZipController::zipSelectionController() const {
    {
        std::lock_guard lock(mutex_);
        if (zipSelectionController_) return zipSelectionController_;
    }
    auto maker = zvService<ZVZipSelectionPromptMaker>();
    auto made = maker ? maker->makeZipSelectionPrompt() : nullptr;
    std::lock_guard lock(mutex_);
    if (!zipSelectionController_) zipSelectionController_ = made;
    return zipSelectionController_;
}

void ZVZipController::setZipSelectionController(std::shared_ptr<ZVZipSelectionPrompt> prompt) {
    zclocked::write(mutex_, zipSelectionController_, std::move(prompt));
}

void ZVZipController::post(const char* name) { os::NotificationCenter::defaultCenter()->post(name); }

// "78701" passes; "7870a" fails on its last character and "78701-1234" on its length.
bool ZVZipController::isFiveDigitZip(const std::string& zip) {
    if (zip.size() != 5) return false;
    for (char c : zip)
        if (c < '0' || c > '9') return false;
    return true;
}

void ZVZipController::ensureZipWithCallback(EnsureCallback callback) {
    // A known ZIP code is answered before this method returns, on the caller's thread, and without
    // a request. The region handed over with it may be null.
    if (auto zip = userLocation_->zipCode()) {
        if (callback) callback(zip, userLocation_->region(), std::nullopt);
        return;
    }
    auto self = this->self<ZVZipController>();
    locationService_->requestAuthorizationWithCallback(
        [self, callback](os::Ref<os::Location> position, std::optional<os::Error> error) {
            if (error) {
                if (callback) callback(std::nullopt, nullptr, error);
                return;
            }
            // Switched on as soon as authorization succeeds, before the lookup, so it stays on
            // even when the lookup fails.
            self->locationSettings_->setUseCurrentLocation(true);
            double lat = position ? position->coordinate().latitude : 0;
            double lon = position ? position->coordinate().longitude : 0;
            self->regionRepository_->getZipAndRegionForLatLonWithCallback(
                lat, lon, [self, callback](std::optional<std::string> zip, os::Ref<ZVRegion> region,
                                           std::optional<os::Error> error) {
                    onMain([self, callback, zip, region, error] {
                        // On an error nothing is stored and no notice is posted.
                        if (error) {
                            if (callback) callback(std::nullopt, nullptr, error);
                            return;
                        }
                        // The value is stored before its notice is posted, so an observer that
                        // reads the location back sees the new one. The callback comes last, after
                        // both notices.
                        if (zip) {
                            self->userLocation_->setZipCode(zip);
                            post(kZipUpdatedNotification);
                        }
                        if (region) {
                            self->userLocation_->setRegion(region);
                            post(kRegionUpdatedNotification);
                        }
                        if (callback) callback(zip, region, std::nullopt);
                    });
                });
        });
}

void ZVZipController::validateAndSetZipWithCallback(const std::string& zip, ValidateCallback callback) {
    if (!isFiveDigitZip(zip)) {
        // Nothing but five digits reaches a request.
        if (callback)
            callback(os::Error(ZVRegionRepository::kZipValidationDomain, ZVRegionRepository::kZipValidationCode));
        return;
    }
    auto self = this->self<ZVZipController>();
    // The ZIP code in the reply is ignored; the captured one, already checked for five digits, is
    // what gets stored.
    regionRepository_->validateZipCodeWithCallback(zip, [self, zip, callback](std::optional<std::string>,
                                                                              std::optional<os::Error> error) {
        if (error) {
            onMain([callback, error] {
                if (callback) callback(error);
            });
            return;
        }
        // Done before the region is requested, so the ZIP code and its notice come ahead of the
        // region and its notice.
        onMain([self, zip] {
            self->userLocation_->setZipCode(zip);
            post(kZipUpdatedNotification);
        });
        self->regionRepository_->getRegionForZipWithCallback(
            zip, [self, callback](os::Ref<ZVRegion> region, std::optional<os::Error> regionError) {
                if (regionError) os::log(os::LogLevel::Warn, "ZVZipController: no region for the ZIP code: " + regionError->description());
                onMain([self, callback, region] {
                    // After a failed region lookup this stores null, so the region of the previous
                    // ZIP code does not stay beside the new one.
                    self->userLocation_->setRegion(region);
                    post(kRegionUpdatedNotification);
                    // The ZIP code is validated and in force, whatever the region lookup gave.
                    if (callback) callback(std::nullopt);
                });
            });
    });
}

void ZVZipController::latLonDidUpdate() {
    auto lat = userLocation_->latitude(), lon = userLocation_->longitude();
    os::log(os::LogLevel::Info, "Lat long did change " + numberText(lat) + "," + numberText(lon));
    // Read before the request, so the reply is compared with the ZIP code that was in force when
    // the question was asked.
    auto kept = userLocation_->zipCode();
    if (!locationSettings_->useCurrentLocation()) return;
    // Without a known position nothing is looked up; the first real fix comes back here.
    if (!lat || !lon) return;
    lookUpPosition(*lat, *lon, [kept](ZVZipController& self, const std::optional<std::string>& zip) {
        if (zip && zip != kept) {
            self.userLocation_->setZipCode(zip);
            post(kZipUpdatedNotification);
        }
    });
}

void ZVZipController::followPosition() {
    auto lat = userLocation_->latitude(), lon = userLocation_->longitude();
    if (!locationSettings_->useCurrentLocation() || !lat || !lon) return;
    os::Coordinate here{*lat, *lon};
    // Near the position last looked up nothing is asked.
    if (userLocation_->zipCode() && lastLookup_ && os::distanceBetween(*lastLookup_, here) < kLookupDistance) return;
    lookUpPosition(*lat, *lon, [here](ZVZipController& self, const std::optional<std::string>& zip) {
        // Recorded only after a successful lookup, so after a failure the next notice may ask
        // again from the same place. Small moves are measured from this point and add up until
        // they reach the limit.
        self.lastLookup_ = here;
        if (zip && zip != self.userLocation_->zipCode()) {
            self.userLocation_->setZipCode(zip);
            post(kZipUpdatedNotification);
        }
    });
}

// The callers differ only in what they do with the ZIP code, which they pass in as takeZip. The
// closure holds a strong reference, so the controller lives until the reply has been handled.
void ZVZipController::lookUpPosition(double lat, double lon,
                                     std::function<void(ZVZipController&, const std::optional<std::string>&)> takeZip) {
    auto self = this->self<ZVZipController>();
    regionRepository_->getZipAndRegionForLatLonWithCallback(
        lat, lon,
        [self, takeZip = std::move(takeZip)](std::optional<std::string> zip, os::Ref<ZVRegion> region,
                                             std::optional<os::Error> error) {
            os::log(os::LogLevel::Info, "zip: " + zip.value_or("(null)") + " ");
            os::log(os::LogLevel::Info, "region: " + (region ? region->debugDescription() : std::string("(null)")) + " ");
            if (error) {
                os::log(os::LogLevel::Warn, "ZVZipController: " + error->description());
                // The flag is set before the notice, so an observer that calls
                // positionLookupFailed gets true. takeZip is not run and the stored values stay.
                onMain([] {
                    g_positionLookupFailed = true;
                    post(kLookupFailedNotification);
                });
                return;
            }
            onMain([self, takeZip, zip, region] {
                // Cleared first, so observers of the ZIP and region notices below already see the
                // lookup as successful. takeZip runs before the region is stored, which puts a ZIP
                // notice ahead of the region notice.
                g_positionLookupFailed = false;
                takeZip(*self, zip);
                // Every lookup renews the region, and with its notice the nearby dealers, also
                // when the ZIP code stayed the same.
                self->userLocation_->setRegion(region);
                post(kRegionUpdatedNotification);
            });
        });
}
