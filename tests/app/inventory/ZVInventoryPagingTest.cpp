/*
 * Runs the grouped and used listing services and the handlers that page through them against a
 * scripted back end. A test scripts replies per path, asks a handler for a page through the
 * fixture, then compares the listings with the requests the server recorded. The grouped handler
 * starts with one grouped request and then walks the dealers in reply order, dropping listings it
 * already holds. Because the newest script answers first, replies are registered in reverse: the
 * lasting fallback first, the limited one last.
 */
#include <limits>

#include "InventoryTestSupport.h"
#include "app/inventory/DealerInventoryState.h"
#include "app/inventory/GroupedStyleInventoryListingHandler.h"
#include "app/inventory/ZVGroupedInventoryService.h"
#include "app/inventory/ZVUsedInventoryListingHandler.h"
#include "app/inventory/ZVUsedInventoryService.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/runtime/DispatchQueue.h"

namespace {

const char* kGroupedPath = "/api/inventory/v1/Kelmont/Dace/dealers/newda/list/";
std::string dealerPath(const std::string& id) { return "/api/inventory/v1/Kelmont/Dace/dealer/" + id + "/newda/list/"; }
const char* kUsedPath = "/api/inventory/v3/uda/getInventories/";

std::string items(const std::vector<std::string>& vins) {
    std::string out = "[";
    // The length exceeds one only after an item has been written behind the opening bracket, so
    // the comma goes between items and never before the first.
    for (const auto& vin : vins) out += (out.size() > 1 ? "," : "") + std::string(R"({"vin":")") + vin + R"(","type":"NEW"})";
    return out + "]";
}
// Both ends are included: vins("B", 26, 30) gives the five names B26 to B30.
std::vector<std::string> vins(const std::string& prefix, int from, int to) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}
// The count is what the dealer claims to have and is independent of the VINs carried, so a group
// can claim 30 listings and bring only one.
struct Group {
    std::string id;
    int count;
    std::vector<std::string> vins;
};
// The overall total is passed separately from the group counts so that a test can make the two
// disagree.
std::string groupedBody(const std::vector<Group>& groups, int total) {
    std::string out = R"({"totalCount":)" + std::to_string(groups.size()) + R"(,"groupItemsTotalCount":)" +
                      std::to_string(total) + R"(,"vehicleInventoryGroups":[)";
    for (std::size_t i = 0; i < groups.size(); ++i) {
        out += (i ? "," : "") + std::string(R"({"groupField":")") + groups[i].id + R"(","totalCount":)" +
               std::to_string(groups[i].count) + R"(,"vehicleInventoryItems":)" + items(groups[i].vins) + "}";
    }
    return out + "]}";
}
std::string dealerBody(int count, const std::vector<std::string>& vins) {
    return R"({"totalCount":)" + std::to_string(count) + R"(,"vehicleInventoryItems":)" + items(vins) + "}";
}

class ZVInventoryPagingTest : public inventorytest::BackendTest {
protected:
    // Later scripts answer first; `times` limits one to that many requests.
    void script(const std::string& path, const std::string& body, std::optional<int> times = std::nullopt) {
        server.backend().script("GET", path, {.body = body, .times = times});
    }
    // By default one request fails and the next falls through to the script registered before it.
    // Passing nullopt makes the failure last until the scripts are cleared.
    void fail(const std::string& path, std::optional<int> times = 1) {
        server.backend().script("GET", path, {.status = 500, .times = times});
    }
    struct Result {
        int calls = 0;
        bool success = false, offMain = false;
        os::Ref<ZVVehicleInventoryList> list;
    };
    // The callback keeps a reference to the result, so the result must outlive the request. Once a
    // call has arrived off the main thread, offMain stays true whatever follows.
    ZVInventoryListingHandler::PageCallback recorder(Result& r) {
        return [&r](bool ok, os::Ref<ZVVehicleInventoryList> list) {
            ++r.calls;
            r.success = ok;
            r.list = list;
            r.offMain = r.offMain || !os::DispatchQueue::isMainThread();
        };
    }
    Result page(ZVInventoryListingHandler& handler) {
        Result r;
        handler.loadNextPage(recorder(r));
        // The callback writes into the local result, so everything must have finished before the
        // function returns it. Exactly one call is expected, even when several requests stand
        // behind the page.
        EXPECT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(r.calls, 1);
        EXPECT_FALSE(r.offMain);
        return r;
    }
    std::size_t requests(const std::string& path) { return server.requestsTo(path).size(); }
    os::Ref<ZVInventoryQuery> newQuery() { return query("Kelmont", "Dace", "sedan", 2015, 0); }
};

TEST_F(ZVInventoryPagingTest, GroupedServiceFlattensGroups) {
    // Dealer A appears twice with different counts and the same VIN. The first count, 3, wins over
    // 9 and A1 is kept once, so four groups give three dealers and three listings.
    script(kGroupedPath, groupedBody({{"A", 3, {"A1"}}, {"B", 30, {"B1"}}, {"A", 9, {"A1"}}, {"C", 1, {"C1"}}}, 34));
    auto q = newQuery();
    q->isFaceting = true;
    std::optional<ZVGroupedInventoryService::DealerOrder> dealers;
    std::optional<ZVGroupedInventoryService::DealerCounts> counts;
    os::Ref<ZVVehicleInventoryList> list;
    ZVGroupedInventoryService::groupedInventoryServiceShared()->getInventoryForVehicle(
        q, 25, 1, false, [&](bool ok, auto d, auto c, auto l, auto f) {
            // The facets are set although the scripted reply contains none.
            EXPECT_TRUE(ok && f);
            dealers = d;
            counts = c;
            list = l;
        });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(q->isFaceting);  // withFacets off leaves an earlier true
    EXPECT_EQ(dealers, (ZVGroupedInventoryService::DealerOrder{"A", "B", "C"}));  // each dealer once
    EXPECT_EQ(counts, (ZVGroupedInventoryService::DealerCounts{{"A", 3}, {"B", 30}, {"C", 1}}));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->inventoryCount(), 3);
    EXPECT_EQ(list->totalInventoryCount, 34);
    // The flag already set on the query puts facetCounts on the request, even though the call
    // itself passes false.
    EXPECT_EQ(server.requestsTo(kGroupedPath)[0].param("facetCounts"), std::optional<std::string>("true"));
}

TEST_F(ZVInventoryPagingTest, ServicesReportEmptyRepliesAndFailures) {
    auto service = ZVGroupedInventoryService::groupedInventoryServiceShared();
    // The reply claims 12 items but has no groups, and the list total must then be 0 rather than
    // 12.
    script(kGroupedPath, R"({"groupItemsTotalCount":12,"vehicleInventoryGroups":[]})");
    // A dealer reply without any items array still succeeds: the list is empty and the claimed
    // total of 4 is passed on.
    script(dealerPath("A"), R"({"totalCount":4})");
    int calls = 0;
    service->getInventoryForVehicle(newQuery(), 25, 1, true, [&](bool ok, auto d, auto c, auto l, auto) {
        ++calls;
        EXPECT_TRUE(ok);  // no new cars here is a success
        EXPECT_TRUE(d && d->empty() && c && c->empty());
        EXPECT_TRUE(l && l->inventoryCount() == 0 && l->totalInventoryCount == 0);
    });
    service->getDealerInventoryForVehicle(newQuery(), 25, 1, "A", [&](bool ok, std::int64_t total, auto l) {
        ++calls;
        EXPECT_TRUE(ok && l && l->inventoryCount() == 0);
        EXPECT_EQ(total, 4);
    });
    // The two requests above have to be answered before their scripts are cleared, or they would
    // meet the failures set up next.
    ASSERT_TRUE(os::testing::waitForIdle());
    server.backend().clearScripts();
    // The failure has no limit because all five calls below depend on it. Each must report false
    // with empty or zero values.
    fail("/api/inventory/*", std::nullopt);
    service->getInventoryForVehicle(newQuery(), 25, 1, false, [&](bool ok, auto d, auto c, auto l, auto f) {
        ++calls;
        EXPECT_FALSE(ok || d || c || l || f);
    });
    service->getDealerInventoryForVehicle(newQuery(), 25, 1, "A", [&](bool ok, std::int64_t total, auto l) {
        ++calls;
        EXPECT_FALSE(ok || total || l);
    });
    service->getFacetsForVehicle(newQuery(), [&](bool ok, auto f, std::int64_t total) {
        ++calls;
        EXPECT_FALSE(ok || f || total);
    });
    auto used = query("Istrane", "Tavi", "c", 2015, 1);
    ZVUsedInventoryService::usedInventoryServiceShared()->getInventoryForVehicle(used, 25, [&](bool ok, auto l) {
        ++calls;
        EXPECT_FALSE(ok || l);
    });
    ZVUsedInventoryService::sharedInstance()->getFacetsForVehicle(used, [&](bool ok, auto f, std::int64_t total) {
        ++calls;
        EXPECT_FALSE(ok || f || total);
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    // Two successes and five failures make seven; a callback that ran twice or not at all would
    // change the sum.
    EXPECT_EQ(calls, 7);
}

TEST_F(ZVInventoryPagingTest, GroupedHandlerTopsUpShortPagesAndWalksTheDealers) {
    script(kGroupedPath, groupedBody({{"A", 3, {"A1"}}, {"B", 30, {"B1"}}, {"C", 1, {"C1"}}}, 99));
    script(dealerPath("A"), dealerBody(3, {"A1", "A2", "A3"}));
    // Page 2 of dealer B is the lasting reply and page 1, registered after it with a limit of one,
    // is served first.
    script(dealerPath("B"), dealerBody(30, vins("B", 26, 30)));
    script(dealerPath("B"), dealerBody(30, vins("B", 1, 25)), 1);
    script(dealerPath("C"), dealerBody(1, {"C1"}));
    auto q = newQuery();
    auto handler = GroupedStyleInventoryListingHandler::create(q);
    ASSERT_TRUE(handler->hasMoreInventory());

    auto first = page(*handler);  // grouped page (3), then A (3, 2 new), then B page 1
    ASSERT_TRUE(first.success && first.list == handler->inventoryList());
    // The grouped page brings A1, B1 and C1, dealer A adds A2 and A3, and B's first page adds B2
    // to B25: 3 + 2 + 24 = 29. Short results are topped up within the same call, and C is not
    // needed once B has answered.
    EXPECT_EQ(first.list->inventoryCount(), 29);
    // The total is 3 + 30 + 1 from the groups.
    EXPECT_EQ(handler->totalInventoryCount(), 34);  // the dealers' counts, not the reply's 99
    EXPECT_EQ(first.list->totalInventoryCount, 34);
    EXPECT_EQ(requests(kGroupedPath), 1u);
    auto grouped = server.requestsTo(kGroupedPath)[0];
    EXPECT_EQ(grouped.param("pageSize"), std::optional<std::string>("25"));
    EXPECT_EQ(grouped.param("groupItemsSize"), std::optional<std::string>("1"));
    EXPECT_EQ(grouped.param("pageNum"), std::optional<std::string>("1"));
    EXPECT_FALSE(grouped.param("facetCounts"));
    EXPECT_EQ(server.requestsTo(dealerPath("A"))[0].param("pageNum"), std::optional<std::string>("1"));
    EXPECT_EQ(requests(dealerPath("B")), 1u);
    EXPECT_EQ(handler->currentState()->name(), "dealers");

    ASSERT_TRUE(handler->hasMoreInventory());
    auto second = page(*handler);
    // Page 2 of B adds B26 to B30, so 29 becomes 34. These five end the call, and C is left for
    // the next one.
    EXPECT_EQ(second.list->inventoryCount(), 34);
    EXPECT_EQ(server.requestsTo(dealerPath("B"))[1].param("pageNum"), std::optional<std::string>("2"));

    ASSERT_TRUE(handler->hasMoreInventory());
    auto third = page(*handler);  // C's one listing is known already; nothing more is left
    EXPECT_TRUE(third.success);
    EXPECT_EQ(third.list->inventoryCount(), 34);
    EXPECT_EQ(requests(dealerPath("C")), 1u);
    EXPECT_FALSE(handler->hasMoreInventory());
}

TEST_F(ZVInventoryPagingTest, GroupedHandlerRetriesAFailedPageInsteadOfSkippingIt) {
    script(kGroupedPath, groupedBody({{"A", 30, {"A1"}}, {"B", 2, {"B1"}}}, 32));
    script(dealerPath("A"), dealerBody(30, vins("A", 26, 30)));
    script(dealerPath("A"), dealerBody(30, vins("A", 1, 25)), 1);
    script(dealerPath("B"), dealerBody(2, {"B1", "B2"}));
    // Registered last and limited to one, this makes the first grouped request fail while the
    // second gets the body above.
    fail(kGroupedPath);
    auto q = newQuery();
    auto handler = GroupedStyleInventoryListingHandler::create(q);
    ASSERT_TRUE(handler->hasMoreInventory());
    EXPECT_FALSE(page(*handler).success);
    // The handler works on this same query object. The page number must not advance on failure, or
    // the retry would skip the first page.
    EXPECT_EQ(q->pageNum, 1);
    ASSERT_TRUE(handler->hasMoreInventory());  // still the grouped phase
    EXPECT_EQ(handler->currentState()->name(), "grouped");
    auto first = page(*handler);
    ASSERT_TRUE(first.success);
    // A1 and B1 come from the grouped page and A2 to A25 from A's first page, which makes 26.
    EXPECT_EQ(first.list->inventoryCount(), 26);

    // A's one-time first page is used up by now, so this failure hits the request for page 2, and
    // the lasting reply with A26 to A30 answers the retry.
    fail(dealerPath("A"));
    ASSERT_TRUE(handler->hasMoreInventory());
    EXPECT_FALSE(page(*handler).success);
    auto again = page(*handler);  // page 2 of A again
    ASSERT_TRUE(again.success);
    EXPECT_EQ(again.list->inventoryCount(), 31);
    auto aPages = server.requestsTo(dealerPath("A"));
    // The three requests are page 1, the failed page 2 and the repeated page 2.
    ASSERT_EQ(aPages.size(), 3u);
    EXPECT_EQ(aPages[1].param("pageNum"), std::optional<std::string>("2"));
    EXPECT_EQ(aPages[2].param("pageNum"), std::optional<std::string>("2"));
    ASSERT_TRUE(handler->hasMoreInventory());
    // Dealer B then adds only B2, as B1 came with the grouped page: 31 + 1 = 32.
    EXPECT_EQ(page(*handler).list->inventoryCount(), 32);
    EXPECT_FALSE(handler->hasMoreInventory());
}

TEST_F(ZVInventoryPagingTest, FailedTopUpCallsBackOnceAndAsksForThatPageAgain) {
    script(kGroupedPath, groupedBody({{"A", 3, {"A1"}}, {"B", 1, {"B1"}}}, 4));
    script(dealerPath("A"), dealerBody(3, {"A1", "A2", "A3"}));
    fail(dealerPath("A"));
    auto q = newQuery();
    auto handler = GroupedStyleInventoryListingHandler::create(q);
    ASSERT_TRUE(handler->hasMoreInventory());
    auto failed = page(*handler);  // the grouped page (2 listings) is topped up with A, which fails
    // The callback gets no list on failure, even though the handler itself still holds listings.
    EXPECT_FALSE(failed.success || failed.list);
    EXPECT_EQ(handler->inventoryList()->inventoryCount(), 2);  // what arrived stays
    ASSERT_TRUE(handler->hasMoreInventory());
    auto again = page(*handler);
    ASSERT_TRUE(again.success);
    auto aPages = server.requestsTo(dealerPath("A"));
    ASSERT_EQ(aPages.size(), 2u);
    EXPECT_EQ(aPages[1].param("pageNum"), std::optional<std::string>("1"));
    EXPECT_EQ(again.list->inventoryCount(), 4);
    // The retry resumes at dealer A; the grouped page had succeeded and is not requested again.
    EXPECT_EQ(requests(kGroupedPath), 1u);
    EXPECT_FALSE(handler->hasMoreInventory());
}

TEST_F(ZVInventoryPagingTest, EmptyDealerPageMovesToTheNextDealer) {
    // A claims 50 listings but its page comes back empty, and B claims none. Both must be passed
    // over within one call to reach C, giving A1, C1 and C2.
    script(kGroupedPath, groupedBody({{"A", 50, {"A1"}}, {"B", 0, {}}, {"C", 2, {"C1"}}}, 52));
    script(dealerPath("A"), dealerBody(50, {}));
    script(dealerPath("C"), dealerBody(2, {"C1", "C2"}));
    auto handler = GroupedStyleInventoryListingHandler::create(newQuery());
    ASSERT_TRUE(handler->hasMoreInventory());
    auto result = page(*handler);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(result.list->inventoryCount(), 3);
    EXPECT_EQ(requests(dealerPath("A")), 1u);
    EXPECT_EQ(requests(dealerPath("B")), 0u);  // nothing to ask for
    EXPECT_EQ(requests(dealerPath("C")), 1u);
    // Three listings are far from the claimed 52, so the end has to come from having walked the
    // dealers, not from reaching the total.
    EXPECT_FALSE(handler->hasMoreInventory());
}

TEST_F(ZVInventoryPagingTest, DealerCountsNearTheLimitAddUpToTheLargestTotal) {
    // This is 807 below the largest 64-bit signed value, so one count fits but the sum of two
    // would overflow. The total must stop at the maximum instead of wrapping to a negative number.
    const std::string huge = "9223372036854775000";
    script(kGroupedPath, R"({"totalCount":2,"groupItemsTotalCount":1e300,"vehicleInventoryGroups":[)"
                         R"({"groupField":"A","totalCount":)" + huge + R"(,"vehicleInventoryItems":)" + items({"A1"}) + "},"
                         R"({"groupField":"B","totalCount":)" + huge + R"(,"vehicleInventoryItems":)" + items({"B1"}) + "}]}");
    // Empty dealer pages end the walk after the grouped listings, so a huge claimed count does not
    // lead to endless paging.
    script(dealerPath("A"), dealerBody(0, {}));
    script(dealerPath("B"), dealerBody(0, {}));
    auto handler = GroupedStyleInventoryListingHandler::create(newQuery());
    auto result = page(*handler);
    ASSERT_TRUE(result.success);
    EXPECT_EQ(handler->totalInventoryCount(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(result.list->inventoryCount(), 2);
}

TEST_F(ZVInventoryPagingTest, ReplyHeldWhileTheHandlerGoesAway) {
    script(kGroupedPath, groupedBody({{"A", 1, {"A1"}}}, 1));
    server.backend().hold(kGroupedPath);
    Result grouped;
    auto handler = GroupedStyleInventoryListingHandler::create(newQuery());
    handler->loadNextPage(recorder(grouped));
    // The request has to be at the server before the handler is dropped; otherwise the test would
    // not cover a reply that arrives after the handler is gone.
    ASSERT_TRUE(server.backend().waitForHeld(kGroupedPath, 1));
    handler.reset();

    // The same sequence for the used handler, whose request is held on its own path.
    server.backend().hold(kUsedPath);
    Result used;
    auto usedHandler = os::make<ZVUsedInventoryListingHandler>(query("Istrane", "Tavi", "c", 2015, 1));
    usedHandler->loadNextPage(recorder(used));
    ASSERT_TRUE(server.backend().waitForHeld(kUsedPath, 1));
    usedHandler.reset();

    server.backend().release(kGroupedPath);
    server.backend().release(kUsedPath);
    ASSERT_TRUE(os::testing::waitForIdle());
    // The grouped reply itself is good, yet the callback still runs exactly once and reports
    // failure, because the handler no longer exists to take the listings. A caller waiting for an
    // answer is therefore not left hanging.
    EXPECT_EQ(grouped.calls, 1);
    EXPECT_FALSE(grouped.success);
    EXPECT_EQ(used.calls, 1);
    EXPECT_FALSE(used.success);
}

TEST_F(ZVInventoryPagingTest, UsedHandlerPagesUntilTheTotal) {
    auto body = [](int from, int to) {
        std::string out = R"({"totalCount":40,"inventory":[)";
        for (int i = from; i <= to; ++i) out += (i > from ? "," : "") + std::string(R"({"vin":"U)") + std::to_string(i) + R"("})";
        return out + "]}";
    };
    // Read from the bottom up, these scripts serve page 1 once, then one failure, then page 2 for
    // every later request.
    script(kUsedPath, body(26, 40));
    fail(kUsedPath);
    script(kUsedPath, body(1, 25), 1);
    auto q = query("Istrane", "Tavi", "c", 2015, 1);
    auto handler = os::make<ZVUsedInventoryListingHandler>(q);
    EXPECT_TRUE(handler->hasMoreInventory());
    // Before the first reply no total is known, so the handler says there is more without asking
    // the server.
    EXPECT_EQ(requests(kUsedPath), 0u);
    auto first = page(*handler);
    ASSERT_TRUE(first.success);
    EXPECT_EQ(first.list->inventoryCount(), 25);
    EXPECT_EQ(handler->totalInventoryCount(), 40);
    // The query's page number moves on only after a success. It stays at 2 through the failure
    // below, so the next call asks for page 2 again.
    EXPECT_EQ(q->pageNum, 2);
    EXPECT_TRUE(handler->hasMoreInventory());
    EXPECT_FALSE(page(*handler).success);
    EXPECT_EQ(q->pageNum, 2);
    auto second = page(*handler);
    ASSERT_TRUE(second.success);
    // 25 listings plus U26 to U40 reach the claimed total of 40, which ends the paging.
    EXPECT_EQ(second.list->inventoryCount(), 40);
    EXPECT_FALSE(handler->hasMoreInventory());
    auto pages = server.requestsTo(kUsedPath);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[2].param("pageNumber"), std::optional<std::string>("2"));
}

}  // namespace
