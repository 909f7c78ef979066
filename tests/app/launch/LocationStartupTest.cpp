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
    // `steps` moves of the clock by `step` seconds, the main loop and every queue run dry after each.
    static void runClock(os::HeadlessHost& host, int steps = 10, double step = 1) {
        for (int i = 0; i < steps; ++i) {
            os::testing::advance(step);
            host.runUntilIdle();
            os::testing::waitForIdle();
        }
    }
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

// A drive within one ZIP code: a position 250 m or more from the last lookup asks for the ZIP
// code and region again, and each such lookup renews the region and its dealers though the ZIP code
// stays; a nearer position asks nothing, and the nearest dealer follows it from the dealers held.
void LocationStartupTest::driveWithinOneZip(os::HeadlessHost::Options options) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    os::LocationDriver::moveTo(39.8100, -89.6500);
    auto host = launch(std::move(options));
    auto settle = [&] { runClock(*host); };
    settle();
    ZVLocationService::sharedInstance()->locationSettings()->setUseCurrentLocation(true);
    ASSERT_EQ(ZVLocation::sharedInstance()->zipCode(), std::optional<std::string>("62701"));
    settle();
    int regionNotices = 0;
    os::NotificationCenter::defaultCenter()->addObserver(
        this, [&](const os::Notification&) { ++regionNotices; }, ZVZipController::kRegionUpdatedNotification);
    struct Stop {
        double lat, lon;
        std::size_t lookups;  // ZIP lookups, region lookups and dealer searches so far
    };
    server.clearRequests();
    for (Stop stop : {Stop{39.8040, -89.6580, 1}, Stop{39.7980, -89.6650, 2}, Stop{39.7950, -89.6690, 3},
                      Stop{39.7935, -89.6710, 3}}) {  // the last is some 240 m on: no lookup
        os::LocationDriver::moveTo(stop.lat, stop.lon);
        settle();
        EXPECT_EQ(server.requestsTo("/api/inventory/findzip").size(), stop.lookups) << stop.lat;
        EXPECT_EQ(server.requestsTo("/mobilerest/api/region/regionrepository/findcitybyzip").size(), stop.lookups) << stop.lat;
        EXPECT_EQ(server.requestsTo("/api/inventory/dealer/getlistdealer").size(), stop.lookups) << stop.lat;
        EXPECT_EQ(regionNotices, static_cast<int>(stop.lookups));
    }
    os::NotificationCenter::defaultCenter()->removeObserver(this);
    EXPECT_EQ(ZVLocation::sharedInstance()->zipCode(), std::optional<std::string>("62701"));
    auto nearby = ZVLocation::sharedInstance()->nearestDealers();
    ASSERT_FALSE(nearby.empty());
    EXPECT_EQ(nearby.front()->name(), std::optional<std::string>("Springfield Aurelia"));
}

TEST_F(LocationStartupTest, APhoneDriveWithinOneZipRenewsItsRegionAndDealersEvery250m) { driveWithinOneZip({}); }
TEST_F(LocationStartupTest, ATabletDriveWithinOneZipRenewsItsRegionAndDealersEvery250m) {
    driveWithinOneZip({.device = "tablet"});
}

// A typed ZIP code moves the user position to its centre, where a dealer stands: that puts nobody
// on the lot; the device's own position on the same spot does.
TEST_F(LocationStartupTest, OnlyTheDevicesPositionPutsThePhoneOnALot) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    auto host = launch();
    auto settle = [&] { runClock(*host); };
    settle();
    bool accepted = false;
    ZVZipController::sharedInstance()->validateAndSetZipWithCallback("99501", [&](auto e) { accepted = !e; });
    settle();
    ASSERT_TRUE(accepted);
    auto location = ZVLocation::sharedInstance();
    ASSERT_EQ(location->zipCode(), std::optional<std::string>("99501"));
    ASSERT_TRUE(location->latitude());  // the ZIP code's centre, the dealer's very spot
    EXPECT_FALSE(location->nearestDealer());
    EXPECT_TRUE(location->nearestDealers().empty());
    os::testing::UIDriver ui(host->keyWindow());
    ui.layout();
    EXPECT_FALSE(ui.findByText("It appears you're at:"));

    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    os::LocationDriver::deliverLocations(ZVLocationService::sharedInstance()->locationManager(),
                                         {os::LocationDriver::makeLocation(61.2176, -149.8631)});
    settle();
    ASSERT_TRUE(location->nearestDealer());
    EXPECT_EQ(location->nearestDealer()->name(), std::optional<std::string>("Anchorage Aurelia"));
    ASSERT_EQ(location->nearestDealers().size(), 1u);
}

TEST_F(LocationStartupTest, TheTabletWithLocationDeniedAsksForAZip) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    auto host = launch({.device = "tablet"});
    runClock(*host, 10, 0.5);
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
