// The geofence store over relaunches and with damaged stored values, and the service turning
// dealers into monitored regions (a dealer twice, no position, monitoring off or capped, unsave).
#include <gtest/gtest.h>

#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/yardmate/geofence/ZVGeofenceRepository.h"
#include "app/yardmate/geofence/ZVGeofenceService.h"
#include "os/base/NotificationCenter.h"
#include "os/base/Singleton.h"
#include "os/device/LocationDriver.h"
#include "os/device/Region.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"

namespace {

// Checks that two records of a dealer's geofence stay in step: the entry stored as text in the
// user defaults and the region held by the location service. Some tests write to the repository
// directly, others go through the geofence service or post the notices of the saved inventory. The
// two records may differ on purpose, for example in radius, so they are checked apart. Region work
// finishes later than the call that starts it, which is why the tests wait for idle before they
// count regions.
os::Ref<ZVDealer> geofenceDealer(const char* id, std::optional<double> lat = 39.7935, std::optional<double> lon = -89.671) {
    auto d = ZVDealer::dealer();
    d->setDealerId(ZVDealerId(id));
    d->setLocationId(ZVLocationId(std::string("L") + id));
    d->setName(std::string("Dealer ") + id);
    d->setTalkRowPhoneNumber(std::string("2175551000"));
    d->setLatitude(lat);
    d->setLongitude(lon);
    return d;
}

// The next launch: defaults read again from their file, every shared instance made anew.
void relaunchStore() {
    // The defaults are written out before anything is reset, because values still only in memory
    // would be lost with the old instances and the relaunch would read an older file.
    os::UserDefaults::standardUserDefaults()->synchronize();
    os::resetAllSingletons();
    os::UserDefaults::resetStandardUserDefaults();
}

// Returns every match and not just the first, so a test can tell a region registered twice from
// one registered once.
std::vector<os::Ref<os::Region>> regionsOf(const std::string& id) {
    std::vector<os::Ref<os::Region>> out;
    for (const auto& r : ZVLocationService::sharedInstance()->monitoredRegions())
        if (r->identifier() == id) out.push_back(r);
    return out;
}

class GeofenceTest : public ::testing::Test {
protected:
    // The location service is initialized after the reset and after permission is granted, so that
    // each test gets a new instance that starts out authorized.
    void SetUp() override {
        os::resetAllSingletons();
        os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
        ZVLocationService::sharedInstance()->lazyInitialize();
    }
    void TearDown() override { os::testing::waitForIdle(); }
};

TEST_F(GeofenceTest, StoredGeofencesReadBackAfterARelaunchWithTheirSixFields) {
    auto repo = ZVGeofenceRepository::sharedInstance();
    auto full = ZVGeofence::initWithDealerIdDealerNameLatLonRadius(ZVDealerId("1000101"), std::string("Springfield Aurelia"),
                                                                   39.7935, -89.671, 75);
    full->setDealerTalkRowPhoneNumber(std::string("2175551000"));
    repo->add(full);
    // This and the next call share the id "7". The second has another name and position, so the
    // null name read back below shows which of the two was kept.
    repo->add(ZVGeofence::initWithDealerIdDealerNameLatLonRadius(ZVDealerId("7"), std::nullopt, 1.5, 2.5, 75));
    repo->add(ZVGeofence::initWithDealerIdDealerNameLatLonRadius(ZVDealerId("7"), std::string("again"), 9, 9, 75));
    auto text = os::UserDefaults::standardUserDefaults()->stringForKey("GEOFENCES");
    ASSERT_TRUE(text);
    EXPECT_NE(text->find('\n'), std::string::npos) << "pretty-printed";

    relaunchStore();
    auto all = ZVGeofenceRepository::sharedInstance()->getAll();
    ASSERT_EQ(all.size(), 2u) << "one geofence per dealer, the first one kept";
    EXPECT_EQ(all[0]->dealerId(), std::optional<ZVDealerId>(ZVDealerId("1000101")));
    EXPECT_EQ(all[0]->dealerName(), std::optional<std::string>("Springfield Aurelia"));
    EXPECT_EQ(all[0]->dealerTalkRowPhoneNumber(), std::optional<std::string>("2175551000"));
    // Coordinates given straight to the repository come back as exactly the same doubles, so the
    // stored text keeps their full precision.
    EXPECT_EQ(all[0]->lat(), std::optional<double>(39.7935));
    EXPECT_EQ(all[0]->lon(), std::optional<double>(-89.671));
    EXPECT_EQ(all[0]->radius(), std::optional<std::int64_t>(75));
    EXPECT_FALSE(all[1]->dealerName());
    EXPECT_FALSE(all[1]->dealerTalkRowPhoneNumber());
    EXPECT_FALSE(ZVGeofenceRepository::sharedInstance()->getByRegionId("nobody"));
    // A dealer can be built again from the stored geofence alone, and its phone number survives
    // the relaunch with it.
    auto dealer = ZVGeofenceRepository::sharedInstance()->getByRegionId("1000101")->dealerObjectForGeoFence();
    EXPECT_EQ(dealer->talkRowPhoneNumber(), std::optional<std::string>("2175551000"));
}

// Damaged "GEOFENCES": never a crash; what cannot be read is dropped, the next change overwrites it.
TEST_F(GeofenceTest, DamagedStoredValuesGiveTheDecidedList) {
    struct Case {
        const char* name;
        os::Value stored;
        std::vector<std::string> ids;
    };
    // Brackets around blanks make a well-formed empty array that is ten bytes over the limit, so
    // nothing but its size sets it apart.
    std::string huge(ZVGeofenceRepository::kMaxStoredBytes + 10, ' ');
    huge[0] = '[';
    huge.back() = ']';
    // In the "wrong kinds" case seven elements give two geofences. The number, the text and the
    // null are not objects and are dropped. The entry with id 5 has a valid position and stays,
    // but without a dealer id. Entry "6" has a text as latitude and entry "7" has none, so both
    // go. Entry "8" stays, and loses only its name and radius.
    const std::vector<Case> cases = {
        {"not JSON", os::Value("[{\"id\": \"1\", "), {}},
        {"not an array", os::Value("{\"id\": \"1\", \"lat\": 1, \"lon\": 2}"), {}},
        {"a number, not a text", os::Value(42), {}},
        {"wrong kinds", os::Value("[1, \"x\", null, {\"id\": 5, \"lat\": 1, \"lon\": 2}, {\"id\": \"6\", \"lat\": \"north\", "
                                  "\"lon\": 2}, {\"id\": \"7\", \"lon\": 2}, {\"id\": \"8\", \"lat\": 1, \"lon\": 2, "
                                  "\"name\": 3, \"radius\": \"75\"}]"),
         {"", "8"}},
        {"huge", os::Value(huge), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The repository is made anew for each case, since one that had already loaded its list
        // would not show the value stored next.
        os::resetAllSingletons();
        os::UserDefaults::standardUserDefaults()->setObjectForKey(c.stored, "GEOFENCES");
        auto all = ZVGeofenceRepository::sharedInstance()->getAll();
        std::vector<std::string> ids;
        // A geofence without a dealer id is written as an empty text, which is how the first
        // expected id of the "wrong kinds" case arises.
        for (const auto& g : all) ids.push_back(g->dealerId() ? g->dealerId()->text() : "");
        EXPECT_EQ(ids, c.ids);
        // Only the "wrong kinds" case expects two ids, so the second geofence here is the one with
        // id "8", whose radius was the text "75".
        if (c.ids.size() == 2) {
            EXPECT_FALSE(all[1]->dealerName()) << "a name of another kind reads as none";
            EXPECT_FALSE(all[1]->radius());
        }
        // Adding to the list after a damaged load must store a readable value again. The relaunch
        // proves it from the file and not from the list in memory.
        ZVGeofenceRepository::sharedInstance()->add(
            ZVGeofence::initWithDealerIdDealerNameLatLonRadius(ZVDealerId("9"), std::nullopt, 1, 1, 75));
        relaunchStore();
        EXPECT_TRUE(ZVGeofenceRepository::sharedInstance()->getByRegionId("9"));
    }
}

TEST_F(GeofenceTest, ADealerSavedTwiceHasOneGeofenceAndItsRegionIsRegisteredAgain) {
    auto service = ZVGeofenceService::sharedInstance();
    EXPECT_TRUE(service->createGeofenceForDealer(geofenceDealer("1000101")));
    os::testing::waitForIdle();
    auto first = regionsOf("1000101");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_DOUBLE_EQ(first[0]->radius(), 75);
    EXPECT_TRUE(first[0]->notifyOnEntry());
    EXPECT_TRUE(first[0]->notifyOnExit());
    // The position passes through a float on its way from the dealer to the region, so the
    // expected value is narrowed in the same way. Comparing with the plain double 39.7935 would
    // fail.
    EXPECT_EQ(first[0]->center().latitude, static_cast<double>(static_cast<float>(39.7935)));

    // The second save moves the dealer to 40.0, -89.0 and still succeeds. The repository keeps its
    // first entry for the id, and the new registration replaces the old region instead of adding
    // another.
    EXPECT_TRUE(service->createGeofenceForDealer(geofenceDealer("1000101", 40.0, -89.0)));
    os::testing::waitForIdle();
    ASSERT_EQ(ZVGeofenceRepository::sharedInstance()->getAll().size(), 1u);
    // Exact equality holds because the stored latitude was narrowed to a float as well when it
    // came from a dealer.
    EXPECT_EQ(ZVGeofenceRepository::sharedInstance()->getAll()[0]->lat(), first[0]->center().latitude)
        << "the stored geofence is not updated";
    EXPECT_EQ(regionsOf("1000101").size(), 1u);
}

TEST_F(GeofenceTest, NoIdNoPositionMonitoringOffAndACappedRadius) {
    auto service = ZVGeofenceService::sharedInstance();
    auto noId = geofenceDealer("1");
    noId->setDealerId(std::nullopt);
    EXPECT_FALSE(service->createGeofenceForDealer(noId));
    // A missing latitude alone is enough to refuse the dealer, even with a longitude present.
    // Neither this call nor the one without an id may leave an entry behind.
    EXPECT_FALSE(service->createGeofenceForDealer(geofenceDealer("2", std::nullopt, -89.6)));
    EXPECT_TRUE(ZVGeofenceRepository::sharedInstance()->getAll().empty()) << "no geofence at 0, 0";

    // The result tells whether monitoring could be started, not whether the geofence was stored.
    // With monitoring off the call gives false, yet the entry for "3" is there and only its region
    // is absent.
    os::LocationDriver::setMonitoringAvailable(false);
    EXPECT_FALSE(service->createGeofenceForDealer(geofenceDealer("3")));
    os::testing::waitForIdle();
    EXPECT_TRUE(ZVGeofenceRepository::sharedInstance()->getByRegionId("3")) << "stored all the same";
    EXPECT_TRUE(regionsOf("3").empty());
    os::LocationDriver::setMonitoringAvailable(true);

    // The limit of 50 is below the usual radius of 75, so the region is registered with 50. The
    // stored geofence keeps 75, which means the cap applies only at registration.
    os::LocationDriver::setMaximumRegionMonitoringDistance(50);
    EXPECT_TRUE(service->createGeofenceForDealer(geofenceDealer("4")));
    os::testing::waitForIdle();
    ASSERT_EQ(regionsOf("4").size(), 1u);
    EXPECT_DOUBLE_EQ(regionsOf("4")[0]->radius(), 50);
    EXPECT_EQ(ZVGeofenceRepository::sharedInstance()->getByRegionId("4")->radius(), std::optional<std::int64_t>(75));
    // SetUp does not set this limit, so the test raises it again itself; otherwise the cap of 50
    // could reach the tests that follow.
    os::LocationDriver::setMaximumRegionMonitoringDistance(1000);
}

// The region and geofence of a dealer go with the last saved listing of that dealer.
TEST_F(GeofenceTest, UnsavingTheLastCarOfADealerRemovesItsGeofence) {
    auto service = ZVGeofenceService::sharedInstance();
    auto dealer = geofenceDealer("1000101");
    service->createGeofenceForDealer(dealer);
    os::testing::waitForIdle();
    auto listing = [&](const char* vin) {
        auto l = os::make<ZVVehicleInventory>();
        l->vin = std::string(vin);
        l->inventoryId = std::string(vin);
        l->setDealer(dealer);
        return l;
    };
    // Only B is put into the saved inventory. A exists just to be named in a notice, as a car that
    // has already left the list.
    auto a = listing("A"), b = listing("B");
    auto repo = ZVInventoryRepository::sharedInstance();
    repo->insertObjectInSavedInventoryAtIndex(b, 0);
    // The notice is posted by hand and does not change the saved inventory, so each caller must
    // first bring the list to the state it should have after the unsave.
    auto unsaved = [&](const os::Ref<ZVVehicleInventory>& l) {
        os::NotificationCenter::defaultCenter()->post(ZVInventoryRepository::kInventoryUnSavedNotification, nullptr,
                                                      os::Dictionary{{"inventoryItem", os::Value(os::Ref<os::Object>(l))}});
        os::testing::waitForIdle();
    };
    unsaved(a);
    EXPECT_TRUE(ZVGeofenceRepository::sharedInstance()->getByRegionId("1000101")) << "B of that dealer is still saved";
    EXPECT_EQ(regionsOf("1000101").size(), 1u);
    // B leaves the list before its notice goes out, because the service decides by the listings
    // still saved. In the other order B would count as a remaining car of its own dealer and the
    // geofence would stay.
    repo->removeObjectFromSavedInventoryAtIndex(0);
    unsaved(b);
    EXPECT_FALSE(ZVGeofenceRepository::sharedInstance()->getByRegionId("1000101"));
    EXPECT_TRUE(regionsOf("1000101").empty());
    // The removal must reach the stored text too, or the geofence would come back at the next
    // launch.
    relaunchStore();
    EXPECT_TRUE(ZVGeofenceRepository::sharedInstance()->getAll().empty());
}

// A saved-list sync notice carries no listing: nothing is made.
TEST_F(GeofenceTest, ASyncNoticeWithoutAListingCreatesNothing) {
    // The service is asked for before the notices are posted, so that it exists to receive them.
    ZVGeofenceService::sharedInstance();
    os::NotificationCenter::defaultCenter()->post(ZVInventoryRepository::kInventorySavedNotification, nullptr,
                                                  os::Dictionary{{"all_saved", 3}});
    // Here the key is present but holds a text, so finding the key is not enough and the kind of
    // its value has to be checked too.
    os::NotificationCenter::defaultCenter()->post(ZVInventoryRepository::kInventorySavedNotification, nullptr,
                                                  os::Dictionary{{"inventoryItem", "not a listing"}});
    os::testing::waitForIdle();
    EXPECT_TRUE(ZVGeofenceRepository::sharedInstance()->getAll().empty());
}

}  // namespace
