/*
 * Runs the region repository's look-ups against a local fixture server and checks what their
 * callbacks receive. The fixture points the shared network configuration at the server before a
 * test body runs. A test then starts a look-up, waits until the app is idle, and compares the
 * recorded callback arguments and the requests the server saw. Scripted replies take the place of
 * the server's own data for a path, which is how failures and odd replies are produced. A
 * validated ZIP code also moves the position held by the shared location service, so that state is
 * checked as well.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/location/ZVRegionRepository.h"
#include "backend/testing/FixtureServer.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace {

class ZVRegionRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dictionary has one entry, and the second argument names that same entry. The fixture
        // server must already exist here because its base URL goes into the dictionary.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        // The validation test reads the user location from this shared instance, so it is
        // initialised before a test body runs.
        ZVLocationService::sharedInstance()->lazyInitialize();
    }
    // TearDown runs before the fixture's members are destroyed, so the shared configuration stops
    // naming the server while the server still exists.
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }

    // Holds what a callback delivered. The callbacks are expected off the main thread, so they
    // write under the mutex; the tests read without it, which is sound only once waitForIdle has
    // returned.
    struct Result {
        std::mutex mutex;
        int calls = 0;
        // Sticky: one call on the main thread sets it for good, even if a later call comes from
        // another thread.
        bool onMain = false;
        std::optional<std::string> zip;
        os::Ref<ZVRegion> region;
        std::optional<os::Error> error;
    };
    // The callback keeps a reference to the Result, which therefore has to outlive it. Arguments
    // of a second call would overwrite the first, so the counter is what reveals a callback that
    // fires twice.
    ZVRegionRepository::ZipCallback zipInto(Result& r) {
        return [&r](std::optional<std::string> zip, std::optional<os::Error> error) {
            std::lock_guard lock(r.mutex);
            ++r.calls;
            r.onMain = r.onMain || os::DispatchQueue::isMainThread();
            r.zip = zip;
            r.error = error;
        };
    }
    ZVRegionRepository::RegionCallback regionInto(Result& r) {
        return [&r](os::Ref<ZVRegion> region, std::optional<os::Error> error) {
            std::lock_guard lock(r.mutex);
            ++r.calls;
            r.onMain = r.onMain || os::DispatchQueue::isMainThread();
            r.region = region;
            r.error = error;
        };
    }
    os::Ref<ZVRegionRepository> repository() { return ZVRegionRepository::sharedInstance(); }

    // GoogleTest builds a new fixture object for each test, so scripts and recorded requests do
    // not carry over from one test to the next.
    os::testing::FixtureServer server;
};

TEST_F(ZVRegionRepositoryTest, ValidationMovesTheShopperToTheFirstZipEntry) {
    // The entries differ in both coordinates, so the location check below shows which one was
    // taken: 39.8 and -89.6, not 1 and 2.
    server.backend().script("GET", "/api/region/zip/62701",
                            {.body = std::string(R"({"zipsHolder":[{"latitude":39.8,"longitude":-89.6},
                                                                   {"latitude":1,"longitude":2}]})")});
    Result r;
    repository()->validateZipCodeWithCallback("62701", zipInto(r));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.onMain);
    // The scripted reply contains no ZIP text, so this value has to come from the argument of the
    // call.
    EXPECT_EQ(r.zip, std::optional<std::string>("62701"));
    EXPECT_FALSE(r.error);
    auto location = ZVLocationService::sharedInstance()->userLocation();
    EXPECT_EQ(location->latitude(), 39.8);
    EXPECT_EQ(location->longitude(), -89.6);
    EXPECT_EQ(server.requestsTo("/api/region/zip/62701")[0].param("fmt"), std::optional<std::string>("json"));

    // Without a longitude the entry cannot move the shopper. The ZIP code still counts as valid,
    // and the latitude stays 39.8 instead of becoming 40.0.
    server.backend().script("GET", "/api/region/zip/62704",
                            {.body = std::string(R"({"zipsHolder":[{"latitude":40.0}]})")});
    Result noLongitude;
    repository()->validateZipCodeWithCallback("62704", zipInto(noLongitude));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(noLongitude.zip, std::optional<std::string>("62704"));
    EXPECT_EQ(location->latitude(), 39.8);
}

TEST_F(ZVRegionRepositoryTest, ValidationFailures) {
    Result unknown;
    repository()->validateZipCodeWithCallback("00000", zipInto(unknown));
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->domain, "zipCodeValidation");
    EXPECT_EQ(unknown.error->code, 999);
    // The userInfo key tells a refused ZIP code apart from a failed request.
    EXPECT_TRUE(unknown.error->userInfo.contains("zipsHolder"));
    EXPECT_FALSE(unknown.zip);

    // An error status, a body cut short, and valid JSON whose top level is an array instead of an
    // object. They must end alike: one callback, an error and no ZIP code.
    for (backend::ScriptedReply reply : {backend::ScriptedReply{.status = 503}, backend::ScriptedReply{.truncated = true},
                                         backend::ScriptedReply{.body = std::string("[1,2]")}}) {
        server.backend().clearScripts();
        server.backend().script("GET", "/api/region/zip/*", reply);
        // A new Result per round keeps the count at one and stops an error from the previous round
        // from passing the check.
        Result r;
        repository()->validateZipCodeWithCallback("62701", zipInto(r));
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(r.calls, 1);
        EXPECT_TRUE(r.error);
        EXPECT_FALSE(r.zip);
    }
    // A ZIP code that would change the path stays one path segment.
    Result odd;
    repository()->validateZipCodeWithCallback("../x?y", zipInto(odd));
    ASSERT_TRUE(os::testing::waitForIdle());
    // The slash becomes %2F and the question mark %3F, while the dots stay as they are. The only
    // real query is therefore the fmt parameter.
    EXPECT_EQ(server.requests().back().target, "/api/region/zip/..%2Fx%3Fy?fmt=json");
}

// The region is put together from two requests, one for the city and one for the market area, yet
// the callback fires once with the joined result.
TEST_F(ZVRegionRepositoryTest, RegionOfAZipWithItsMarketArea) {
    Result r;
    repository()->getRegionForZipWithCallback(std::string("62701"), regionInto(r));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(r.calls, 1);
    EXPECT_FALSE(r.onMain);
    ASSERT_TRUE(r.region);
    EXPECT_EQ(r.region->city(), std::optional<std::string>("Springfield"));
    EXPECT_EQ(r.region->stateCode(), std::optional<std::string>("IL"));
    EXPECT_EQ(r.region->regionId(), std::optional<std::string>("4101"));
    EXPECT_EQ(r.region->dma(), std::optional<std::string>("648"));
    EXPECT_EQ(r.region->zipLatitude(), 39.8017);
    EXPECT_FALSE(r.region->uciDma());
    auto dmaRequest = server.requestsTo("/mobilerest/api/region/regionrepository/findregionsByziptype")[0];
    EXPECT_EQ(dmaRequest.param("type"), std::optional<std::string>("dma"));

    server.backend().script("GET", "/mobilerest/api/region/regionrepository/findcitybyzip",
                            {.body = std::string(R"({"regionsHolder":[{"id":"1","name":"First","stateCode":"AA"},
                                                                      {"id":"2","name":"Second"}]})")});
    // The id of the returned entry becomes the region's market area, here 803.
    server.backend().script("GET", "/mobilerest/api/region/regionrepository/findregionsByziptype",
                            {.body = std::string(R"({"regionsHolder":[{"id":"803"}]})")});
    Result two;
    repository()->getRegionForZipWithCallback(std::string("62701"), regionInto(two));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(two.region->city(), std::optional<std::string>("Second"));
    EXPECT_FALSE(two.region->stateCode());  // the last entry decides, its gaps included
    EXPECT_EQ(two.region->dma(), std::optional<std::string>("803"));

    // A failed market-area request keeps the region without its market area.
    server.backend().clearScripts();
    // With the scripts cleared, the city request gets the server's own Springfield entry again and
    // only the market-area request fails.
    server.backend().script("GET", "/mobilerest/api/region/regionrepository/findregionsByziptype", {.status = 500});
    Result noDma;
    repository()->getRegionForZipWithCallback(std::string("62701"), regionInto(noDma));
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(noDma.region);
    EXPECT_EQ(noDma.region->city(), std::optional<std::string>("Springfield"));
    EXPECT_FALSE(noDma.region->dma());
    EXPECT_FALSE(noDma.error);

    // The 500 for the market area is still scripted, so neither request can succeed now. The error
    // must carry the city request's 404, and no region is delivered.
    server.backend().script("GET", "/mobilerest/api/region/regionrepository/findcitybyzip", {.status = 404});
    Result failed;
    repository()->getRegionForZipWithCallback(std::string("62701"), regionInto(failed));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(failed.region);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->domain, "Unexpected HTTP response code");
    EXPECT_EQ(failed.error->code, 404);
}

TEST_F(ZVRegionRepositoryTest, ZipAndRegionOfAPosition) {
    Result zip;
    repository()->getZipForLatLonWithCallback(39.80, -89.64, zipInto(zip));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(zip.zip, std::optional<std::string>("62701"));
    auto request = server.requestsTo("/api/inventory/findzip")[0];
    // The number is sent in its short form: 39.80 arrives as 39.8.
    EXPECT_EQ(request.param("latitude"), std::optional<std::string>("39.8"));

    Result nowhere;
    repository()->getZipForLatLonWithCallback(0.5, 0.5, zipInto(nowhere));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(nowhere.zip);
    ASSERT_TRUE(nowhere.error);
    EXPECT_EQ(nowhere.error->domain, "Zip code resolution");
    // The code is 0 here, so a caller has to test whether an error is present, not whether its
    // code is non-zero.
    EXPECT_EQ(nowhere.error->code, 0);

    // The callback captures these locals by reference, so they must stay alive until it has run.
    // The counter is atomic; the other three are read only after waitForIdle.
    std::atomic<int> calls{0};
    std::optional<std::string> gotZip;
    os::Ref<ZVRegion> gotRegion;
    std::optional<os::Error> gotError;
    // Only the second step fails. The ZIP code found in the first step is still handed over,
    // together with the error and without a region.
    server.backend().script("GET", "/mobilerest/api/region/regionrepository/findcitybyzip", {.status = 500});
    repository()->getZipAndRegionForLatLonWithCallback(39.80, -89.64, [&](auto z, auto region, auto error) {
        ++calls;
        gotZip = z;
        gotRegion = region;
        gotError = error;
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(gotZip, std::optional<std::string>("62701"));
    EXPECT_FALSE(gotRegion);
    EXPECT_TRUE(gotError);
}

}  // namespace
