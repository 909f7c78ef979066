/*
 * Gives a test a fresh app state wired to its own server, puts a screen on display and waits until
 * it has come to rest, so that checks can read views, requests and tracking lines. SetUp has to
 * finish before scene() or show() is used, because they need the registered scenes and the window.
 * A screen goes from scene() through show() into the window, and settle() then lets pending work
 * finish and lays out. events() reads the log that SetUp hands to the back ends.
 */
#pragma once
// Shared set-up of the dealer screen tests: the fixture back end as the environment, the shopper
// at 80202 (sixty Kelmont dealers around it) within 50 miles, a phone window, the dealer scenes,
// and a tracking back end that records what the screens send.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/map/MyCalloutView.h"
#include "app/dealers/ZVTalkrowSMSRepository.h"
#include "app/selection/ZVZipSelectionController.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVLocationSettings.h"
#include "app/widgets/categories/ColorExtra.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/Singleton.h"
#include "os/device/Device.h"
#include "os/testing/SnapshotCheck.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/AlertView.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"
#include "tests/app/TrackingLog.h"

void zvInstallDealers(ZVInstaller& installer);

namespace dealerstest {

class DealersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Comes before the location service is fetched below, so that the zip code, position and
        // radius set there are not wiped again.
        os::resetAllSingletons();
        initializeNamedColors();
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""},
                                              {"Image Base URL", ""},
                                              {ZVTalkrowSMSRepository::kBaseURLSetting, ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        auto service = ZVLocationService::sharedInstance();
        service->lazyInitialize();
        service->userLocation()->setZipCode(std::string("80202"));
        service->userLocation()->setLatitude(39.7525);
        service->userLocation()->setLongitude(-104.9995);
        service->locationSettings()->setSearchRadius(50);
        tracking = std::make_shared<zvtest::TrackingLog>(false);
        zvtest::provideKitBackends(tracking);
        ZVZipSelectionController::registerNib();
        MyCalloutView::registerNib();
        // The dealer part joins the installer before registerScenes() runs, so that its scenes are
        // known when scene() asks for them.
        zvInstallDealers(ZVInstaller::shared());
        ZVInstaller::shared().registerScenes();
        window = os::make<os::Window>(os::Device::currentDevice()->screenBounds());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Work still under way ends while the configuration it may use is in place; only then is
        // the shared configuration taken away.
        os::testing::waitForIdle();
        os::AlertView::resetAll();
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }

    template <class T> os::Ref<T> scene(const std::string& identifier) {
        return std::dynamic_pointer_cast<T>(
            os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier(identifier));
    }
    void show(const os::Ref<os::ViewController>& screen) {
        nav = os::make<os::NavigationController>(screen);
        window->setRootViewController(nav);
        settle();
    }
    // Layout can set off new work, hence the second wait. A failed ASSERT leaves only settle(), so
    // the calling test carries on after it.
    void settle() {
        ASSERT_TRUE(os::testing::waitForIdle());
        ui.layout();
        ASSERT_TRUE(os::testing::waitForIdle());
    }
    // Tracking lines of one event type ("page:type:params").
    std::vector<std::string> events(const std::string& type) {
        std::vector<std::string> out;
        // The second search drops longer type names: asking for "page" skips a line that holds
        // ":page_enter".
        for (const auto& line : tracking->lines())
            if (line.find(":" + type) != std::string::npos && line.find(":" + type + "_") == std::string::npos) out.push_back(line);
        return out;
    }
    void snapshot(const std::string& name) {
        EXPECT_TRUE(os::testing::matchesReference(ui.snapshot(), "tests/app/dealers/reference/" + name + ".png"));
    }

    os::testing::FixtureServer server;
    os::Ref<os::Window> window;
    os::Ref<os::NavigationController> nav;
    std::shared_ptr<zvtest::TrackingLog> tracking;
    os::testing::UIDriver ui;
};

}  // namespace dealerstest
