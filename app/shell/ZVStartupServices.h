#pragma once
// What start-up asks of subsystems that register themselves later (location, ZIP, user session,
// vehicle repository, appearance, feedback prompt, geofences). Each entry does nothing (or answers
// "none") until its subsystem sets it; tests set them to record the calls.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {
class ViewController;
}

// A root screen that can switch to the on-the-lot section (the phone root).
class ZVYardMateLaunching {
public:
    virtual ~ZVYardMateLaunching() = default;
    virtual void launchYardMate() = 0;
};

struct ZVStartupServices {
    struct SessionProfile {
        std::optional<os::Date> created;
        std::optional<os::Date> updated;
    };
    using ZipCallback = std::function<void(std::optional<std::string> zip, std::optional<std::string> region,
                                           std::optional<os::Error> error)>;

    // Named colours of the palette.
    std::function<void()> setUpColourPalette;
    // ZVLocationService.sharedInstance lazyInitialize.
    std::function<void()> lazyInitializeLocationService;
    // The location settings' useCurrentLocation (nullopt: not known, counted as NO).
    std::function<std::optional<bool>()> useCurrentLocation;
    // ZVLocationService startUpdatingLocationWithPermission.
    std::function<void()> startUpdatingLocationWithPermission;
    // ZVZipController.sharedInstance ensureZipWithCallback:.
    std::function<void(ZipCallback)> ensureZip;
    // The ZIP selection dialog after a failed ZIP look-up (tablet).
    std::function<void()> promptForZip;
    // ZVAppearanceSkin.sharedInstance applySkin:.
    std::function<void(int skin)> applySkin;
    // ZCRemoteUserSession: isUserSessionLoaded, createSessionUser:, the session user's profile.
    std::function<bool()> isUserSessionLoaded;
    std::function<void(std::function<void()> completion)> createSessionUser;
    std::function<std::optional<SessionProfile>()> sessionProfile;
    // ZVVehicleRepository.sharedInstance loadRecentVehicles: with the full names in order.
    std::function<void(std::function<void(std::vector<std::string>)>)> loadRecentVehicleNames;
    // ZVGeofenceService.sharedInstance, made before the first screen.
    std::function<void()> createGeofenceService;
    // Switches the root screen to the on-the-lot section; unset: roots that are ZVYardMateLaunching.
    std::function<void(const os::Ref<os::ViewController>& root)> launchYardMateOnRoot;
    // ZCFeedbackManager.sharedInstance initializeWithOwner:.
    std::function<void(const os::Ref<os::ViewController>& owner)> initializeFeedbackWithOwner;

    static ZVStartupServices& shared();
    static void reset();  // every entry back to "not registered"
};
