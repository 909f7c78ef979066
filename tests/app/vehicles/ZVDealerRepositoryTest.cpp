/*
 * Runs the dealer repository against a local fixture server and checks both the requests it sends
 * and what it hands back. A test starts a load, waits until all queues are idle, then looks at the
 * recorded callbacks, the dealer list and the server's request log. The list passed in carries
 * state between loads: its current page decides whether a page may be asked for, and its sort
 * order shapes the query. Configuration, location and repository are shared instances, so the
 * fixture sets the server address and ZIP code before each test. Scripted statuses stand for
 * failing replies.
 */
#include <gtest/gtest.h>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/dealers/ZVDealerRepository.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "backend/testing/FixtureServer.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace {

const char* kListPath = "/api/inventory/dealer/getlistdealer";

class ZVDealerRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The dictionary maps the environment name to the fixture's base URL, and the second
        // argument selects that same name. This has to be in place before a load starts, or the
        // requests would not reach the fixture.
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        ZVLocationService::sharedInstance()->lazyInitialize();
        // The location belongs to a shared service and some tests change its ZIP code, so each
        // test starts again from a known one.
        location()->setZipCode(std::string("62701"));
    }
    // Runs before the server member is destroyed, so the shared configuration does not go on
    // naming an address that nobody serves.
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }
    os::Ref<ZVLocation> location() { return ZVLocationService::sharedInstance()->userLocation(); }
    os::Ref<ZVDealerRepository> repository() { return ZVDealerRepository::sharedInstance(); }

    // Keeps one entry per callback in order of arrival, so a callback that is missing or comes
    // twice shows up in the size.
    struct Calls {
        std::vector<std::pair<bool, os::Ref<ZVDealerList>>> results;
        bool offMain = false;
    };
    ZVDealerRepository::ListCallback into(Calls& c) {
        // The callback holds a reference to the record, which is a local of the test. The test
        // therefore has to wait for idle before it returns.
        return [&c](bool ok, os::Ref<ZVDealerList> list) {
            // Once set, the flag stays set, so a single callback off the main thread is still
            // visible after later ones on it.
            c.offMain = c.offMain || !os::DispatchQueue::isMainThread();
            c.results.emplace_back(ok, list);
        };
    }

    os::testing::FixtureServer server;
};

TEST_F(ZVDealerRepositoryTest, MakeSearchPagesWithTheSettingsAndTwoSortPairs) {
    auto list = ZVDealerList::dealerList();
    Calls calls;
    repository()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
        std::string("Aurelia"), 4, list, 1, 2, into(calls), nullptr);
    // Loads answer asynchronously, so results and requests are read after the queues have run dry.
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_EQ(calls.results.size(), 1u);
    EXPECT_TRUE(calls.results[0].first);
    // The callback gets the very list that was passed in: the reply is filled into it and no new
    // list is made.
    EXPECT_EQ(calls.results[0].second, list);
    EXPECT_FALSE(calls.offMain);
    auto request = server.requestsTo(kListPath).at(0);
    // The query repeats the sort key, so all its values are read. Their order matters: dealer tier
    // ranks first and distance decides among equals.
    EXPECT_EQ(request.paramValues("sort"), (std::vector<std::string>{"dealer_tier:desc", "distance:asc"}));
    EXPECT_EQ(request.param("type"), std::optional<std::string>("USED:CPO"));
    EXPECT_EQ(request.param("zipcode"), std::optional<std::string>("62701"));
    // The call passes neither a radius nor zvdirectOnly; the repository adds both to a search by
    // make.
    EXPECT_EQ(request.param("radius"), std::optional<std::string>("50"));
    EXPECT_EQ(request.param("pagenumber"), std::optional<std::string>("1"));
    EXPECT_EQ(request.param("pagesize"), std::optional<std::string>("2"));
    EXPECT_EQ(request.param("zvdirectOnly"), std::optional<std::string>("true"));
    EXPECT_EQ(list->currentPage(), 1);
    EXPECT_GT(list->totalCount(), 0);
    EXPECT_FALSE(list->dealers().empty());
    // Distances are measured from the ZIP centroid once a region is known; here from nothing.
    EXPECT_FALSE(list->dealers()[0]->distance());

    // The same page again is refused without a request.
    repository()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
        std::string("Aurelia"), 4, list, 1, 2, into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_EQ(calls.results.size(), 2u);
    EXPECT_FALSE(calls.results[1].first);
    EXPECT_FALSE(calls.results[1].second);
    // Still the one request from the first load, so the refusal was decided from the list's own
    // page and not by the server.
    EXPECT_EQ(server.requestsTo(kListPath).size(), 1u);

    // Page after page until nothing more comes.
    for (int page = 2; list->moreComing() && page < 30; ++page) {
        repository()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
            std::string("Aurelia"), 4, list, page, 2, into(calls), nullptr);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_TRUE(calls.results.back().first);
    }
    EXPECT_FALSE(list->moreComing());
    list->setSortOrder(1);
    // Clearing the list makes page 1 loadable again. Without it the request below would be
    // refused, as the repeated page was above.
    list->clearAllDealers();
    repository()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
        std::string("Aurelia"), 0, list, 1, 25, into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Sort order 1 replaces both default pairs with a single one by name. The log still holds the
    // earlier requests, so the last one is the one to look at.
    EXPECT_EQ(server.requestsTo(kListPath).back().paramValues("sort"), (std::vector<std::string>{"dealername:asc"}));
}

TEST_F(ZVDealerRepositoryTest, AMissingZipOrAFailureLeavesThePageToAskAgain) {
    // An empty ZIP code counts as missing: the load fails before a request is sent, and the list
    // stays at page 0.
    location()->setZipCode(std::string(""));
    auto list = ZVDealerList::dealerList();
    Calls calls;
    repository()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
        std::string("Aurelia"), 0, list, 1, 25, into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_EQ(calls.results.size(), 1u);
    EXPECT_FALSE(calls.results[0].first);
    EXPECT_TRUE(server.requestsTo(kListPath).empty());
    EXPECT_EQ(list->currentPage(), 0);

    location()->setZipCode(std::string("62701"));
    // The script applies to one request, so the load after it gets the normal reply.
    server.backend().script("GET", kListPath, {.status = 500, .times = 1});
    repository()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
        std::string("Aurelia"), 0, list, 1, 25, into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(calls.results.back().first);
    // The page moves on with a successful reply. Had it become 1 here, the same call below would
    // be refused as already loaded.
    EXPECT_EQ(list->currentPage(), 0);
    repository()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
        std::string("Aurelia"), 0, list, 1, 25, into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(calls.results.back().first);

    auto params = ZVDealerList::dealerList();
    // The same rule is checked for the search by parameters, which takes its radius as an
    // argument.
    server.backend().script("GET", kListPath, {.status = 502, .times = 1});
    repository()->loadDealersForParamsWithInventoryTypeDealerListSearchRadiusPageNumberPageSizeCallbackAndCancellationKey(
        os::Dictionary{{"matchGeoDealers", "true"}, {"expandRooftop", "true"}}, 0, params, 5, 1, 40, into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(calls.results.back().first);
    EXPECT_EQ(params->currentPage(), 0);
    params->setSortOrder(0);
    repository()->loadDealersForParamsWithInventoryTypeDealerListSearchRadiusPageNumberPageSizeCallbackAndCancellationKey(
        os::Dictionary{{"matchGeoDealers", "true"}, {"expandRooftop", "true"}, {"radius", 900}}, 0, params, 5, 1, 40,
        into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(calls.results.back().first);
    EXPECT_EQ(params->currentPage(), 1);
    auto request = server.requestsTo(kListPath).back();
    // The radius argument wins over the one in the dictionary: 5 is sent, not 900. The other
    // entries, such as expandRooftop, pass through unchanged.
    EXPECT_EQ(request.param("radius"), std::optional<std::string>("5"));
    EXPECT_EQ(request.param("expandRooftop"), std::optional<std::string>("true"));
    for (const auto& d : params->dealers()) EXPECT_FALSE(d->usedDealerId());
}

TEST_F(ZVDealerRepositoryTest, NothingToAskForStillCallsBackWithAFailure) {
    // A vehicle without a make (or with an empty one), and a missing list or query: each is
    // answered once, on the main queue, with no list and no request.
    auto list = ZVDealerList::dealerList();
    Calls calls;
    // An absent make and an empty one are treated alike, which gives two of the five calls counted
    // below.
    for (const auto& make : {std::optional<std::string>(), std::optional<std::string>("")})
        repository()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
            make, 0, list, 1, 25, into(calls), nullptr);
    repository()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
        std::string("Aurelia"), 0, nullptr, 1, 25, into(calls), nullptr);
    repository()->loadDealersForParamsWithInventoryTypeDealerListSearchRadiusPageNumberPageSizeCallbackAndCancellationKey(
        std::nullopt, 0, list, 5, 1, 40, into(calls), nullptr);
    repository()->loadDealersForParamsWithInventoryTypeDealerListSearchRadiusPageNumberPageSizeCallbackAndCancellationKey(
        os::Dictionary{{"matchGeoDealers", "true"}}, 0, nullptr, 5, 1, 40, into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Two makes, a null list, absent parameters and a null list with parameters add up to five
    // calls, each with its own callback.
    ASSERT_EQ(calls.results.size(), 5u);
    for (const auto& [ok, dealers] : calls.results) {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(dealers);
    }
    EXPECT_FALSE(calls.offMain);
    EXPECT_TRUE(server.requestsTo(kListPath).empty());
    // The refused calls that did pass a list leave it untouched, so it can still be used for a
    // first page.
    EXPECT_EQ(list->currentPage(), 0);
}

TEST_F(ZVDealerRepositoryTest, NearestDealersOfAVehicle) {
    auto vehicle = ZVVehicle::vehicle();
    vehicle->setMake(std::string("Aurelia"));
    vehicle->setModel(std::string("Varo"));
    vehicle->setYear(std::string("2016"));
    vehicle->setSubmodelName(std::string("Sedan"));
    // Taken before any load, to show later that the repository fills the vehicle's own list and
    // does not put another in its place.
    auto dealers = vehicle->dealers();
    Calls calls;
    server.backend().script("GET", kListPath, {.status = 503, .times = 1});
    repository()->loadNearestDealersForVehicleCallbackAndCancellationKey(vehicle, into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_EQ(calls.results.size(), 1u);
    EXPECT_FALSE(calls.results[0].first);
    // The failed load leaves the list empty and does not block the next one, which repeats the
    // same call and succeeds.
    EXPECT_TRUE(dealers->dealers().empty());

    repository()->loadNearestDealersForVehicleCallbackAndCancellationKey(vehicle, into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(calls.results.back().first);
    EXPECT_EQ(calls.results.back().second, dealers);
    auto request = server.requestsTo(kListPath).back();
    // This search has its own settings: a radius of 200 instead of 50, distance as the sole sort
    // pair and three dealers per page.
    EXPECT_EQ(request.param("radius"), std::optional<std::string>("200"));
    EXPECT_EQ(request.paramValues("sort"), (std::vector<std::string>{"distance:asc"}));
    EXPECT_EQ(request.param("pagesize"), std::optional<std::string>("3"));
    EXPECT_EQ(request.param("submodel"), std::optional<std::string>("Sedan"));
    // The search names no inventory type and is not limited by zvdirectOnly, so neither key
    // appears in the query at all.
    EXPECT_FALSE(request.param("type"));
    EXPECT_FALSE(request.param("zvdirectOnly"));
}

TEST_F(ZVDealerRepositoryTest, NearestDealersAfterSeveralZipCodesAreTheLatestRepliesOnly) {
    auto vehicle = ZVVehicle::vehicle();
    vehicle->setMake(std::string("Aurelia"));
    vehicle->setModel(std::string("Varo"));
    vehicle->setYear(std::string("2016"));
    Calls calls;
    std::vector<std::string> firstNames;
    // The first two ZIP codes come round again at the end, so returning to an earlier place is
    // covered as well as moving to a new one.
    for (const char* zip : {"62701", "30303", "78701", "98101", "62701", "30303"}) {
        SCOPED_TRACE(zip);
        location()->setZipCode(std::string(zip));
        repository()->loadNearestDealersForVehicleCallbackAndCancellationKey(vehicle, into(calls), nullptr);
        ASSERT_TRUE(os::testing::waitForIdle());
        ASSERT_TRUE(calls.results.back().first);
        const auto& dealers = vehicle->dealers()->dealers();
        EXPECT_FALSE(dealers.empty());
        // The same vehicle is loaded six times. If replies were appended, the list would outgrow
        // the page size of 3 after a few rounds.
        EXPECT_LE(dealers.size(), 3u);
        std::vector<std::string> names;
        for (const auto& d : dealers) names.push_back(d->name().value_or(""));
        // The names from the first ZIP code serve as the reference, and each other ZIP code must
        // give different ones. The second visit to 62701 is left out of that comparison, since it
        // asks for the same place again.
        if (firstNames.empty()) firstNames = names;
        else if (std::string(zip) != "62701") { EXPECT_NE(names, firstNames); }
    }
    // A failed request keeps the latest reply's dealers.
    auto before = vehicle->dealers()->dealers();
    server.backend().script("GET", kListPath, {.status = 503, .times = 1});
    repository()->loadNearestDealersForVehicleCallbackAndCancellationKey(vehicle, into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(calls.results.back().first);
    // A new reply replaces the dealers, so they must not be cleared when the request starts: after
    // a failure there would be nothing left to show.
    EXPECT_EQ(vehicle->dealers()->dealers(), before);
}

TEST_F(ZVDealerRepositoryTest, OpeningHoursAndRatings) {
    auto list = ZVDealerList::dealerList();
    Calls calls;
    repository()->loadDealersForMakeWithInventoryTypeDealerListPageNumberPageSizeCallbackAndCancellationKey(
        std::string("Aurelia"), 0, list, 1, 25, into(calls), nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    // Stops the test here if the list is empty, because the next line takes its first element.
    ASSERT_FALSE(list->dealers().empty());
    auto dealer = list->dealers()[0];
    std::vector<bool> done;
    bool offMain = false;
    // Both kinds of load report through this one callback, so the entries tell how many answered
    // and whether they succeeded, but not which was which.
    auto record = [&](bool ok) {
        offMain = offMain || !os::DispatchQueue::isMainThread();
        done.push_back(ok);
    };
    // The two loads run without waiting for each other and write into the same dealer object,
    // which is read after both are done.
    repository()->loadDealerDetailsForDealerAndCallback(dealer, record);
    repository()->loadDealerRatingsForForDealerCallbackAndCancellationKey(dealer, record, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(done, (std::vector<bool>{true, true}));
    EXPECT_FALSE(offMain);
    ASSERT_TRUE(dealer->hoursOfOperation());
    // Opening hours are looked up by the English name of the day.
    EXPECT_TRUE(dealer->hoursOfOperation()->contains("Monday"));
    EXPECT_TRUE(dealer->salesRating());
    EXPECT_TRUE(dealer->salesReviewsCount());

    // Keeps the rating from the successful load, to compare it once the next load has failed.
    auto before = dealer->salesRating();
    // The wildcard takes the place of the dealer's own part of the path, so the test need not know
    // which dealer came first in the list.
    server.backend().script("GET", "/api/dealerreviews/v2/dealers/*", {.status = 500});
    repository()->loadDealerRatingsForForDealerCallbackAndCancellationKey(dealer, record, nullptr);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(done.size(), 3u);
    EXPECT_FALSE(done.back());
    // A failed load still calls back once, with false, and leaves the earlier rating in place
    // instead of clearing it.
    EXPECT_EQ(dealer->salesRating(), before);
}

}  // namespace
