/*
 * Keeps monitored regions and stored geofences in step with the saved listings. A saved
 * notification leads to an asynchronous load of the listing's details, and its callback passes the
 * dealer to createGeofenceForDealer, which stores the geofence and queues the start of monitoring
 * on the main queue. An unsaved notification leads to a check on the main thread for other saved
 * listings of the dealer before anything is removed. The dealer id's text is the region identifier
 * and so links the two sides. Callbacks hold the service weakly and do nothing once it is gone.
 */
#include "app/yardmate/geofence/ZVGeofenceService.h"

#include <cstdio>

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "os/base/Log.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/LocationManager.h"
#include "os/device/Region.h"
#include "os/runtime/DispatchQueue.h"

namespace {
std::string geofenceIdText(const std::optional<std::string>& text) { return text.value_or("(null)"); }

// Joins the descriptions for the log, as in "(a, b)"; an empty list gives "()".
std::string regionsDescription(const std::vector<os::Ref<os::Region>>& regions) {
    std::string out = "(";
    for (std::size_t i = 0; i < regions.size(); ++i) out += (i ? ", " : "") + regions[i]->description();
    return out + ")";
}
}  // namespace

os::Ref<ZVGeofenceService> ZVGeofenceService::sharedInstance() {
    return os::sharedSingleton<ZVGeofenceService>([] {
        // initialize is a separate step after construction because it calls self, which needs the
        // object to have its shared owner already.
        auto service = os::make<ZVGeofenceService>();
        service->initialize();
        return service;
    });
}

ZVGeofenceService::ZVGeofenceService()
    : geofenceRepository_(ZVGeofenceRepository::sharedInstance()),
      inventoryRepository_(ZVInventoryRepository::sharedInstance()) {}

ZVGeofenceService::~ZVGeofenceService() {
    // Both observers were registered under this as their key, so one call removes them. If
    // initialize never ran there is nothing to remove.
    if (observing_) os::NotificationCenter::defaultCenter()->removeObserver(this);
}

void ZVGeofenceService::initialize() {
    // A second call would register both handlers again, and one save would then be handled twice.
    if (observing_) return;
    observing_ = true;
    auto center = os::NotificationCenter::defaultCenter();
    // A strong reference in the handlers would let the notification center keep the service alive,
    // and the destructor that unregisters them would not run.
    os::Weak<ZVGeofenceService> weak = self<ZVGeofenceService>();
    center->addObserver(
        this, [weak](const os::Notification& n) { if (auto s = weak.lock()) s->inventorySavedNotification(n); },
        ZVInventoryRepository::kInventorySavedNotification);
    center->addObserver(
        this, [weak](const os::Notification& n) { if (auto s = weak.lock()) s->inventoryUnsavedNotification(n); },
        ZVInventoryRepository::kInventoryUnSavedNotification);
}

void ZVGeofenceService::inventorySavedNotification(const os::Notification& notification) {
    os::log(os::LogLevel::Info, "Inventory saved");
    const os::Value* item = notification.userInfo.find("inventoryItem");
    // A missing entry and an object of another class both end as a null listing.
    auto listing = item ? item->objectAs<ZVVehicleInventory>() : nullptr;
    if (listing) {
        createGeofenceForInventoryItem(listing);
    } else {
        os::log(os::LogLevel::Error, "ZVGeofenceService: error creating inventory for nil saved item");
    }
}

void ZVGeofenceService::inventoryUnsavedNotification(const os::Notification& notification) {
    os::log(os::LogLevel::Info, "Inventory unsaved");
    const os::Value* item = notification.userInfo.find("inventoryItem");
    auto listing = item ? item->objectAs<ZVVehicleInventory>() : nullptr;
    if (!listing) return;
    // The saved list belongs to the main thread.
    os::Weak<ZVGeofenceService> weak = self<ZVGeofenceService>();
    // The lambda holds the listing strongly, so it is still there when a queued run comes later.
    // On the main thread the check runs at once and is finished when this handler returns.
    auto run = [weak, listing] {
        if (auto s = weak.lock()) s->removeDealerGeofenceIfUnused(listing);
    };
    if (os::DispatchQueue::isMainThread()) run();
    else os::DispatchQueue::main()->async(run);
}

void ZVGeofenceService::removeDealerGeofenceIfUnused(const os::Ref<ZVVehicleInventory>& listing) {
    auto dealer = listing->dealer();
    if (!dealer || !dealer->dealerId()) return;
    for (const auto& other : inventoryRepository_->savedInventory()) {
        // The unsaved listing is skipped by pointer and by equality, so the result is the same
        // whether or not the saved list still contains it. With listings A and B of one dealer,
        // unsaving A finds B and keeps the geofence; unsaving B then finds no other and removes
        // it.
        if (!other || other == listing || other->isEqual(*listing)) continue;
        auto otherDealer = other->dealer();
        if (otherDealer && otherDealer->dealerId() == dealer->dealerId()) return;
    }
    removeGeofenceForInventoryItem(listing);
    // Geofences compare by dealer id alone, so one holding nothing but the id is enough to find
    // the stored entry.
    geofenceRepository_->remove(os::make<ZVGeofence>(dealer->dealerId(), std::nullopt, std::nullopt, std::nullopt,
                                                     std::nullopt));
}

void ZVGeofenceService::createGeofenceForInventoryItem(const os::Ref<ZVVehicleInventory>& listing) {
    // The id is needed for the log in the callback, and a listing without a dealer is turned away
    // before a request is made.
    if (!listing || !listing->inventoryId || !listing->dealer()) {
        os::log(os::LogLevel::Warn, "Geofence will not be created for inventoryItem " +
                                        (listing ? listing->description() : std::string("(null)")));
        return;
    }
    os::Weak<ZVGeofenceService> weak = self<ZVGeofenceService>();
    std::string id = *listing->inventoryId;
    inventoryRepository_->updateInventoryDetailsCallback(listing, [weak, listing, id](bool success) {
        auto s = weak.lock();
        if (!s) return;
        if (!success) {
            os::log(os::LogLevel::Warn, "Geofence will not be created: unable to retreive details for inventory id " + id);
            return;
        }
        // The dealer is read after the load and not captured before it, so the geofence is built
        // from what the listing holds once its details are updated.
        auto dealer = listing->dealer();
        if (!dealer) {
            os::log(os::LogLevel::Warn, "Geofence will not be created for inventoryItem " + listing->description());
            return;
        }
        s->createGeofenceForDealer(dealer);
    });
}

// Listings that are null or have no id are left out, and the rest are requested together. Nothing
// is requested when no id remains.
void ZVGeofenceService::createGeofenceForInventoryItems(const std::vector<os::Ref<ZVVehicleInventory>>& listings) {
    std::vector<std::string> ids;
    for (const auto& l : listings)
        if (l && l->inventoryId) ids.push_back(*l->inventoryId);
    if (listings.empty() || ids.empty()) {
        os::log(os::LogLevel::Error, "Error creating geofences for inventoryItems (null)");
        return;
    }
    createGeofenceForInventoryIds(ids);
}

// The result true means that the load was requested, not that a geofence exists: the outcome comes
// later in the callback, and a failure shows only in the log. The id text is built up front so
// that the callback can name the ids. Listings that come back without a dealer are skipped.
bool ZVGeofenceService::createGeofenceForInventoryIds(const std::vector<std::string>& ids) {
    std::string idsText = "(";
    for (std::size_t i = 0; i < ids.size(); ++i) idsText += (i ? ", " : "") + ids[i];
    idsText += ")";
    os::Weak<ZVGeofenceService> weak = self<ZVGeofenceService>();
    inventoryRepository_->loadInventoriesByIdsCallback(ids, [weak, idsText](bool success, os::Ref<ZVVehicleInventoryList> list) {
        auto s = weak.lock();
        if (!s) return;
        if (!success) {
            os::log(os::LogLevel::Error, "Geofence will not be created: unable to retrieve details for inventory ids " + idsText);
            return;
        }
        if (!list) return;
        for (const auto& listing : list->listings())
            if (listing && listing->dealer()) s->createGeofenceForDealer(listing->dealer());
    });
    return true;
}

// Returns true when an equal region is already monitored or the start of a new one is queued. It
// returns false without a dealer, a dealer id or a position, and also when the device cannot
// monitor regions. Load callbacks may arrive on different threads, so mutex_ keeps two calls from
// interleaving their steps.
bool ZVGeofenceService::createGeofenceForDealer(const os::Ref<ZVDealer>& dealer) {
    std::lock_guard lock(mutex_);
    if (!dealer || !dealer->dealerId()) return false;
    const ZVDealerId dealerId = *dealer->dealerId();
    // A dealer without a position gets no geofence (it would sit at 0, 0).
    if (!dealer->latitude() || !dealer->longitude()) {
        os::log(os::LogLevel::Warn, "Geofence will not be created: no coordinates for dealer id " + dealerId.text());
        return false;
    }
    // The stored degrees keep single precision.
    double lat = static_cast<double>(static_cast<float>(*dealer->latitude()));
    // From 128 degrees up, floats are 2^-16 degree apart, so rounding shifts a longitude by at
    // most about 0.0000076 degree. That is under 1 m on the ground, little against a radius of 75
    // m.
    double lon = static_cast<double>(static_cast<float>(*dealer->longitude()));
    auto geofence = ZVGeofence::initWithDealerIdDealerNameLatLonRadius(dealerId, dealer->name(), lat, lon, kRadius);
    geofence->setDealerTalkRowPhoneNumber(dealer->talkRowPhoneNumber());
    geofenceRepository_->add(geofence);

    auto location = ZVLocationService::sharedInstance();
    // A region from an earlier save of this dealer has the same identifier but perhaps another
    // center, so it is stopped before the new one is made.
    for (const auto& region : location->monitoredRegions())
        if (region->identifier() == dealerId.text()) location->stopMonitoringRegion(region);

    // The geofence is stored before this check, so the repository has the dealer even where no
    // region can be monitored.
    if (!os::LocationManager::isMonitoringAvailable()) {
        os::log(os::LogLevel::Warn, "Region monitoring not available on this device");
        return false;
    }
    double radius = static_cast<double>(kRadius);
    double maximum = location->maxRegionMonitoringDistance();
    // Only the region is limited; the stored geofence keeps kRadius. With a maximum of 50 the
    // region would get 50 and the geofence 75.
    if (radius > maximum) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%f", maximum);
        os::log(os::LogLevel::Info, std::string("Setting radius to max ") + buffer);
        radius = maximum;
    }
    // The identifier must stay the dealer id's text, because regionForDealerId and the
    // repository's getByRegionId look it up in that form.
    auto region = os::make<os::Region>(os::Coordinate{lat, lon}, radius, dealerId.text());
    region->setNotifyOnEntry(true);
    region->setNotifyOnExit(true);
    bool already = false;
    for (const auto& r : location->monitoredRegions())
        if (r->isEqual(*region)) already = true;
    if (already) {
        os::log(os::LogLevel::Info, "Skipping monitoring the same region for dealer " + dealerId.text());
        return true;
    }
    std::string name = geofenceIdText(dealer->name());
    // The lambda captures values and not the service, so monitoring starts even if the service is
    // gone by then. It runs after this method has returned true, or at least outside its lock when
    // called from another thread.
    os::DispatchQueue::main()->async([region, dealerId, name] {
        auto service = ZVLocationService::sharedInstance();
        service->startMonitoringRegion(region);
        os::log(os::LogLevel::Info, "Registered a region " + dealerId.text() + " " + name);
        os::log(os::LogLevel::Info, "ZVGeofenceService: Created geofence for dealer id " + dealerId.text() +
                                        ". All monitored regions: " + regionsDescription(service->monitoredRegions()));
    });
    return true;
}

os::Ref<os::Region> ZVGeofenceService::regionForDealerId(const std::string& dealerId) const {
    for (const auto& region : ZVLocationService::sharedInstance()->monitoredRegions())
        if (region->identifier() == dealerId) return region;
    return nullptr;
}

// Stops the monitoring only; the stored geofence stays. It does not look for other listings of the
// same dealer, so removeDealerGeofenceIfUnused makes that check before calling it.
void ZVGeofenceService::removeGeofenceForInventoryItem(const os::Ref<ZVVehicleInventory>& listing) {
    auto dealer = listing ? listing->dealer() : nullptr;
    if (!dealer || !dealer->dealerId()) return;
    if (auto region = regionForDealerId(dealer->dealerId()->text()))
        ZVLocationService::sharedInstance()->stopMonitoringRegion(region);
}
