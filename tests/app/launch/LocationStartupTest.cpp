// Start-up with the location and ZIP services installed: the phone on a dealer's lot finds its
// ZIP code, region and nearest dealer.
#include <gtest/gtest.h>

#include "app/InstallList.h"
#include "app/shell/ZCRemoteConfiguration.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/ZVInstaller.h"
#include "app/shell/ZVLogSetup.h"
#include "app/vehicles/ZVZipController.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/device/LocationDriver.h"
#include "os/host/HeadlessHost.h"
#include "os/testing/Testing.h"

namespace {

class LocationStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        zvInstallAll(ZVInstaller::shared());
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification&) { gateOpened = true; }, ZCRemoteConfiguration::ZCABTestLoadedNotification());
    }
    void TearDown() override {
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        ZVLogSetup::detachLoggers();
        os::Device::setCurrentConfiguration(os::Device::phoneConfiguration());
    }
    std::unique_ptr<os::HeadlessHost> launch() {
        delegate = os::make<ZVAppDelegate>();
        auto host = std::make_unique<os::HeadlessHost>(delegate);
        host->launch();
        for (int i = 0; i < 200 && !gateOpened; ++i) {
            os::testing::waitForIdle();
            host->runUntilIdle();
        }
        os::testing::waitForIdle();
        return host;
    }

    os::testing::FixtureServer server;
    os::Ref<ZVAppDelegate> delegate;
    bool gateOpened = false;
};

TEST_F(LocationStartupTest, ThePhoneOnADealersLotFindsItsNearestDealer) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    os::LocationDriver::moveTo(39.7935, -89.671);  // the lot of "Springfield Aurelia"
    auto host = launch();
    for (int i = 0; i < 20 && !ZVLocation::sharedInstance()->nearestDealer(); ++i) {
        os::testing::advance(1);
        os::testing::waitForIdle();
    }
    auto location = ZVLocation::sharedInstance();
    EXPECT_EQ(location->zipCode(), std::optional<std::string>("62701"));
    ASSERT_TRUE(location->region());
    EXPECT_EQ(location->region()->city(), std::optional<std::string>("Springfield"));
    ASSERT_TRUE(location->nearestDealer());
    EXPECT_EQ(location->nearestDealer()->name(), std::optional<std::string>("Springfield Aurelia"));
}

}  // namespace
