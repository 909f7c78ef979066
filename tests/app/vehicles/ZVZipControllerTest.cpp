/*
 * Drives the shared ZIP controller through its three ways in: asking for a ZIP, typing one, and
 * following the device position. Positions enter through the simulated location driver, lookups go
 * to a local fixture server, and results come back through callbacks, the shared ZVLocation object
 * and two notifications that the fixture logs in order. Lookups finish asynchronously, so a test
 * calls waitForIdle before it reads their results; where it checks before waiting, it is proving
 * that the answer came inside the call. The controller, location and settings objects are shared
 * instances, so tests set the values they depend on first.
 */
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/location/ZVZipController.h"
#include "backend/testing/FixtureServer.h"
#include "os/base/NotificationCenter.h"
#include "os/device/LocationDriver.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace {

class ZVZipControllerTest : public ::testing::Test {
protected:
    // The "Local" configuration has to name the fixture server before a test makes a request,
    // since that is how the app's calls reach the scripted replies. Permission is granted before
    // the location service is initialised.
    void SetUp() override {
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
        ZVLocationService::sharedInstance()->lazyInitialize();
        // Both observers are registered under this, so the single removeObserver call in TearDown
        // drops the two together. The lambda copies name because the loop variable is gone by the
        // time a notice arrives.
        for (const char* name : {ZVZipController::kZipUpdatedNotification, ZVZipController::kRegionUpdatedNotification})
            os::NotificationCenter::defaultCenter()->addObserver(
                this,
                [this, name](const os::Notification&) {
                    // Wrapping one side in std::string makes this a comparison of text; two plain
                    // character pointers would compare addresses.
                    notices.push_back(name == std::string(ZVZipController::kZipUpdatedNotification) ? "zip" : "region");
                    // The flag is sticky: one notice off the main thread keeps it true, however
                    // many later ones arrive on it.
                    offMain = offMain || !os::DispatchQueue::isMainThread();
                },
                name);
        // The region notice also starts the nearest-dealer search; answer it with nothing.
        server.backend().script("GET", "/api/inventory/dealer/getlistdealer", {.body = std::string("{}")});
    }
    // The observers hold a pointer to this fixture, so they must go before it is destroyed. The
    // configuration is dropped while the server it points to still exists.
    void TearDown() override {
        os::NotificationCenter::defaultCenter()->removeObserver(this);
        ZCNetworkConfiguration::setSharedConfiguration(nullptr);
    }
    os::Ref<ZVZipController> controller() { return ZVZipController::sharedInstance(); }
    os::Ref<ZVLocation> user() { return ZVLocation::sharedInstance(); }

    os::testing::FixtureServer server;
    std::vector<std::string> notices;
    bool offMain = false;
};

TEST_F(ZVZipControllerTest, EnsureWithAKnownZipCallsBackAtOnce) {
    user()->setZipCode(std::string("62701"));
    bool called = false;
    // The lambda captures locals by reference, and called is checked before waitForIdle, so the
    // callback has to run inside the call itself. A known ZIP comes back without a region or an
    // error.
    controller()->ensureZipWithCallback([&](auto zip, auto region, auto error) {
        called = true;
        EXPECT_EQ(zip, std::optional<std::string>("62701"));
        EXPECT_FALSE(region);
        EXPECT_FALSE(error);
    });
    EXPECT_TRUE(called);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Checked after going idle, so a request started late would show up as well.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ZVZipControllerTest, EnsureFromTheDevicePosition) {
    // Starts switched off, so the check near the end proves that asking for a ZIP turned the
    // setting on.
    ZVLocationSettings::sharedInstance()->setUseCurrentLocation(false);
    os::LocationDriver::moveTo(39.80, -89.64);
    int calls = 0;
    std::optional<std::string> gotZip;
    os::Ref<ZVRegion> gotRegion;
    bool onMain = false;
    // Counting the calls matters because the region is announced more than once during this
    // lookup, while the caller must be answered exactly once.
    controller()->ensureZipWithCallback([&](auto zip, auto region, auto error) {
        ++calls;
        gotZip = zip;
        gotRegion = region;
        onMain = os::DispatchQueue::isMainThread();
        EXPECT_FALSE(error);
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(gotZip, std::optional<std::string>("62701"));
    ASSERT_TRUE(gotRegion);
    EXPECT_EQ(gotRegion->city(), std::optional<std::string>("Springfield"));
    EXPECT_EQ(user()->zipCode(), gotZip);
    // Compares references: the stored region is the very object the callback received, not an
    // equal copy.
    EXPECT_EQ(user()->region(), gotRegion);
    EXPECT_TRUE(ZVLocationSettings::sharedInstance()->useCurrentLocation());
    EXPECT_FALSE(offMain);
    // The fix itself was announced too, and followed: zip, region, then region again for the same ZIP.
    EXPECT_EQ(notices.front(), "zip");
    // The number of region notices is left open; only the ZIP notice is held to one.
    EXPECT_EQ(std::count(notices.begin(), notices.end(), "zip"), 1);
}

TEST_F(ZVZipControllerTest, EnsureFailures) {
    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusDenied);
    // Lets the change of permission settle before the controller is asked.
    ASSERT_TRUE(os::testing::waitForIdle());
    std::optional<os::Error> denied;
    // There is no wait between this call and the assertion, so with permission denied the error
    // must arrive before the call returns.
    controller()->ensureZipWithCallback([&](auto, auto, auto error) { denied = error; });
    ASSERT_TRUE(denied);
    EXPECT_EQ(denied->code, 999);

    os::LocationDriver::setAuthorizationStatus(os::kAuthorizationStatusAuthorizedAlways);
    // Off again, so the last check of this test shows that the setting is turned on even when the
    // lookup finds no ZIP.
    ZVLocationSettings::sharedInstance()->setUseCurrentLocation(false);
    os::LocationDriver::moveTo(0.5, 0.5);  // nowhere near a known ZIP code
    std::optional<os::Error> nowhere;
    controller()->ensureZipWithCallback([&](auto zip, auto, auto error) {
        EXPECT_FALSE(zip);
        nowhere = error;
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(nowhere);
    // The domain tells a position without a ZIP apart from typed input that was refused, which
    // reports "zipCodeValidation".
    EXPECT_EQ(nowhere->domain, "Zip code resolution");
    EXPECT_FALSE(user()->zipCode());
    EXPECT_TRUE(ZVLocationSettings::sharedInstance()->useCurrentLocation());
}

TEST_F(ZVZipControllerTest, TypedZipCodes) {
    // Seeds a good ZIP so that the later check can show it survives input that is not accepted.
    user()->setZipCode(std::string("62704"));
    // The first two entries are five characters long, so a length check alone would let them
    // through, and they contain characters with a meaning in a URL. The next two are one digit
    // short and one too long. The last has five full-width digits, which are digits in Unicode but
    // not ASCII.
    struct Case { const char* zip; bool sent; } refused[] = {{"1?x=1", false}, {"../.1", false}, {"6270", false},
                                                            {"627011", false}, {"６２７０１", false}};
    for (const auto& c : refused) {
        std::optional<os::Error> error;
        controller()->validateAndSetZipWithCallback(c.zip, [&](auto e) { error = e; });
        // Malformed input is refused inside the call, with no wait. The request check after the
        // loop then shows that none of these texts reached the server.
        ASSERT_TRUE(error) << c.zip;
        EXPECT_EQ(error->domain, "zipCodeValidation");
        EXPECT_EQ(error->code, 999);
    }
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo("/api/region/zip/*").empty());

    // Starts with code 1, so finding 999 later proves that the callback ran and replaced it.
    std::optional<os::Error> unknown = os::Error("x", 1);
    controller()->validateAndSetZipWithCallback("00000", [&](auto e) { unknown = e; });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->code, 999);
    EXPECT_EQ(user()->zipCode(), std::optional<std::string>("62704"));
    // An unknown ZIP announces nothing. This also covers the seed at the top: setting the ZIP on
    // ZVLocation directly posts neither notice.
    EXPECT_TRUE(notices.empty());

    // A valid ZIP code whose region fails is still accepted; the region is cleared and announced.
    server.backend().script("GET", "/mobilerest/api/region/regionrepository/findcitybyzip", {.status = 500, .times = 1});
    // Starts as an error because success is reported as an empty value; an untouched variable
    // would otherwise look like success.
    std::optional<os::Error> accepted = os::Error("x", 1);
    controller()->validateAndSetZipWithCallback("62701", [&](auto e) { accepted = e; });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(accepted);
    EXPECT_EQ(user()->zipCode(), std::optional<std::string>("62701"));
    EXPECT_FALSE(user()->region());
    EXPECT_EQ(notices, (std::vector<std::string>{"zip", "region"}));

    // The scripted 500 was good for one reply only, so validating the same ZIP again now gets its
    // region.
    controller()->validateAndSetZipWithCallback("62701", [&](auto e) { accepted = e; });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(user()->region());
    EXPECT_EQ(user()->region()->dma(), std::optional<std::string>("648"));
    EXPECT_FALSE(offMain);
}

TEST_F(ZVZipControllerTest, FollowingTheDevicePosition) {
    controller();  // observing from creation
    ZVLocationSettings::sharedInstance()->setUseCurrentLocation(false);
    // Hands the position straight to the service's own location manager. With the setting off it
    // must lead to no lookup and no stored ZIP.
    os::LocationDriver::deliverLocations(ZVLocationService::sharedInstance()->locationManager(),
                                         {os::LocationDriver::makeLocation(39.80, -89.64)});
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo("/api/inventory/findzip").empty());
    EXPECT_FALSE(user()->zipCode());

    ZVLocationSettings::sharedInstance()->setUseCurrentLocation(true);
    // This position is 0.002 degrees from the first on each axis.
    os::LocationDriver::deliverLocations(ZVLocationService::sharedInstance()->locationManager(),
                                         {os::LocationDriver::makeLocation(39.802, -89.642)});
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(user()->zipCode(), std::optional<std::string>("62701"));
    EXPECT_EQ(notices, (std::vector<std::string>{"zip", "region"}));
    controller()->latLonDidUpdate();
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(notices, (std::vector<std::string>{"zip", "region", "region"}));  // same ZIP: only the region

    // No position known: nothing is looked up.
    ZVLocation::sharedInstance()->setLatitude(std::nullopt);
    // Forgets the earlier findzip requests, which would otherwise fail the last check. Clearing
    // the latitude alone is enough for the position to count as unknown.
    server.clearRequests();
    controller()->latLonDidUpdate();
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo("/api/inventory/findzip").empty());
}

}  // namespace
