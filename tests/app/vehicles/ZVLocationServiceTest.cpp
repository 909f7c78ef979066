/*
 * Feeds the location service simulated fixes, permission answers and region crossings through the
 * location driver, then checks what reaches the shared user location, the settings and the posted
 * notices. The service reacts asynchronously, so a step is normally followed by waitForIdle before
 * its result is read, and timed behaviour is driven by advancing a simulated clock. The fixture
 * points the network configuration at a local server and starts observing before it initializes
 * the service; the tests then work on process-wide singletons, which are looked up afresh on use.
 * Dealer searches are answered by replies scripted on that server, while geofence details come
 * from a lookup registered with the shared services.
 */
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZVServices.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/Coordinate.h"
#include "os/device/LocationDriver.h"
#include "os/device/UserNotifications.h"
#include "os/json/JSONWriter.h"
#include "os/runtime/Clock.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"

namespace {

// Shared centre for the geofence, its region and the test mode dealer, so a spot placed N metres
// from here is N metres from the dealer.
const os::Coordinate kLot{39.7935, -89.671};

// Answers geofence lookups from memory for the single region id the arrival test enters; another
// id gives nullopt, as for a region nobody knows. The lookup keeps no state, so repeated entries
// into the region get the same geofence.
class Geofences : public ZVGeofenceLookup {
public:
    std::optional<Geofence> getByRegionId(const std::string& regionId) const override {
        if (regionId != "1000101") return std::nullopt;
        Geofence g;
        g.dealerId = ZVDealerId("1000101");
        g.dealerName = "Springfield Aurelia";
        g.lat = kLot.latitude;
        g.lon = kLot.longitude;
        // Has to agree with the radius of 75 given to the regions in the arrival test, since both
        // describe the same circle around kLot.
        g.radius = 75;
        // Builds a new dealer on each call instead of sharing one. The phone number set here is
        // what the arrival test later reads back from the nearest dealer, which shows that the
        // dealer came through this factory.
        g.dealerObjectForGeoFence = [] {
            auto d = ZVDealer::dealer();
            d->setDealerId(ZVDealerId("1000101"));
            d->setName(std::string("Springfield Aurelia"));
            d->setTalkRowPhoneNumber(std::string("2175551000"));
            return d;
        };
        return g;
    }
};

class ZVLocationServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Done before the service is initialized, so requests it makes go to the fixture server's
        // address.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
        // Registered under the fixture's own address, which is the handle TearDown uses to take it
        // away again. Observing starts before lazyInitialize so that no announcement made from
        // then on is missed.
        os::NotificationCenter::defaultCenter()->addObserver(
            this, [this](const os::Notification& n) { latLon.push_back(n.userInfo); },
            ZVLocationService::kLatLonUpdatedNotification);
        service()->lazyInitialize();
    }
    // The observer's lambda holds a raw pointer to this fixture, and the notification centre can
    // outlive it. Removing it here keeps a later notice from writing into a destroyed latLon.
    void TearDown() override {
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    // Looked up on every use and not kept in a member: the test mode test resets the singletons
    // halfway through, and a stored reference would go on pointing at the old service.
    os::Ref<ZVLocationService> service() { return ZVLocationService::sharedInstance(); }
    os::Ref<ZVLocation> user() { return service()->userLocation(); }

    os::testing::FixtureServer server;
    // One userInfo per announced position, in order of arrival, so the size doubles as the number
    // of announcements.
    std::vector<os::Dictionary> latLon;
};

TEST_F(ZVLocationServiceTest, AcceptedFixesAreStoredAndAnnounced) {
    auto manager = service()->locationManager();
    // The cases sit on both sides of the limits. An accuracy of exactly 100 passes and 100.5 does
    // not; an age of 49 passes and 51 does not; a negative accuracy marks a fix as invalid and is
    // refused even when it is new.
    struct Case { double accuracy, age; bool stored; } cases[] = {
        {5, 0, true}, {100, 49, true}, {100.5, 0, false}, {-1, 0, false}, {5, 51, false}};
    double lat = 39.70;
    for (const auto& c : cases) {
        // A new latitude per case makes the comparison below tell whether this very fix was
        // stored. The first two, about 39.71 and 39.72, are taken over; during the three refused
        // cases the user stays at about 39.72 while lat moves on, so the equality is false.
        lat += 0.01;
        os::LocationDriver::deliverLocations(manager, {os::LocationDriver::makeLocation(lat, -89.6, c.accuracy, c.age)});
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(user()->latitude() == lat, c.stored) << c.accuracy << " " << c.age;
    }
    // Two of the five fixes were accepted, and a refused fix must not be announced either.
    ASSERT_EQ(latLon.size(), 2u);
    EXPECT_EQ(latLon[0].get("lon"), os::Value(-89.6));

    // In test mode device fixes are not stored; the geofence manager's fixes never are.
    user()->setTestMode(true);
    os::LocationDriver::deliverLocations(manager, {os::LocationDriver::makeLocation(40.5, -89.6)});
    os::LocationDriver::deliverLocations(service()->geofenceLocationManager(), {os::LocationDriver::makeLocation(40.6, -89.6)});
    ASSERT_TRUE(os::testing::waitForIdle());
    // The two managers were given different latitudes, so a failure here shows which of them let
    // its fix through.
    EXPECT_NE(user()->latitude(), 40.5);
    EXPECT_NE(user()->latitude(), 40.6);
    EXPECT_EQ(latLon.size(), 2u);
}

TEST_F(ZVLocationServiceTest, EveryWaitingCallerGetsThePermissionOutcome) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusNotDetermined);
    os::LocationDriver::setAuthorizationAnswer(os::kAuthorizationStatusAuthorizedAlways);
    // Keeps the permission prompt unanswered, so the second caller arrives while the first is
    // still waiting. That is the situation under test: one answer has to serve both.
    os::LocationDriver::setAuthorizationRequestsHeld(true);
    // Collects the outcomes in call order. Comparing the whole list later catches a caller that is
    // skipped, served twice or served out of turn, and the first entry would also show an error
    // handed over together with a fix.
    std::vector<std::string> answered;
    service()->requestAuthorizationWithCallback([&](os::Ref<os::Location> l, std::optional<os::Error> e) {
        answered.push_back(std::string("first ") + (l ? "fix" : "none") + (e ? " error" : ""));
    });
    service()->requestAuthorizationWithCallback([&](os::Ref<os::Location> l, std::optional<os::Error>) {
        answered.push_back(std::string("second ") + (l ? "fix" : "none"));
    });
    EXPECT_TRUE(service()->isAuthorizationRequest());
    // The device needs a position before the answer comes, because a granted request is expected
    // to hand its callers a fix and not merely the permission.
    os::LocationDriver::moveTo(39.80, -89.64);
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);  // the shopper answers
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(answered, (std::vector<std::string>{"first fix", "second fix"}));
    EXPECT_FALSE(service()->isAuthorizationRequest());
    EXPECT_TRUE(service()->locationSettings()->useCurrentLocation());

    answered.clear();
    // A refusal that comes later, with no request open, must switch off both settings by itself.
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(service()->locationSettings()->allowsCoreLocation());
    EXPECT_FALSE(service()->locationSettings()->useCurrentLocation());
    std::optional<os::Error> denied;
    // There is no waitForIdle between this call and the check: once permission is denied, the
    // callback has to run before the call returns. It gets an error whose domain is the name of
    // the status.
    service()->requestAuthorizationWithCallback([&](os::Ref<os::Location>, std::optional<os::Error> e) { denied = e; });
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->domain, "kCLAuthorizationStatusDenied");
    EXPECT_EQ(denied->code, 999);
}

TEST_F(ZVLocationServiceTest, ArrivalOnALotAroundTheSeventyFiveMetreLimit) {
    ZVServices::shared().provide<ZVGeofenceLookup>(std::make_shared<Geofences>());
    // A spot 75.9 metres out still counts as on the lot although the radius is 75, while 76.5 does
    // not, so the effective cut-off lies between the two. Keep both values when changing how the
    // distance is compared.
    struct Case { double metres; bool onLot; } cases[] = {{75.9, true}, {76.5, false}};
    for (const auto& c : cases) {
        // The first case leaves a delivered notification and a nearest dealer behind. Without
        // clearing both, the second case would find them and fail although nothing new had
        // happened.
        os::UserNotifications::sharedInstance()->clearDeliveries();
        user()->setNearestDealer(nullptr);
        auto spot = os::coordinateAtDistance(kLot, c.metres, 90);
        // The position is delivered before the region is entered, so that the service has a fix
        // from which to judge the distance to the lot.
        os::LocationDriver::deliverLocations(service()->geofenceLocationManager(),
                                             {os::LocationDriver::makeLocation(spot.latitude, spot.longitude)});
        service()->locationManagerDidEnterRegion(*service()->locationManager(),
                                                 os::make<os::Region>(kLot, 75, "1000101"));
        // The loop enters the region twice without leaving it, so the count goes from 1 to 2. It
        // rises in the second case too, although that spot is not on the lot: entries are counted
        // apart from the distance check.
        EXPECT_EQ(service()->regionCount(), c.onLot ? 1 : 2);
        // Arrival is settled only after a delay. At 59 seconds no dealer may be set yet; the
        // further 1.5 seconds make 60.5, by which time the outcome must be in. This brackets a
        // wait of about a minute without depending on its exact end.
        os::testing::advance(59);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_FALSE(user()->nearestDealer());
        os::testing::advance(1.5);
        ASSERT_TRUE(os::testing::waitForIdle());
        auto deliveries = os::UserNotifications::sharedInstance()->deliveries();
        if (c.onLot) {
            ASSERT_TRUE(user()->nearestDealer()) << c.metres;
            EXPECT_EQ(user()->nearestDealer()->talkRowPhoneNumber(), std::optional<std::string>("2175551000"));
            ASSERT_EQ(deliveries.size(), 1u);
            EXPECT_EQ(deliveries[0].notification.alertBody, ZVLocationService::kOnLotMessage);
            // The whole dictionary is compared, so an added or renamed key fails here as well as a
            // wrong value.
            EXPECT_EQ(deliveries[0].notification.userInfo,
                      (os::Dictionary{{"NotificationType", "YardMate"}, {"NotificationAction", "launch"}, {"dealerId", "1000101"}}));
            EXPECT_TRUE(service()->timeArrivedOnLot());
        } else {
            EXPECT_FALSE(user()->nearestDealer()) << c.metres;
            EXPECT_TRUE(deliveries.empty());
        }
    }
    service()->locationManagerDidExitRegion(*service()->locationManager(), os::make<os::Region>(kLot, 75, "1000101"));
    // Two entries less one exit leave one. No arrival time remains even though the count has not
    // dropped to zero.
    EXPECT_EQ(service()->regionCount(), 1);
    EXPECT_FALSE(service()->timeArrivedOnLot());  // the stay was reported
}

TEST_F(ZVLocationServiceTest, RegionNoticeFindsTheNearestAndNearbyDealers) {
    // A typed ZIP code puts the user position at its centre: that places nobody on a lot.
    user()->updateWithLatLon(kLot.latitude, kLot.longitude);
    user()->setZipCode(std::string("62701"));
    auto at = [](double metres) { return os::coordinateAtDistance(kLot, metres, 0); };
    // Builds one row of the search reply at a chosen distance from the lot, so the expected order
    // of dealers can be read from the distances alone.
    auto item = [&](const char* id, const char* location, double metres) {
        auto c = at(metres);
        return os::Value(os::Dictionary{{"dealerName", std::string("Dealer ") + id}, {"dealerMake", "Aurelia"},
                                        {"dealerId", id}, {"dealerLocationId", location},
                                        {"dealerLatitude", c.latitude}, {"dealerLongitude", c.longitude}});
    };
    // The rows are deliberately out of order: 150, 100.5, 60 and 250 metres for dealers 1 to 4.
    // Sorted by distance they give 3, 2, 1, and dealer 4 must drop out, so the limit for nearby
    // dealers lies between 150 and 250 metres.
    os::Value reply(os::Dictionary{{"resultsCount", 4},
                                   {"resultsList", os::Array{item("1", "l1", 150), item("2", "l2", 100.5),
                                                             item("3", "l3", 60), item("4", "l4", 250)}}});
    server.backend().script("GET", "/api/inventory/dealer/getlistdealer",
                            {.body = os::JSONWriter::write(reply).value()});
    os::NotificationCenter::defaultCenter()->post(ZVLocationService::kRegionUpdatedNotification);
    ASSERT_TRUE(os::testing::waitForIdle());
    // The scripted reply holds a dealer only 60 metres away, so an empty result is not due to a
    // lack of dealers but to where the position came from.
    EXPECT_FALSE(user()->nearestDealer());
    EXPECT_TRUE(user()->nearestDealers().empty());

    // The device's own position does (its first fix looks the region up on its own; the notice
    // below is the one measured).
    service()->setTimeArrivedOnLot(std::nullopt);
    os::LocationDriver::deliverLocations(service()->locationManager(),
                                         {os::LocationDriver::makeLocation(kLot.latitude, kLot.longitude)});
    ASSERT_TRUE(os::testing::waitForIdle());
    // The first fix has already caused a search. Forgetting it makes the request read at index 0
    // below the one sent for the notice.
    server.clearRequests();
    int changes = 0;
    // Added only after the first fix has been dealt with, so the count covers just the notice that
    // follows. It is registered under the same observer as the one in SetUp, and TearDown removes
    // both.
    os::NotificationCenter::defaultCenter()->addObserver(this, [&](const os::Notification&) { ++changes; },
                                                         ZVLocation::kNearestDealerChangedNotification);
    os::NotificationCenter::defaultCenter()->post(ZVLocationService::kRegionUpdatedNotification);
    ASSERT_TRUE(os::testing::waitForIdle());
    auto request = server.requestsTo("/api/inventory/dealer/getlistdealer").at(0);
    EXPECT_EQ(request.param("radius"), std::optional<std::string>("5"));
    EXPECT_EQ(request.param("pagesize"), std::optional<std::string>("40"));
    EXPECT_EQ(request.param("expandRooftop"), std::optional<std::string>("true"));
    ASSERT_TRUE(user()->nearestDealer());
    EXPECT_EQ(user()->nearestDealer()->dealerId(), ZVDealerId("3"));
    std::vector<std::string> nearby;
    for (const auto& d : user()->nearestDealers()) nearby.push_back(d->dealerId()->text());
    EXPECT_EQ(nearby, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_EQ(changes, 1);

    // The shopper's own choice is kept for 30 minutes.
    auto mine = ZVDealer::dealer();
    mine->setName(std::string("My dealer"));
    // Unlike a dealer found by a search, one set through this call starts the period in which
    // searches may not replace it. The notice posted next would otherwise put dealer 3 back.
    user()->updateNearestDealerWithDealer(mine);
    EXPECT_FALSE(service()->shouldSetNearestDealer());
    os::NotificationCenter::defaultCenter()->post(ZVLocationService::kRegionUpdatedNotification);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(user()->nearestDealer(), mine);
    os::testing::advance(30 * 60);
    EXPECT_TRUE(service()->shouldSetNearestDealer());

    // A failed search changes nothing.
    server.backend().clearScripts();
    // By now the 30 minutes are over and a search could replace the dealer again. That the choice
    // and the three nearby dealers survive is therefore owed to the failed reply alone.
    server.backend().script("GET", "/api/inventory/dealer/getlistdealer", {.status = 500});
    os::NotificationCenter::defaultCenter()->post(ZVLocationService::kRegionUpdatedNotification);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(user()->nearestDealer(), mine);
    EXPECT_EQ(user()->nearestDealers().size(), 3u);
}

TEST_F(ZVLocationServiceTest, TestModeAtADealerAndBack) {
    // A place unlike the dealer's in both position and ZIP code, so that entering and leaving test
    // mode are each visible in the values.
    user()->updateWithLatLon(40.0, -88.0);
    user()->setZipCode(std::string("61801"));
    auto dealer = ZVDealer::dealer();
    dealer->setLocationId(ZVLocationId("71"));
    dealer->setName(std::string("Springfield Aurelia"));
    dealer->setLatitude(kLot.latitude);
    dealer->setLongitude(kLot.longitude);
    // The dealer's ZIP code is given only inside this text; the user's 62701 below has to be taken
    // from the end of it.
    dealer->setCityStateZipcode(std::string("Springfield, IL 62701"));
    service()->enterTestModeAtDealer(dealer);
    EXPECT_TRUE(user()->testMode());
    EXPECT_EQ(user()->zipCode(), std::optional<std::string>("62701"));
    EXPECT_EQ(user()->latitude(), kLot.latitude);
    // Moving the user by hand and setting the ZIP code announced nothing; the single notice
    // belongs to entering test mode.
    ASSERT_EQ(latLon.size(), 1u);
    EXPECT_TRUE(service()->timeArrivedOnLot());

    // Acts out a relaunch. The defaults are flushed first, since the resets that follow drop the
    // objects holding them in memory.
    os::UserDefaults::standardUserDefaults()->synchronize();
    os::resetAllSingletons();
    os::UserDefaults::resetStandardUserDefaults();
    ZVLocationService::sharedInstance()->lazyInitialize();
    EXPECT_TRUE(user()->testMode());
    EXPECT_EQ(user()->nearestDealer()->name(), std::optional<std::string>("Springfield Aurelia"));
    EXPECT_EQ(user()->latitude(), kLot.latitude);

    service()->exitTestMode();
    EXPECT_FALSE(user()->testMode());
    // The ZIP code from before test mode comes back although the service and the location were
    // rebuilt in between, so the saved place must itself be stored and not just held in memory.
    EXPECT_EQ(user()->zipCode(), std::optional<std::string>("61801"));
    EXPECT_FALSE(user()->nearestDealer());
}

TEST_F(ZVLocationServiceTest, DebugModeFromTheUserDefault) {
    EXPECT_FALSE(service()->debugMode());
    // The value is an arbitrary string on purpose: the presence of the key turns debug mode on,
    // with no need for a boolean. It is read during lazyInitialize, so the repeated call below is
    // needed for the change to show.
    os::UserDefaults::standardUserDefaults()->setObjectForKey(os::Value("anything"), ZVLocationService::kDebugModeDefaultsKey);
    service()->lazyInitialize();
    EXPECT_TRUE(service()->debugMode());
}

}  // namespace
