#pragma once
// A scripted location provider and a window fixture for the shell's screens: the phone assembly's
// factory, a recording tracking pixel, helpers to read events and the tid, and the vehicle data's
// own providers over the fixture back end with a relaunch that keeps what is stored.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/tracking/ZCTrackingService.h"
#include "app/shell/assembly/ZVAssembly_iPad.h"
#include "app/shell/assembly/ZVAssembly_iPhone.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/services/ZVShellGeofences.h"
#include "app/shell/services/ZVShellLocation.h"
#include "app/shell/services/ZVShellUserSession.h"
#include "backend/testing/FixtureServer.h"
#include "kits/animation/Animator.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/runtime/DispatchQueue.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/AlertView.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ViewAnimation.h"
#include "os/ui/Window.h"
#include "tests/app/shell/TrackingTestSupport.h"

void zvInstallVehicles(ZVInstaller& installer);

// Location, settings and ZIP controller as the vehicle data would provide them. validateAndSetZip
// accepts the ZIP codes in `regions` (storing ZIP and region and posting both notifications
// before calling back from another thread), refuses the others.
struct LocationStub : ZVShellLocation {
    LocationSettings settings;
    bool settingsKnown = true;
    UserLocation location;
    // ZIP -> "City, ST" (empty: the region lookup fails, the ZIP is still accepted).
    std::map<std::string, std::string> regions;
    std::vector<std::string> calls;
    std::vector<MonitoredRegion> regionsMonitored;

    void lazyInitialize() override {}
    std::optional<bool> useCurrentLocation() override { return settings.useCurrentLocation; }
    void startUpdatingLocationWithPermission() override { calls.push_back("startUpdating"); }
    void ensureZip(ZipCallback) override {}
    void promptForZip() override {}
    std::vector<os::Ref<os::Object>> nearestDealers() override { return {}; }
    bool shouldSetNearestDealer() override { return false; }

    std::optional<LocationSettings> locationSettings() override {
        return settingsKnown ? std::optional<LocationSettings>(settings) : std::nullopt;
    }
    void setUseCurrentLocation(bool on) override {
        settings.useCurrentLocation = on;
        calls.push_back(std::string("useCurrentLocation=") + (on ? "YES" : "NO"));
    }
    void setSearchRadiusWithScale(long radius, double scale) override {
        settings.searchRadius = radius;
        settings.searchRadiusScale = scale;
        calls.push_back("radius=" + std::to_string(radius));
    }
    void setDebugMode(bool on) override { settings.debugMode = on; }
    UserLocation userLocation() override { return location; }
    void validateAndSetZip(const std::string& zip, std::function<void(std::optional<os::Error>)> callback) override {
        calls.push_back("validate " + zip);
        auto it = regions.find(zip);
        if (it == regions.end()) {
            os::DispatchQueue::global()->async([callback] { callback(os::Error("zipCodeValidation", 999)); });
            return;
        }
        location.zipCode = zip;
        location.hasRegion = !it->second.empty();
        location.cityStateCode = it->second.empty() ? std::nullopt : std::optional<std::string>(it->second);
        location.regionCityStateCode = location.cityStateCode;
        os::NotificationCenter::defaultCenter()->post("ZVLocationNotificationTypeZipUdated");
        os::NotificationCenter::defaultCenter()->post("ZVLocationNotificationTypeRegionUdated");
        os::DispatchQueue::global()->async([callback] { callback(std::nullopt); });
    }
    void latLonDidUpdate() override { calls.push_back("latLonDidUpdate"); }
    void exitTestMode() override {
        location.testMode = false;
        location.nearestDealerName.reset();
        calls.push_back("exitTestMode");
    }
    std::vector<MonitoredRegion> monitoredRegions() override { return regionsMonitored; }
};

struct SessionStub : ZVShellUserSession {
    bool loaded = false;
    bool createSucceeds = true;
    int forgotten = 0;
    int created = 0;
    bool isUserSessionLoaded() override { return loaded; }
    void createSessionUser(std::function<void()> completion) override {
        ++created;
        loaded = createSucceeds;
        if (completion) completion();
    }
    std::optional<Profile> sessionProfile() override { return std::nullopt; }
    void forgetSessionProfile() override {
        ++forgotten;
        loaded = false;
    }
    void createSessionUserReportingSuccess(std::function<void(bool)> completion) override {
        createSessionUser([this, completion] {
            if (completion) completion(loaded);
        });
    }
};

struct GeofencesStub : ZVShellGeofences {
    std::vector<Geofence> fences;
    std::vector<Geofence> allGeofences() override { return fences; }
};

class ShellScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZVInstaller::reset();
        ZCTrackingService::sharedInstance()->setZvwTrackingService(pixel);
        ZVInstaller::shared().provide<ZVShellLocation>(location);
        ZVInstaller::shared().provide<ZVShellUserSession>(session);
    }
    void TearDown() override {
        // Tracking events still queued reach the fixture's pixel and journal: let them land first.
        os::testing::waitForIdle();
        os::AlertView::resetAll();
        ZCComponentFactory::resetDefaultFactory();
    }
    // The vehicle data's providers in place of the stubs, as start-up installs and starts them,
    // with every environment at the fixture back end.
    void useRealProviders(os::testing::FixtureServer& server,
                          const std::vector<std::string>& environments = {"Local"}) {
        os::Dictionary urls;
        for (const auto& name : environments) urls.set(name, os::Value(server.baseUrl()));
        ZCNetworkConfiguration::setSharedConfiguration(os::make<ZCNetworkConfiguration>(urls, environments.front()));
        zvInstallVehicles(ZVInstaller::shared());
        ZVInstaller::shared().service<ZVShellLocation>()->lazyInitialize();
    }
    // What the next launch finds: the screens gone, every shared object made again from what is
    // stored, the installer empty and the recording pixel back in place.
    void relaunch() {
        if (window) window->setRootViewController(nullptr);
        window = nullptr;
        nav = nullptr;
        os::AlertView::resetAll();
        ASSERT_TRUE(os::testing::waitForIdle());
        os::UserDefaults::standardUserDefaults()->synchronize();
        os::resetAllSingletons();
        ZCComponentFactory::resetDefaultFactory();
        ZCTrackingService::sharedInstance()->setZvwTrackingService(pixel);
    }
    // The device, a default factory of its assembly and a window of the device's size.
    void makeWindow(bool tablet = false) {
        if (tablet) os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
        std::vector<os::Ref<os::kit::Assembly>> assemblies;
        if (tablet) assemblies.push_back(os::make<ZVAssembly_iPad>());
        else assemblies.push_back(os::make<ZVAssembly_iPhone>());
        ZCComponentFactory::createWithAssemblies(std::move(assemblies))->makeDefault();
        window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
    }
    // A screen of the default factory inside a navigation controller as the window's root.
    template <class T> os::Ref<T> showInNavigation(const std::string& key) {
        auto screen = os::cast<T>(ZCComponentFactory::defaultFactory()->componentForKey<os::ViewController>(key));
        EXPECT_TRUE(screen) << key;
        nav = os::make<os::NavigationController>(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        settle();
        return screen;
    }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            os::testing::runUntilIdle();
            os::kit::Animator::sharedInstance()->finishAllAnimations();
            os::ViewAnimation::completeAll();
            ui.finishTransitions();
            ASSERT_TRUE(os::testing::waitForIdle());
        }
    }
    std::vector<os::Ref<ZCTrackingEvent>> events() {
        EXPECT_TRUE(os::testing::waitForIdle());
        std::lock_guard lock(pixel->mutex);
        return pixel->events;
    }
    // "page:type" and the extra parameters as "k=v,..." in key order of the event.
    std::vector<std::string> eventLines() {
        std::vector<std::string> lines;
        for (const auto& e : events()) {
            std::string page = e->pageName().text();
            if (page.rfind("mobile_app_", 0) == 0) page = page.substr(11);
            std::string line = page + ":" + e->eventType().text();
            if (e->extraParams()) {
                std::string extras;
                for (const auto& k : e->extraParams()->keys())
                    extras += (extras.empty() ? "" : ",") + k + "=" + e->extraParams()->get(k).stringValue();
                line += " " + extras;
            }
            lines.push_back(line);
        }
        return lines;
    }
    std::string tid() {
        EXPECT_TRUE(os::testing::waitForIdle());
        auto t = ZCTrackingService::sharedInstance()->lastTid();
        return t && t->uniqueId() ? *t->uniqueId() : "";
    }
    std::vector<os::testing::AlertInfo> alerts() {
        settle();
        return ui.alerts();
    }

    shelltest::Journal journal;
    os::Ref<shelltest::RecordingPixel> pixel = os::make<shelltest::RecordingPixel>(journal);
    os::Ref<LocationStub> location = os::make<LocationStub>();
    os::Ref<SessionStub> session = os::make<SessionStub>();
    os::Ref<os::Window> window;
    os::Ref<os::NavigationController> nav;
    os::testing::UIDriver ui;
};
