// What the vehicle data gives the shell: the location and ZIP service with the "zipController"
// component, the anonymous account session and the recently viewed vehicles' names.
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellRecentVehicles.h"
#include "app/shell/services/ZVShellUserSession.h"
#include "app/vehicles/ZCRemoteUserSession.h"
#include "app/vehicles/ZVBackgroundTasks.h"
#include "app/vehicles/ZVLeadLookup.h"
#include "app/vehicles/ZVShellLocationProvider.h"
#include "app/vehicles/ZVVehicleRepository.h"
#include "app/vehicles/ZVVehiclesAssembly.h"
#include "os/runtime/DispatchQueue.h"
#include "os/ui/Application.h"

namespace {

// Adapts the static calls of ZCRemoteUserSession to the shell's interface. It keeps no state of
// its own, so each answer reflects the session at the time of the call.
class RemoteUserSession : public ZVShellUserSession {
public:
    bool isUserSessionLoaded() override { return ZCRemoteUserSession::isUserSessionLoaded(); }
    void createSessionUser(std::function<void()> completion) override {
        // A failure arrives on a download thread; the shell continues on the main queue either way.
        ZCRemoteUserSession::createSessionUser([completion = std::move(completion)](bool, std::optional<os::Value>) {
            // The success flag and the value are dropped, so the shell cannot tell a failure from
            // a success here and has to ask isUserSessionLoaded. Calling an empty std::function
            // would throw, hence the check.
            if (!completion) return;
            // On the main thread the completion runs at once, before this callback returns; from
            // another thread it runs later, from the main queue.
            if (os::DispatchQueue::isMainThread()) completion();
            else os::DispatchQueue::main()->async(completion);
        });
    }
    std::optional<Profile> sessionProfile() override {
        auto profile = ZCRemoteUserSession::profile();
        if (!profile) return std::nullopt;
        return Profile{profile->dateCreated, profile->dateModified};
    }
};

class RepositoryRecentVehicles : public ZVShellRecentVehicles {
public:
    void loadRecentVehicleNames(std::function<void(std::vector<std::string>)> callback) override {
        auto repository = ZVVehicleRepository::sharedInstance();
        // The names are read only once loading reports back. Capturing the repository keeps it
        // alive until then, and the callback runs on whichever thread the repository uses for its
        // own.
        repository->loadRecentVehicles([repository, callback = std::move(callback)] {
            std::vector<std::string> names;
            // Null entries are skipped, so the list can be shorter than the repository's.
            for (const auto& vehicle : repository->recentVehicles())
                if (vehicle) names.push_back(vehicle->fullName());
            if (callback) callback(std::move(names));
        });
    }
};

class ApplicationBackgroundTasks : public ZVBackgroundTasks {
public:
    long beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) override {
        auto app = os::Application::sharedApplication();
        // Without an application object the identifier is 0 and the handler is dropped without
        // being called; endBackgroundTask then does nothing as long as there is still no
        // application.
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

}  // namespace

// Each service is registered under its interface type, which is how callers stay independent of
// the classes above. The service objects are made right here, while the assembly is made only when
// its factory runs, and is the same for every idiom.
void zvInstallVehicles(ZVInstaller& installer) {
    installer.addAssembly([](ZVIdiom) -> os::Ref<os::kit::Assembly> { return os::make<ZVVehiclesAssembly>(); });
    installer.provide<ZVShellLocation>(std::make_shared<ZVShellLocationProvider>());
    installer.provide<ZVShellUserSession>(os::make<RemoteUserSession>());
    installer.provide<ZVShellRecentVehicles>(os::make<RepositoryRecentVehicles>());
    installer.provide<ZVLeadLookup>(std::make_shared<NoLeads>());
    installer.provide<ZVBackgroundTasks>(std::make_shared<ApplicationBackgroundTasks>());
}
