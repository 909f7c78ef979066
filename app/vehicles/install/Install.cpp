// What the vehicle data gives the shell: the location and ZIP service with the "zipController"
// component, the anonymous account session, the recently viewed vehicles' names, and the user
// location and recent vehicles the tracking back-ends read.
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellRecentVehicles.h"
#include "app/shell/services/ZVShellUserSession.h"
#include "app/tracking/ZCTrackingContext.h"
#include "app/tracking/ZCZvwTrackingService.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/vehicles/ZVBackgroundTasks.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/dealers/ZVLeadLookup.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/install/ZVShellLocationProvider.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/ZVVehiclesAssembly.h"
#include "os/base/NotificationCenter.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Application.h"

namespace {

void onMain(std::function<void()> block) {
    if (os::DispatchQueue::isMainThread()) block();
    else os::DispatchQueue::main()->async(std::move(block));
}

class RemoteUserSession : public ZVShellUserSession {
public:
    // A relaunch with a session user shows the listings saved earlier: the account holds them.
    RemoteUserSession() {
        os::NotificationCenter::defaultCenter()->addObserver(
            this,
            [](const os::Notification&) {
                if (ZCRemoteUserSession::isUserSessionLoaded())
                    ZVInventoryRepository::sharedInstance()->refreshSavedInventoryAtLaunch();
            },
            os::kApplicationDidFinishLaunchingNotification);
    }
    ~RemoteUserSession() override { os::NotificationCenter::defaultCenter()->removeObserver(this); }
    bool isUserSessionLoaded() override { return ZCRemoteUserSession::isUserSessionLoaded(); }
    void createSessionUser(std::function<void()> completion) override {
        // A failure arrives on a download thread; the shell continues on the main queue either way.
        createSessionUserReportingSuccess([completion = std::move(completion)](bool) {
            if (completion) completion();
        });
    }
    std::optional<Profile> sessionProfile() override {
        auto profile = ZCRemoteUserSession::profile();
        if (!profile) return std::nullopt;
        return Profile{profile->dateCreated, profile->dateModified};
    }
    void forgetSessionProfile() override { ZCRemoteUserSession::sharedInstance()->setSessionProfile(nullptr); }
    void createSessionUserReportingSuccess(std::function<void(bool)> completion) override {
        ZCRemoteUserSession::createSessionUser([completion = std::move(completion)](bool success, std::optional<os::Value>) {
            if (!completion) return;
            onMain([completion, success] { completion(success); });
        });
    }
};

// Full names of the repository's recently viewed vehicles, in its order.
std::vector<std::string> recentNames(const ZVVehicleRepository& repository) {
    std::vector<std::string> names;
    for (const auto& vehicle : repository.recentVehicles())
        if (vehicle) names.push_back(vehicle->fullName());
    return names;
}

class RepositoryRecentVehicles : public ZVShellRecentVehicles {
public:
    void loadRecentVehicleNames(std::function<void(std::vector<std::string>)> callback) override {
        auto repository = ZVVehicleRepository::sharedInstance();
        repository->loadRecentVehicles([repository, callback = std::move(callback)] {
            if (callback) callback(recentNames(*repository));
        });
    }
};

class ApplicationBackgroundTasks : public ZVBackgroundTasks {
public:
    long beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) override {
        auto app = os::Application::sharedApplication();
        return app ? app->beginBackgroundTaskWithExpirationHandler(std::move(handler)) : 0;
    }
    void endBackgroundTask(long identifier) override {
        if (auto app = os::Application::sharedApplication()) app->endBackgroundTask(identifier);
    }
};

// Until the leads subsystem replaces it: no VIN has a lead.
class NoLeads : public ZVLeadLookup {
public:
    bool hasLeadForVin(const std::string&) override { return false; }
};

// The location service's current location as the pixel and the kits' back-ends read it, and the
// recently viewed vehicles' names.
class LocationTrackingSource : public ZCZvwLocationSource, public ZCTrackingContextSource {
public:
    std::optional<ZCZvwLocation> pixelLocation() override;
    std::optional<ZCTrackingUserLocation> userLocation() override;
    std::vector<std::string> recentVehicleNames() override;
};

// The pixel reads the same location with only its nearest dealer's id.
std::optional<ZCZvwLocation> LocationTrackingSource::pixelLocation() {
    auto location = userLocation();
    if (!location) return std::nullopt;
    return ZCZvwLocation{location->latitude, location->longitude,
                         location->nearestDealer ? location->nearestDealer->dealerId : std::nullopt,
                         location->zipCode};
}

std::optional<ZCTrackingUserLocation> LocationTrackingSource::userLocation() {
    auto location = ZVLocationService::sharedInstance()->currentLocation();
    if (!location) return std::nullopt;
    ZCTrackingUserLocation out;
    out.latitude = location->latitude();
    out.longitude = location->longitude();
    out.zipCode = location->zipCode();
    if (auto dealer = location->nearestDealer()) {
        ZCTrackingDealer nearest;
        if (dealer->dealerId()) nearest.dealerId = dealer->dealerId()->text();
        nearest.name = dealer->name();
        nearest.talkRowPhoneNumber = dealer->talkRowPhoneNumber();
        nearest.distance = dealer->distance();
        if (auto text = dealer->formattedDistance(); !text.empty()) nearest.formattedDistance = text;
        out.nearestDealer = nearest;
    }
    return out;
}

std::vector<std::string> LocationTrackingSource::recentVehicleNames() {
    return recentNames(*ZVVehicleRepository::sharedInstance());
}

}  // namespace

void zvInstallVehicles(ZVInstaller& installer) {
    installer.addAssembly([](ZVIdiom) -> os::Ref<os::kit::Assembly> { return os::make<ZVVehiclesAssembly>(); });
    installer.provide<ZVShellLocation>(std::make_shared<ZVShellLocationProvider>());
    installer.provide<ZVShellUserSession>(os::make<RemoteUserSession>());
    installer.provide<ZVShellRecentVehicles>(os::make<RepositoryRecentVehicles>());
    installer.provide<ZVLeadLookup>(std::make_shared<NoLeads>());
    installer.provide<ZVBackgroundTasks>(std::make_shared<ApplicationBackgroundTasks>());
    auto tracking = std::make_shared<LocationTrackingSource>();
    installer.provide<ZCZvwLocationSource>(tracking);
    installer.provide<ZCTrackingContextSource>(tracking);
}
