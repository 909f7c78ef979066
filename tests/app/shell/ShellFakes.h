/*
 * Hands the shell's interface calls to std::function members that a test assigns, so each test
 * scripts just the answers it needs. A call whose member is empty gives a neutral result, such as
 * false, an empty optional or no action, and a few calls are only counted. Tests obtain a fake
 * from installFake, which registers it with the shared installer, and may assign its members
 * afterwards because the installer refers to the same object.
 */
#pragma once
// Recording providers of the shell's interfaces, installed through the installer as a subsystem
// would install its own. Unset members answer "nothing".
#include <functional>

#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellAds.h"
#include "app/shell/services/ZVShellFinder.h"
#include "app/shell/services/ZVShellLocation.h"
#include "app/shell/services/ZVShellNearestDealerLink.h"
#include "app/shell/services/ZVShellRecentVehicles.h"
#include "app/shell/services/ZVShellToolTips.h"
#include "app/shell/services/ZVShellUserSession.h"
#include "app/shell/services/ZVShellYardMate.h"

struct FakeLocation : ZVShellLocation {
    std::function<std::optional<bool>()> useCurrent;
    std::function<void()> startUpdating;
    std::function<void(ZipCallback)> ensure;
    std::function<void()> prompt;
    std::function<std::vector<os::Ref<os::Object>>()> dealers;
    std::function<bool()> shouldSet;
    // Counts the calls; initialising has no other effect here.
    int lazyInitializations = 0;

    void lazyInitialize() override { ++lazyInitializations; }
    // Has three answers: an unset member gives an empty optional, meaning not known, which callers
    // can tell apart from false.
    std::optional<bool> useCurrentLocation() override { return useCurrent ? useCurrent() : std::nullopt; }
    void startUpdatingLocationWithPermission() override {
        if (startUpdating) startUpdating();
    }
    // With ensure unset the callback is dropped, so code waiting for it never continues. A test
    // that needs the continuation must assign ensure and call the callback there.
    void ensureZip(ZipCallback callback) override {
        if (ensure) ensure(std::move(callback));
    }
    void promptForZip() override {
        if (prompt) prompt();
    }
    std::vector<os::Ref<os::Object>> nearestDealers() override { return dealers ? dealers() : std::vector<os::Ref<os::Object>>{}; }
    // The member is tested first because calling an empty std::function throws.
    bool shouldSetNearestDealer() override { return shouldSet && shouldSet(); }

    // The settings and admin members answer "nothing known".
    std::optional<LocationSettings> locationSettings() override { return std::nullopt; }
    void setUseCurrentLocation(bool) override {}
    void setSearchRadiusWithScale(long, double) override {}
    void setDebugMode(bool) override {}
    UserLocation userLocation() override { return {}; }
    // Refuses every ZIP code, calling back on the caller's thread before returning. A caller must
    // therefore cope with its callback running inside the call.
    void validateAndSetZip(const std::string&, std::function<void(std::optional<os::Error>)> callback) override {
        if (callback) callback(os::Error("zipCodeValidation", 999));
    }
    void latLonDidUpdate() override {}
    void exitTestMode() override {}
    std::vector<MonitoredRegion> monitoredRegions() override { return {}; }
};

// Holds no session state of its own: loaded is asked afresh on each query, so creating or
// forgetting a session changes nothing unless the test's functions do it.
struct FakeUserSession : ZVShellUserSession {
    std::function<bool()> loaded;
    std::function<void(std::function<void()>)> create;
    std::function<std::optional<Profile>()> profile;

    bool isUserSessionLoaded() override { return loaded && loaded(); }
    // An assigned create takes over the completion and must call it, at once or later. Without one
    // the completion runs immediately, though the session still counts as not loaded.
    void createSessionUser(std::function<void()> completion) override {
        if (create) create(std::move(completion));
        else if (completion) completion();
    }
    std::optional<Profile> sessionProfile() override { return profile ? profile() : std::nullopt; }
    void forgetSessionProfile() override {}
    // Success is read when the completion runs, not when creation starts. With neither create nor
    // loaded assigned, the caller gets false at once; a create that makes loaded answer true
    // before completing yields true. The lambda captures this, so the fake must outlive a delayed
    // completion.
    void createSessionUserReportingSuccess(std::function<void(bool)> completion) override {
        createSessionUser([this, completion] {
            if (completion) completion(isUserSessionLoaded());
        });
    }
};

struct FakeRecentVehicles : ZVShellRecentVehicles {
    std::function<void(std::function<void(std::vector<std::string>)>)> load;
    // The callback is dropped when load is unset, which is not the same as reporting an empty
    // list.
    void loadRecentVehicleNames(std::function<void(std::vector<std::string>)> callback) override {
        if (load) load(std::move(callback));
    }
};

struct FakeYardMate : ZVShellYardMate {
    std::function<bool(const os::Ref<os::ViewController>&)> launch;
    int geofenceServices = 0;

    void createGeofenceService() override { ++geofenceServices; }
    // False without a launch function, as if Yard Mate had not opened.
    bool launchYardMateOnRoot(const os::Ref<os::ViewController>& root) override { return launch && launch(root); }
};

struct FakeToolTips : ZVShellToolTips {
    std::function<bool()> shouldShow;
    std::function<void()> update;
    bool shouldShowWhatIsNewSlides() override { return shouldShow && shouldShow(); }
    void updateLastVersionIntroduced() override {
        if (update) update();
    }
    bool shouldShowWhatIsNewAlert() override { return false; }
    bool toolTipsShown() override { return false; }
    // Ignored, so toolTipsShown stays false even after this call.
    void setToolTipsShown() override {}
};

struct FakeNearestDealerLink : ZVShellNearestDealerLink {
    std::function<void(const os::Ref<os::ViewController>&, const std::vector<os::Ref<os::Object>>&)> set;
    void setNearestDealers(const os::Ref<os::ViewController>& link, const std::vector<os::Ref<os::Object>>& dealers) override {
        if (set) set(link, dealers);
    }
};

struct FakeAds : ZVShellAds {
    std::function<void(const os::Ref<os::View>&)> set;
    std::function<void()> refresh;
    void setAdView(const os::Ref<os::View>& ad) override {
        if (set) set(ad);
    }
    void refreshAd() override {
        if (refresh) refresh();
    }
};

struct FakeFinder : ZVShellFinder {
    std::function<bool(const os::Ref<os::ViewController>&)> dismiss;
    std::function<void(const os::Ref<os::ViewController>&, const os::Ref<os::Object>&)> result;
    // An unset member answers false: the finder had no style detail to dismiss.
    bool dismissStyleDetail(const os::Ref<os::ViewController>& finder) override { return dismiss && dismiss(finder); }
    void setFinderResult(const os::Ref<os::ViewController>& finder, const os::Ref<os::Object>& r) override {
        if (result) result(finder, r);
    }
};

// Makes a fake, installs it as the provider of its interface and returns it.
template <class Fake, class Interface> os::Ref<Fake> installFake() {
    auto fake = os::make<Fake>();
    ZVInstaller::shared().provide<Interface>(fake);
    return fake;
}
