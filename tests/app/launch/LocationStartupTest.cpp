// Start-up with the location and ZIP services installed: the phone on a dealer's lot finds its
// ZIP code, region and nearest dealer.
#include <gtest/gtest.h>

#include "LaunchTestSupport.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/vehicles/location/ZVZipController.h"
#include "os/base/NotificationCenter.h"
#include "os/device/Device.h"
#include "os/device/LocationDriver.h"
#include "os/host/HeadlessHost.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/TextField.h"
#include "os/ui/Window.h"

namespace {

class LocationStartupTest : public LaunchTest {
protected:
    void driveWithinOneZip(os::HeadlessHost::Options options);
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

// A drive within one ZIP code: every position is not a new ZIP code, region and dealer search;
// the nearest dealers still follow the position onto the lot.
void LocationStartupTest::driveWithinOneZip(os::HeadlessHost::Options options) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    os::LocationDriver::moveTo(39.8100, -89.6500);
    auto host = launch(std::move(options));
    auto settle = [&] {
        for (int i = 0; i < 10; ++i) {
            os::testing::advance(1);
            host->runUntilIdle();
            os::testing::waitForIdle();
        }
    };
    settle();
    ZVLocationService::sharedInstance()->locationSettings()->setUseCurrentLocation(true);
    ASSERT_EQ(ZVLocation::sharedInstance()->zipCode(), std::optional<std::string>("62701"));
    settle();
    server.clearRequests();
    for (auto [lat, lon] : {std::pair{39.8040, -89.6580}, std::pair{39.7980, -89.6650}, std::pair{39.7950, -89.6690},
                            std::pair{39.7935, -89.6710}}) {
        os::LocationDriver::moveTo(lat, lon);
        settle();
    }
    EXPECT_LE(server.requestsTo("/api/inventory/findzip").size(), 4u);
    EXPECT_EQ(server.requestsTo("/mobilerest/api/region/regionrepository/findcitybyzip").size(), 0u);
    EXPECT_EQ(server.requestsTo("/mobilerest/api/region/regionrepository/findregionsByziptype").size(), 0u);
    EXPECT_EQ(server.requestsTo("/api/inventory/dealer/getlistdealer").size(), 0u);
    EXPECT_EQ(ZVLocation::sharedInstance()->zipCode(), std::optional<std::string>("62701"));
    auto nearby = ZVLocation::sharedInstance()->nearestDealers();
    ASSERT_FALSE(nearby.empty());
    EXPECT_EQ(nearby.front()->name(), std::optional<std::string>("Springfield Aurelia"));
}

TEST_F(LocationStartupTest, APhoneDriveWithinOneZipAsksForItsRegionAndDealersOnce) { driveWithinOneZip({}); }
TEST_F(LocationStartupTest, ATabletDriveWithinOneZipAsksForItsRegionAndDealersOnce) {
    driveWithinOneZip({.device = "tablet"});
}

TEST_F(LocationStartupTest, TheTabletWithLocationDeniedAsksForAZip) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    auto host = launch({.device = "tablet"});
    for (int i = 0; i < 10; ++i) {
        os::testing::advance(0.5);
        host->runUntilIdle();
        os::testing::waitForIdle();
    }
    ASSERT_EQ(delegate->mainControllerRuns(), 1);
    os::testing::UIDriver ui(host->keyWindow());
    ui.layout();
    auto field = os::cast<os::TextField>(ui.findByLabel("ZIP Code"));
    ASSERT_TRUE(field) << "the ZIP dialog is on screen";
    ASSERT_TRUE(ui.findByText("Done"));

    // A ZIP the back end does not know keeps the dialog up; a good one is taken.
    ui.type(field, "00000");
    ui.tap(ui.findByText("Done"));
    for (int i = 0; i < 5; ++i) {
        os::testing::advance(0.5);
        host->runUntilIdle();
        os::testing::waitForIdle();
    }
    ui.layout();
    EXPECT_TRUE(ui.findByLabel("ZIP Code"));
    EXPECT_FALSE(ZVLocation::sharedInstance()->zipCode());
    field = os::cast<os::TextField>(ui.findByLabel("ZIP Code"));
    ASSERT_TRUE(field);
    field->setText("");
    ui.type(field, "62701");
    ui.tap(ui.findByText("Done"));
    for (int i = 0; i < 5; ++i) {
        os::testing::advance(0.5);
        host->runUntilIdle();
        os::testing::waitForIdle();
    }
    EXPECT_EQ(ZVLocation::sharedInstance()->zipCode(), std::optional<std::string>("62701"));
    ui.layout();
    EXPECT_FALSE(ui.findByLabel("ZIP Code"));
}

}  // namespace
