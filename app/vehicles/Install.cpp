// What the vehicle data gives the shell: the location and ZIP service with the "zipController"
// component, and the anonymous account session.
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellUserSession.h"
#include "app/vehicles/ZCRemoteUserSession.h"
#include "app/vehicles/ZVShellLocationProvider.h"
#include "app/vehicles/ZVVehiclesAssembly.h"
#include "os/runtime/DispatchQueue.h"

namespace {

class RemoteUserSession : public ZVShellUserSession {
public:
    bool isUserSessionLoaded() override { return ZCRemoteUserSession::isUserSessionLoaded(); }
    void createSessionUser(std::function<void()> completion) override {
        // A failure arrives on a download thread; the shell continues on the main queue either way.
        ZCRemoteUserSession::createSessionUser([completion = std::move(completion)](bool, std::optional<os::Value>) {
            if (!completion) return;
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

}  // namespace

void zvInstallVehicles(ZVInstaller& installer) {
    installer.addAssembly([](ZVIdiom) -> os::Ref<os::kit::Assembly> { return os::make<ZVVehiclesAssembly>(); });
    installer.provide<ZVShellLocation>(std::make_shared<ZVShellLocationProvider>());
    installer.provide<ZVShellUserSession>(os::make<RemoteUserSession>());
}
