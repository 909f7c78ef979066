/*
 * Follows the device's position to work out which dealer's lot the shopper is on, and announces
 * it. The main location manager delivers fixes, permission changes and region crossings here. An
 * accepted fix updates ZVLocation and chooses the nearest dealer again from the dealers last
 * loaded, while a region entry starts a delayed distance check against the geofence manager's fix.
 * lazyInitialize must run first, since without its managers and user location many calls do
 * nothing or answer empty. Fields shared between threads are read and written under mutex_, which
 * is released before callbacks run.
 */
#include "app/vehicles/location/ZVLocationService.h"

#include <cmath>
#include <cstdio>

#include "app/core/ZCLocked.h"
#include "app/core/ZVServices.h"
#include "app/tracking/ZCTrackingEvent.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/vehicles/ZVBackgroundTasks.h"
#include "app/vehicles/dealers/ZVDealerRepository.h"
#include "kits/marketing/MarketingAnalytics.h"
#include "os/base/Algorithm.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Coordinate.h"
#include "os/device/UserNotifications.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/UserDefaults.h"

namespace {

// The pattern may use up to two floating-point values; text beyond 255 characters is cut off.
std::string format(const char* pattern, double a, double b) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

std::string orNull(const std::optional<std::string>& s) { return s.value_or("(null)"); }
std::string numberText(const std::optional<double>& v) { return v ? os::shortestDoubleText(*v) : "(null)"; }

void track(const char* page, const char* type, os::Dictionary params) {
    ZCTrackingService::sharedInstance()->trackEvent(ZCTrackingEvent::eventWithPageNameEventTypeVehicleInventoryExtraParams(
        page ? ZCTrackingName(page) : ZCTrackingName(), ZCTrackingName(type), nullptr, nullptr, std::move(params)));
}

}  // namespace

os::Ref<ZVLocationService> ZVLocationService::sharedInstance() { return os::sharedSingleton<ZVLocationService>(); }

ZVLocationService::~ZVLocationService() {
    // The notification centre knows the observer by this address, so it has to be removed before
    // the memory is reused.
    if (observing_) os::NotificationCenter::defaultCenter()->removeObserver(this);
}

void ZVLocationService::lazyInitialize() {
    auto self = this->self<ZVLocationService>();
    // Shares the service's reference count but points at its delegate base, the type setDelegate
    // takes.
    std::shared_ptr<os::LocationManagerDelegate> delegate(self, static_cast<os::LocationManagerDelegate*>(this));
    auto main = os::make<os::LocationManager>();
    main->setDelegate(delegate);
    main->setDesiredAccuracy(os::kLocationAccuracyNearestTenMeters);
    main->setDistanceFilter(50);
    // This manager gets no delegate here: checkRegion asks it for its latest fix instead. Its
    // distance filter of 1 against the main manager's 50 keeps that fix close to where the shopper
    // stands.
    auto geofence = os::make<os::LocationManager>();
    geofence->setDesiredAccuracy(os::kLocationAccuracyBest);
    geofence->setDistanceFilter(1);
    auto location = ZVLocation::sharedInstance();
    location->setNearestDealers({});
    auto settings = ZVLocationSettings::sharedInstance();
    // Any stored value turns debug mode on, even false, because only its presence is tested.
    bool debug = os::UserDefaults::standardUserDefaults()->objectForKey(kDebugModeDefaultsKey).has_value();
    {
        // The managers are set up before they are published here, so no reader gets a
        // half-configured one.
        std::lock_guard lock(mutex_);
        locationManager_ = main;
        geofenceLocationManager_ = geofence;
        userLocation_ = location;
        locationSettings_ = settings;
        debugMode_ = debug;
    }
    os::log(os::LogLevel::Info, std::string("Location debug mode is ") + (debug ? "on" : "off"));
    // A second call replaces the managers but must not add a second observer, or one region update
    // would load the dealers twice.
    if (!observing_) {
        observing_ = true;
        // The notification centre keeps the block, so it holds the service weakly. A strong
        // reference would keep the service alive, and the destructor that removes the observer
        // would not run.
        os::Weak<ZVLocationService> weak = self;
        os::NotificationCenter::defaultCenter()->addObserver(
            this,
            [weak](const os::Notification&) {
                if (auto s = weak.lock()) s->getDealerAtCurrentLocation();
            },
            kRegionUpdatedNotification);
    }
}

os::Ref<ZVLocation> ZVLocationService::userLocation() const { return zclocked::read(mutex_, userLocation_); }

// Before lazyInitialize there is no user location yet, so this falls back to the shared one;
// userLocation itself returns null then.
os::Ref<ZVLocation> ZVLocationService::currentLocation() const {
    auto location = userLocation();
    return location ? location : ZVLocation::sharedInstance();
}

os::Ref<ZVLocationSettings> ZVLocationService::locationSettings() const {
    return zclocked::read(mutex_, locationSettings_);
}

bool ZVLocationService::debugMode() const { return zclocked::read(mutex_, debugMode_); }

void ZVLocationService::setDebugMode(bool on) { zclocked::write(mutex_, debugMode_, on); }

long ZVLocationService::regionCount() const { return zclocked::read(mutex_, regionCount_); }

bool ZVLocationService::isAuthorizationRequest() const { return zclocked::read(mutex_, requestPending_); }

std::optional<os::Date> ZVLocationService::timeArrivedOnLot() const {
    return zclocked::read(mutex_, timeArrivedOnLot_);
}

void ZVLocationService::setTimeArrivedOnLot(std::optional<os::Date> date) {
    zclocked::write(mutex_, timeArrivedOnLot_, date);
}

os::Ref<os::LocationManager> ZVLocationService::locationManager() const {
    return zclocked::read(mutex_, locationManager_);
}

os::Ref<os::LocationManager> ZVLocationService::geofenceLocationManager() const {
    return zclocked::read(mutex_, geofenceLocationManager_);
}

std::vector<os::Ref<os::Region>> ZVLocationService::monitoredRegions() const {
    auto manager = locationManager();
    return manager ? manager->monitoredRegions() : std::vector<os::Ref<os::Region>>{};
}

double ZVLocationService::maxRegionMonitoringDistance() const {
    auto manager = locationManager();
    return manager ? manager->maximumRegionMonitoringDistance() : 0;
}

// Answers the waiting callers once, with a location or an error. A fix, a failure, a refusal and
// the timeout all end here: the first clears requestPending_, and those that find nothing pending
// return without effect. The callbacks are swapped out and run after the lock is released, so one
// of them may make a new request.
void ZVLocationService::finishAuthorizationRequest(os::Ref<os::Location> location, std::optional<os::Error> error) {
    std::vector<AuthorizationCallback> callbacks;
    {
        std::lock_guard lock(mutex_);
        if (!requestPending_) return;
        requestPending_ = false;
        callbacks.swap(authorizationCallbacks_);
    }
    for (const auto& callback : callbacks)
        if (callback) callback(location, error);
}

void ZVLocationService::requestAuthorizationWithCallback(AuthorizationCallback callback) {
    {
        std::lock_guard lock(mutex_);
        // Queued before the permission is looked at, because finishAuthorizationRequest ignores
        // calls while nothing is pending. Callers that arrive while another is waiting join the
        // list and get the same answer.
        requestPending_ = true;
        authorizationCallbacks_.push_back(std::move(callback));
    }
    auto manager = locationManager();
    auto status = os::LocationManager::authorizationStatus();
    // A device without location services, or one where the shopper may not allow them, gives no
    // position: the callers learn it at once.
    if (status == os::kAuthorizationStatusDenied || status == os::kAuthorizationStatusRestricted ||
        !os::LocationManager::locationServicesEnabled()) {
        finishAuthorizationRequest(nullptr, os::Error(kDeniedDomain, kDeniedCode));
        if (manager) manager->stopUpdatingLocation();
        return;
    }
    if (!manager) {
        // No location machinery (before lazyInitialize): the callers learn it at once.
        finishAuthorizationRequest(nullptr, os::Error(kLocationUnknownDomain, kLocationUnknownCode));
        return;
    }
    // A device that finds no position in time answers the waiting callers with an error, so the
    // shopper is asked for a ZIP code instead of waiting for ever.
    os::Weak<ZVLocationService> weak = self<ZVLocationService>();
    // A timer that fires with no request waiting does nothing, and its weak reference does not
    // prolong the service's life.
    os::DispatchQueue::main()->after(kFirstFixTimeout, [weak] {
        if (auto self = weak.lock())
            self->finishAuthorizationRequest(nullptr, os::Error(kLocationUnknownDomain, kLocationUnknownCode));
    });
    // While the question is still open, updates are not started here:
    // locationManagerDidChangeAuthorizationStatus starts them after a yes and answers the callers
    // after a no. When permission exists already, the next fix answers them through
    // locationManagerDidUpdateLocations.
    if (status == os::kAuthorizationStatusNotDetermined && manager->respondsToRequestAlwaysAuthorization()) {
        manager->requestAlwaysAuthorization();
        return;
    }
    manager->startUpdatingLocation();
}

void ZVLocationService::startUpdatingLocationWithPermission() {
    auto status = os::LocationManager::authorizationStatus();
    // An undecided status goes through; only a refusal or a restriction stops it.
    if (status == os::kAuthorizationStatusDenied || status == os::kAuthorizationStatusRestricted) return;
    os::log(os::LogLevel::Info, "ZVLocationService: Starting location updates for main location manager");
    if (auto manager = locationManager()) manager->startUpdatingLocation();
}

void ZVLocationService::authorizationResponseWithError(const std::optional<os::Error>& error) {
    // Without an error the updates go on. With one the main manager stops and the geofence manager
    // is left alone.
    if (!error) return;
    if (auto manager = locationManager()) manager->stopUpdatingLocation();
}

// Regions are monitored by the main manager because it has this service as its delegate, so
// entries and exits reach the two region methods below.
void ZVLocationService::startMonitoringRegion(const os::Ref<os::Region>& region) {
    if (auto manager = locationManager()) manager->startMonitoringForRegion(region);
}

void ZVLocationService::stopMonitoringRegion(const os::Ref<os::Region>& region) {
    if (auto manager = locationManager()) manager->stopMonitoringForRegion(region);
}

void ZVLocationService::trackLocationAuthStatus(const char* status) {
    track(nullptr, "location_auth_status", os::Dictionary{{"status", status}});
    // The status is compared as text, not as a pointer: "denied" sets the dimension to "off", any
    // other status to "on".
    os::kit::MarketingAnalytics::sharedInstance()->setCustomDimension(0, std::string(std::string(status) == "denied" ? "off" : "on"));
}

// Mirrors the permission in the settings and moves a waiting request on. Undecided and restricted
// statuses match neither branch and change nothing.
void ZVLocationService::locationManagerDidChangeAuthorizationStatus(os::LocationManager& manager,
                                                                   os::AuthorizationStatus status) {
    auto settings = locationSettings();
    if (status == os::kAuthorizationStatusDenied) {
        if (settings) {
            settings->setUseCurrentLocation(false);
            settings->setAllowsCoreLocation(false);
        }
        // The settings are changed first, so a callback that reads them already sees the refusal.
        finishAuthorizationRequest(nullptr, os::Error(kDeniedDomain, kDeniedCode));
        trackLocationAuthStatus("denied");
    } else if (status == os::kAuthorizationStatusAuthorizedAlways || status == os::kAuthorizationStatusAuthorizedWhenInUse) {
        if (settings) {
            settings->setUseCurrentLocation(true);
            settings->setAllowsCoreLocation(true);
        }
        // Permission alone does not start the updates; a caller must be waiting for a position.
        if (isAuthorizationRequest()) manager.startUpdatingLocation();
        trackLocationAuthStatus("authorized");
    }
}

void ZVLocationService::postLatLonUpdated(double lat, double lon) {
    os::NotificationCenter::defaultCenter()->post(kLatLonUpdatedNotification, self<ZVLocationService>(),
                                                  os::Dictionary{{"lat", lat}, {"lon", lon}});
}

// Handles a batch of fixes, of which the last is the newest. The user location and devicePosition_
// are set before the notification and the choice of dealer, so observers and chooseNearestDealers
// work from the new place.
void ZVLocationService::locationManagerDidUpdateLocations(os::LocationManager& manager,
                                                          const std::vector<os::Ref<os::Location>>& locations) {
    if (locations.empty()) return;
    auto location = locations.back();
    double age = -location->age();  // time since now: negative for a past fix
    os::log(os::LogLevel::Debug, format("Location update age is %f, horizontal accuracy is %f", age,
                                        location->horizontalAccuracy()));
    auto user = userLocation();
    // A fix 10 seconds old has age -10 and passes if kMaxFixAge is above 10. A negative accuracy
    // marks an invalid fix, hence the lower bound.
    bool accepted = age > -kMaxFixAge && location->horizontalAccuracy() >= 0 &&
                    location->horizontalAccuracy() <= kMaxFixAccuracy;
    const auto& c = location->coordinate();
    // In test mode the chosen dealer's position stands for the user's, so real fixes must not
    // overwrite it.
    if (&manager == locationManager().get() && accepted && user && !user->testMode()) {
        os::log(os::LogLevel::Info, "ZVLocationService: Main Location Manager updated to location : " + location->description());
        user->updateWithLatLon(c.latitude, c.longitude);
        {
            std::lock_guard lock(mutex_);
            devicePosition_ = c;
        }
        postLatLonUpdated(c.latitude, c.longitude);
        // The dealers of the ZIP code's area stay the same while it does: the nearest one follows
        // the position without a request.
        std::vector<os::Ref<ZVDealer>> held;
        {
            // Copied out under the lock, because chooseNearestDealers takes the lock itself.
            std::lock_guard lock(mutex_);
            held = dealersOfZip_;
        }
        if (!held.empty()) chooseNearestDealers(held);
        os::kit::MarketingAnalytics::sharedInstance()->setLocation(c.latitude, c.longitude);
    } else if (&manager == geofenceLocationManager().get()) {
        os::log(os::LogLevel::Info, "ZVLocationService: GeoFence Location Manager updated to location : " + location->description());
    }
    // Reached by a fix that was not accepted too: waiting callers get the newest fix whatever its
    // age or accuracy, and in test mode as well.
    finishAuthorizationRequest(location, std::nullopt);
}

void ZVLocationService::locationManagerDidFailWithError(os::LocationManager&, const os::Error& error) {
    os::log(os::LogLevel::Warn, "ZVLocationService: didFailWithError: GeoFence Location Manager update failed " +
                                    error.description());
    // Ends the wait but leaves the updates running, so a later fix can still move the user
    // location.
    finishAuthorizationRequest(nullptr, error);
}

// Starts both managers at once but checks the distance only after a delay, which leaves time for a
// good fix: crossing the region's edge does not yet prove that the shopper is on the lot. A
// background task is requested so that the app can keep running during the wait.
void ZVLocationService::locationManagerDidEnterRegion(os::LocationManager&, const os::Ref<os::Region>& region) {
    long count;
    {
        std::lock_guard lock(mutex_);
        // Counted before the early return below, so that the matching exit has something to take
        // back.
        count = ++regionCount_;
    }
    os::log(os::LogLevel::Info, "_regionCount is " + std::to_string(count));
    if (!os::LocationManager::isMonitoringAvailable() || !region) return;
    std::string entered = "Entered region " + region->identifier() +
                          format(" with centroid %f, %f", region->center().latitude, region->center().longitude);
    os::log(os::LogLevel::Info, "ZVLocationService: " + entered);
    bool debug = debugMode();
    if (debug) scheduleLocalNotificationWithMessage(entered);
    os::log(os::LogLevel::Info, "ZVLocationService: Starting location updates");
    auto geofenceManager = geofenceLocationManager();
    if (geofenceManager) geofenceManager->startUpdatingLocation();
    if (auto manager = locationManager()) manager->startUpdatingLocation();

    std::optional<ZVGeofenceLookup::Geofence> geofence;
    // Without a registered lookup the geofence stays empty, and checkRegion then confirms no
    // arrival.
    if (auto lookup = zvService<ZVGeofenceLookup>()) geofence = lookup->getByRegionId(region->identifier());

    auto self = this->self<ZVLocationService>();
    os::Weak<ZVLocationService> weak = self;
    if (auto tasks = zvService<ZVBackgroundTasks>()) {
        // The id is known only once the begin call returns, yet the handler passed to that call
        // needs it, so both share this cell.
        auto task = std::make_shared<long>(0);
        // Weak because the tasks service holds the handler; a strong reference would make it keep
        // itself alive.
        os::Weak<ZVBackgroundTasks> weakTasks = tasks;
        *task = tasks->beginBackgroundTaskWithExpirationHandler([weak, weakTasks, task] {
            auto s = weak.lock();
            os::log(os::LogLevel::Info, "ZVLocationService:  Ending background task with id " + std::to_string(*task));
            // Ended even when the location service is gone: the system terminates an app that
            // leaves an expired task open.
            if (auto t = weakTasks.lock()) t->endBackgroundTask(*task);
            if (!s) return;
            {
                std::lock_guard lock(s->mutex_);
                s->backgroundTask_ = 0;
            }
            os::log(os::LogLevel::Info, "ZVLocationService: Stopping location updates");
            if (auto m = s->geofenceLocationManager()) m->stopUpdatingLocation();
            if (auto m = s->locationManager()) m->stopUpdatingLocation();
        });
        {
            std::lock_guard lock(mutex_);
            backgroundTask_ = *task;
        }
        os::log(os::LogLevel::Info, "Started background task with id " + std::to_string(*task));
    }
    // The distance check runs once, on a background thread, after the delay.
    os::DispatchQueue::global()->after(debug ? kDebugCheckDelay : kCheckDelay, [weak, geofence] {
        // The geofence is captured by value, so the check uses it as it was looked up on entry.
        if (auto s = weak.lock()) s->checkRegion(geofence);
    });
}

// Confirms an arrival: measures from the geofence manager's last fix to the geofence and, when
// close enough, makes its dealer the nearest, notes the time and shows a notification. The
// measuring runs on a background thread; the changes are handed to the main queue.
void ZVLocationService::checkRegion(const std::optional<ZVGeofenceLookup::Geofence>& geofence) {
    os::log(os::LogLevel::Info, "ZVLocationService: Performing distance check since 1 minute has passed..");
    auto manager = geofenceLocationManager();
    auto fix = manager ? manager->location() : nullptr;
    std::optional<double> fixLat = fix ? std::optional<double>(fix->coordinate().latitude) : std::nullopt;
    std::optional<double> fixLon = fix ? std::optional<double>(fix->coordinate().longitude) : std::nullopt;
    if (geofence)
        os::log(os::LogLevel::Info, "ZVLocationService: Geofence " + orNull(geofence->dealerId ? std::optional<std::string>(geofence->dealerId->text()) : std::nullopt) +
                                        " " + orNull(geofence->dealerName) + " lat long is " + numberText(geofence->lat) +
                                        ", " + numberText(geofence->lon));
    os::log(os::LogLevel::Info, format("ZVLocationService: Geofence Location Manager lat long is %f, %f",
                                       fixLat.value_or(0), fixLon.value_or(0)));
    // A geofence that cannot be measured never confirms an arrival.
    std::optional<double> distance =
        geofence ? distanceFromFixToLocation(fixLat, fixLon, geofence->lat, geofence->lon) : std::nullopt;
    if (fix) os::kit::MarketingAnalytics::sharedInstance()->setLocation(fixLat.value_or(0), fixLon.value_or(0));
    os::log(os::LogLevel::Info, "ZVLocationService: Distance from dealer : " + numberText(distance) + " meters");
    // floor lets part of a metre pass: with a limit of 75, a distance of 75.9 counts as 75 and is
    // on the lot, while 76.0 is not.
    if (!distance || std::floor(*distance) > kOnLotDistance) {
        std::string text = "Distance from dealer " + numberText(distance) + " was more than 75 meters, no notification will be sent";
        os::log(os::LogLevel::Info, "ZVLocationService: " + text);
        if (debugMode()) scheduleLocalNotificationWithMessage(text);
        return;
    }
    os::Weak<ZVLocationService> weak = self<ZVLocationService>();
    // A distance exists only if there was a geofence, so it can be dereferenced here. The queued
    // block needs its own copy because it runs after this call has returned.
    auto found = *geofence;
    os::DispatchQueue::main()->async([weak, found] {
        auto s = weak.lock();
        if (!s) return;
        auto dealer = found.dealerObjectForGeoFence ? found.dealerObjectForGeoFence() : nullptr;
        // The geofence's dealer function may be absent or return none; a dealer with just the id
        // and name then takes its place, without a position.
        if (!dealer) {
            dealer = ZVDealer::dealer();
            dealer->setDealerId(found.dealerId);
            dealer->setName(found.dealerName);
        }
        // shouldSetNearestDealer is not asked here: a confirmed arrival replaces even a dealer the
        // shopper picked a moment ago.
        if (auto user = s->userLocation()) user->setNearestDealer(dealer);
        os::log(os::LogLevel::Info, "ZVLocationService: Nearest dealer set to: " + orNull(dealer->name()));
        // An arrival time already running is kept, so logTimeOnLot measures the stay from its
        // start.
        if (!s->timeArrivedOnLot()) s->setTimeArrivedOnLot(os::Clock::date());
        // Without an id no notification goes out, but the nearest dealer and the arrival time set
        // above stay.
        if (!found.dealerId) {
            os::log(os::LogLevel::Error, "ZVLocationService: *ERROR* Not showing local notification for geofence as "
                                         "dealer id was nil for geofence: " + orNull(found.dealerName));
            return;
        }
        os::log(os::LogLevel::Info, "ZVLocationService: Showing local notification for geofence " + found.dealerId->text());
        s->scheduleLocalNotificationWithMessageActionDealerId(kOnLotMessage, std::string("launch"), found.dealerId->text());
        track("notification", "user_notification",
              os::Dictionary{{"dealerId", found.dealerId->text()}, {"type", "geofence"}, {"status", "displayed"}});
    });
}

void ZVLocationService::locationManagerDidExitRegion(os::LocationManager&, const os::Ref<os::Region>& region) {
    // Closes the stay. With no arrival noted it does nothing, so merely passing through a region
    // is not reported as a visit.
    logTimeOnLot();
    if (region) {
        std::string centroid = format(" %f, %f", region->center().latitude, region->center().longitude);
        os::log(os::LogLevel::Info, "ZVLocationService: Exited region " + region->identifier() + " at centroid" + centroid);
        if (debugMode()) scheduleLocalNotificationWithMessage("Exited region at centroid " + region->identifier() + centroid);
    }
    long count;
    {
        std::lock_guard lock(mutex_);
        // Held at zero, since an exit can come without an entry counted by this object, for
        // instance when it was created while the device was already inside.
        if (regionCount_ > 0) --regionCount_;
        count = regionCount_;
    }
    os::log(os::LogLevel::Info, "_regionCount is " + std::to_string(count));
    // Regions may overlap: after two entries and one exit the count is 1, and the geofence manager
    // keeps running for the region still occupied.
    if (count <= 0)
        if (auto m = geofenceLocationManager()) m->stopUpdatingLocation();
}

// Loads dealers, keeps them in dealersOfZip_ and chooses the nearest from them. It runs on each
// region update; between those, locationManagerDidUpdateLocations reuses the kept list.
void ZVLocationService::getDealerAtCurrentLocation() {
    os::log(os::LogLevel::Info, "Determining nearest dealers for current location");
    auto list = ZVDealerList::dealerList();
    list->setSortOrder(0);
    os::Weak<ZVLocationService> weak = self<ZVLocationService>();
    ZVDealerRepository::sharedInstance()
        ->loadDealersForParamsWithInventoryTypeDealerListSearchRadiusPageNumberPageSizeCallbackAndCancellationKey(
            os::Dictionary{{"matchGeoDealers", "true"}, {"expandRooftop", "true"}}, 0, list, 5, 1, 40,
            [weak](bool ok, os::Ref<ZVDealerList> dealers) {
                auto s = weak.lock();
                if (!s) return;
                // A failed request counts as an empty list: it clears the kept dealers, and
                // chooseNearestDealers then returns at once, leaving the previous nearest dealer
                // in place.
                std::vector<os::Ref<ZVDealer>> all = ok && dealers ? dealers->dealers() : std::vector<os::Ref<ZVDealer>>{};
                {
                    std::lock_guard lock(s->mutex_);
                    s->dealersOfZip_ = all;
                }
                s->chooseNearestDealers(all);
            },
            self<ZVLocationService>());
}

// The nearest dealer (on its lot, within kNearestDistance) and those nearby, from the dealers of
// the ZIP code's area, measured from the device's position. Without one (a typed ZIP code only)
// nobody is on a lot: no dealer is nearest or nearby.
void ZVLocationService::chooseNearestDealers(const std::vector<os::Ref<ZVDealer>>& all) {
    os::log(os::LogLevel::Info, "Nearest dealers list size is " + std::to_string(all.size()));
    if (all.empty()) return;
    std::optional<os::Coordinate> here;
    {
        std::lock_guard lock(mutex_);
        here = devicePosition_;
    }
    os::Ref<ZVDealer> candidate;
    // Starting at the limit makes the limit and the minimum one test. With a limit of 100, dealers
    // at 120, 80 and 60 leave smallest at 100, 80 and 60, so the last one is chosen. On a tie the
    // earlier dealer stays.
    double smallest = kNearestDistance;
    std::vector<os::Ref<ZVDealer>> nearby;
    for (const auto& d : all) {
        // A dealer whose distance cannot be measured is neither nearest nor nearby.
        if (!here || !d->latitude() || !d->longitude()) continue;
        double metres = os::distanceBetween(*here, os::Coordinate{*d->latitude(), *d->longitude()});
        if (metres < smallest) {
            smallest = metres;
            candidate = d;
        }
        // Independent of the test above: a dealer can be nearby without being the nearest.
        if (metres < kNearbyDistance) {
            nearby.push_back(d);
            os::log(os::LogLevel::Info, orNull(d->dealerId() ? std::optional<std::string>(d->dealerId()->text()) : std::nullopt) +
                                            " " + orNull(d->name()) + " added to nearest dealer list");
        }
    }
    os::log(os::LogLevel::Info, "Filtered nearest dealers list size is " + std::to_string(nearby.size()));
    // Dealers without a distance count as 0 and come first; equal distances keep the order of the
    // reply.
    os::stableSort(nearby.begin(), nearby.end(), [](const auto& a, const auto& b) {
        return a->distance().value_or(0) < b->distance().value_or(0);
    });
    auto user = userLocation();
    // The nearby list is replaced even while the shopper's own choice holds back the change of
    // nearest dealer below.
    if (user) user->setNearestDealers(nearby);
    if (!candidate) os::log(os::LogLevel::Info, "No dealers found nearby.");
    if (shouldSetNearestDealer() && user) {
        // With no candidate this clears the nearest dealer, and observers are told of that too; an
        // arrival time is begun only for a real dealer.
        user->setNearestDealer(candidate);
        if (!timeArrivedOnLot() && candidate) setTimeArrivedOnLot(os::Clock::date());
        os::log(os::LogLevel::Info, "ZVLocationService: Nearest dealer set to: " +
                                        orNull(candidate ? candidate->name() : std::nullopt));
    }
}

// Tells whether the shopper's own choice has run out. Picked at 1000 s and asked at 2800 s, the
// difference is 1800 s or 30 minutes, so the automatic choice resumes if kOwnChoiceMinutes is 30
// or less. With no recorded choice it may act at once. Because of fabs, a clock set far back ends
// the hold as well.
bool ZVLocationService::shouldSetNearestDealer() const {
    auto user = userLocation();
    auto last = user ? user->timeNearestDealerLastSet() : std::nullopt;
    if (!last) return true;
    return std::fabs(os::Clock::now() - last->secondsSince1970) / 60.0 >= kOwnChoiceMinutes;
}

void ZVLocationService::enterTestModeAtDealer(const os::Ref<ZVDealer>& dealer) {
    auto user = userLocation();
    if (!user || !dealer) return;
    // Comes first because it saves the real position and ZIP code before the lines below overwrite
    // them. From here on, locationManagerDidUpdateLocations no longer applies real fixes to the
    // user location.
    user->setTestMode(true);
    user->updateWithLatLon(dealer->latitude(), dealer->longitude());
    if (dealer->latitude() && dealer->longitude()) {
        // chooseNearestDealers measures from devicePosition_, so it moves to the lot too; a dealer
        // without a full position leaves it as it was.
        std::lock_guard lock(mutex_);
        devicePosition_ = os::Coordinate{*dealer->latitude(), *dealer->longitude()};
    }
    user->setNearestDealer(dealer);
    os::log(os::LogLevel::Info, "ZVLocationService: Nearest dealer set to: " + orNull(dealer->name()));
    user->setZipCode(dealer->zipCode());
    // Reports a stay under way before the new one starts; the other way round, the new arrival
    // would be closed at once.
    logTimeOnLot();
    setTimeArrivedOnLot(os::Clock::date());
    // A missing coordinate is announced as 0.
    postLatLonUpdated(dealer->latitude().value_or(0), dealer->longitude().value_or(0));
}

void ZVLocationService::exitTestMode() {
    auto user = userLocation();
    if (!user) return;
    // Puts the saved position and ZIP code back. The dealer is cleared with the mode already off,
    // so the archive written then holds neither a dealer nor saved values.
    user->setTestMode(false);
    user->setNearestDealer(nullptr);
    logTimeOnLot();
    startUpdatingLocationWithPermission();
}

// Reports one stay and forgets it. Arriving at 1000 s and leaving at 2800 s gives a timeOnLotMins
// of 30. Clearing the arrival at the end keeps a later call from counting the same visit twice.
void ZVLocationService::logTimeOnLot() {
    auto arrived = timeArrivedOnLot();
    if (!arrived) return;
    auto now = os::Clock::date();
    auto marketing = os::kit::MarketingAnalytics::sharedInstance();
    marketing->tagEvent("YardMate_TimeOnLot", os::Dictionary{{"timeOnLotMins", (now.secondsSince1970 - arrived->secondsSince1970) / 60.0},
                                                           {"timeArrived", *arrived},
                                                           {"timeDeparted", now}});
    marketing->incrementProfileAttribute("YardMate_LotsVisited", 1);
    setTimeArrivedOnLot(std::nullopt);
}

// Measures from the user's position or, when that is incomplete, from the coordinates of the ZIP
// code's region. The result is none when the target or both of these sources are incomplete, so
// callers must handle an unknown distance.
std::optional<double> ZVLocationService::distanceToLocationWithLatitudeAndLongitude(
    std::optional<double> latitude, std::optional<double> longitude) const {
    auto location = userLocation();
    if (!location || !latitude || !longitude) return std::nullopt;
    auto lat = location->latitude(), lon = location->longitude();
    if (!lat || !lon) {
        auto zip = location->zipCode();
        auto region = location->region();
        if (zip && !zip->empty() && region) {
            // Both coordinates are replaced together, so a latitude from the device is not paired
            // with a longitude from the region.
            lat = region->zipLatitude();
            lon = region->zipLongitude();
        }
    }
    if (!lat || !lon) return std::nullopt;
    return os::distanceBetween(os::Coordinate{*lat, *lon}, os::Coordinate{*latitude, *longitude});
}

std::optional<double> ZVLocationService::distanceToLocationWithLatitudeAndLongitudeUsingLocationManager(
    std::optional<double> latitude, std::optional<double> longitude, const os::Ref<os::LocationManager>& manager) const {
    // A missing manager or fix is passed on as none, which distanceFromFixToLocation treats as a
    // position of 0, 0.
    auto fix = manager ? manager->location() : nullptr;
    return distanceFromFixToLocation(fix ? std::optional<double>(fix->coordinate().latitude) : std::nullopt,
                                     fix ? std::optional<double>(fix->coordinate().longitude) : std::nullopt, latitude,
                                     longitude);
}

// Only a missing target makes the result none. A missing fix counts as latitude 0, longitude 0: a
// dealer at 30.27, -97.74 then lies more than 10,000 km away, which checkRegion takes as not on
// the lot.
std::optional<double> ZVLocationService::distanceFromFixToLocation(std::optional<double> fixLatitude,
                                                                   std::optional<double> fixLongitude,
                                                                   std::optional<double> latitude,
                                                                   std::optional<double> longitude) {
    if (!latitude || !longitude) return std::nullopt;
    return os::distanceBetween(os::Coordinate{fixLatitude.value_or(0), fixLongitude.value_or(0)},
                               os::Coordinate{*latitude, *longitude});
}

// A missing action is written as "none", while a missing dealer id leaves its key out altogether,
// so whoever reads userInfo must test for that key.
void ZVLocationService::scheduleLocalNotificationWithMessageActionDealerId(const std::string& message,
                                                                           const std::optional<std::string>& action,
                                                                           const std::optional<std::string>& dealerId) {
    os::LocalNotification notification;
    notification.alertBody = message;
    notification.userInfo = os::Dictionary{{"NotificationType", "YardMate"},
                                           {"NotificationAction", action.value_or("none")}};
    if (dealerId) notification.userInfo.set("dealerId", os::Value(*dealerId));
    os::UserNotifications::sharedInstance()->scheduleLocalNotification(notification);
}
