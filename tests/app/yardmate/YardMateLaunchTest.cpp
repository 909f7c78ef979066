// Yard Mate in the launched application: a saved car's dealer becomes a monitored geofence, the
// shopper walks onto that lot with the application in the background, the on-lot notification
// comes after the check on the virtual clock, and opening it shows the On the Lot tab with the
// dealer's stock; the saved-cars tab shows the car's card.
#include <gtest/gtest.h>

#include "app/shell/roots/ZVNavigationRootViewController.h"
#include "app/vehicles/account/ZCRemoteUserSession.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/yardmate/geofence/ZVGeofenceRepository.h"
#include "app/yardmate/lot/ZVOnTheLotViewController.h"
#include "app/yardmate/root/ZVYardMateRootViewController.h"
#include "app/yardmate/saved/ZVSavedCarsViewController.h"
#include "os/device/LocationDriver.h"
#include "os/device/UserNotifications.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Window.h"
#include "tests/app/launch/LaunchTestSupport.h"

namespace {

// Runs one full path through the launched application: a saved listing leads to a stored geofence
// and a monitored region, entering that region in the background leads to a notification, and
// opening the notification leads to a tab with stock. Each stage needs the state left by the one
// before, so the order of the steps cannot change. The shared services hold that state, while the
// fake server keeps the requests that are checked near the end. Time moves only through settle,
// which lets the test look on both sides of the delay before the notification.
class YardMateLaunchTest : public LaunchTest {
protected:
    // Time goes forward one second at a time, and the host and background work are drained after
    // each second. Work started by one timer can therefore set the next one before the clock moves
    // on, which a single jump of the whole span would not allow.
    void settle(os::HeadlessHost& host, int seconds = 4) {
        for (int i = 0; i < seconds; ++i) {
            os::testing::advance(1);
            host.runUntilIdle();
            os::testing::waitForIdle();
        }
    }
    // The dealer has only its two ids, without name or position. The name and coordinates that the
    // test later finds in the geofence must therefore come from the application's own requests.
    os::Ref<ZVVehicleInventory> savedListing() {
        auto listing = os::make<ZVVehicleInventory>();
        listing->inventoryId = std::string("N-100001");
        listing->vin = std::string("ZA1C15LA2FL100001");
        listing->make = std::string("Aurelia");
        auto dealer = ZVDealer::dealer();
        dealer->setDealerId(ZVDealerId("1000101"));
        dealer->setLocationId(ZVLocationId("71"));
        listing->setDealer(dealer);
        return listing;
    }
};

TEST_F(YardMateLaunchTest, ArrivingOnTheLotOfASavedCarsDealerOpensItsStock) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    // The position is set before launch so that the later move is a real crossing into the region
    // and not a start inside it.
    os::LocationDriver::moveTo(39.7990, -89.6650);  // away from every lot
    auto host = launch();
    ASSERT_TRUE(gateOpened);
    settle(*host);
    ASSERT_TRUE(ZCRemoteUserSession::isUserSessionLoaded());
    // The first launch's introduction, closed.
    if (auto shown = host->keyWindow()->rootViewController()->presentedViewController()) shown->dismissViewControllerAnimated(false);
    settle(*host);
    EXPECT_TRUE(ZVInstaller::shared().missingServices().empty());

    ZVInventoryRepository::sharedInstance()->addToRemoteSavedInventory(savedListing());
    settle(*host);
    auto geofence = ZVGeofenceRepository::sharedInstance()->getByRegionId("1000101");
    ASSERT_TRUE(geofence) << "the details gave the dealer's position";
    EXPECT_EQ(geofence->dealerName(), std::optional<std::string>("Springfield Aurelia"));
    // A stored geofence does not prove that the location service watches it, so the monitored
    // regions are searched separately for the dealer's id.
    bool monitored = false;
    for (const auto& r : ZVLocationService::sharedInstance()->monitoredRegions()) monitored |= r->identifier() == "1000101";
    ASSERT_TRUE(monitored);

    host->enterBackground();
    // Emptied just before the move, so the next check on deliveries sees only what the arrival
    // caused.
    os::UserNotifications::sharedInstance()->clearDeliveries();
    os::LocationDriver::moveTo(39.7935, -89.6710);  // onto the lot
    settle(*host, 30);
    EXPECT_TRUE(os::UserNotifications::sharedInstance()->deliveries().empty()) << "the check waits 60 s";
    // 30 s have passed already, and 35 more make 65, just beyond the 60 s wait.
    settle(*host, 35);
    auto shown = os::UserNotifications::sharedInstance()->lastShownNotification();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->alertBody, ZVLocationService::kOnLotMessage);
    ASSERT_TRUE(ZVLocation::sharedInstance()->nearestDealer());
    EXPECT_EQ(ZVLocation::sharedInstance()->nearestDealer()->dealerId(), std::optional<ZVDealerId>(ZVDealerId("1000101")));

    os::UserNotifications::sharedInstance()->openNotification(*shown);
    settle(*host);
    auto nav = std::dynamic_pointer_cast<ZVNavigationRootViewController>(host->keyWindow()->rootViewController());
    ASSERT_TRUE(nav);
    auto root = std::dynamic_pointer_cast<ZVYardMateRootViewController>(nav->topViewController());
    ASSERT_TRUE(root) << "Yard Mate is the section on screen";
    EXPECT_EQ(root->selectedIndex(), 1);
    auto lot = std::dynamic_pointer_cast<ZVOnTheLotViewController>(root->selectedViewController());
    ASSERT_TRUE(lot);
    ASSERT_TRUE(lot->inventoryList);
    EXPECT_GT(lot->inventoryList->inventoryCount(), 0);
    EXPECT_NE(lot->headerText().find(" vehicles at Springfield Aurelia"), std::string::npos) << lot->headerText();
    // The last request is the one examined, since earlier steps may have asked for stock as well.
    auto requests = server.requestsTo("/api/uinventory/getvehicleinventory");
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().param("pageSize"), "1000");

    // The saved-cars tab: one card, its on-lot count asked for.
    root->setSelectedIndex(0);
    settle(*host);
    auto saved = std::dynamic_pointer_cast<ZVSavedCarsViewController>(root->selectedViewController());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->yardMateViewModels.size(), 1u);
    EXPECT_FALSE(server.requestsTo("/mobilerest/mobile-rest-yardmate/vehicle-counts").empty());
}

}  // namespace
