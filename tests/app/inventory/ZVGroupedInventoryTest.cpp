/*
 * Checks how grouped inventory is asked for and read. The assembler tests feed JSON text straight
 * to the readers and look at counts, listings and facets, wrong types included. The repository
 * tests send a query to the fixture server, wait for idle, then compare the recorded paths and
 * pairs or the values the callback delivered. Callbacks write to locals by reference, some of them
 * off the main thread, so a test that expects a reply waits for idle before it reads them or
 * returns. The last test builds the repository through the installer and a component factory.
 */
#include <atomic>
#include <limits>

#include "InventoryTestSupport.h"
#include "app/inventory/ZVGroupedDealerInventoryRepository.h"
#include "app/inventory/ZVGroupedInventoryRepository.h"
#include "app/inventory/ZVGroupedStyleInventoryAssembler.h"
#include "app/inventory/ZVSecondGoInventoryAssembler.h"
#include "app/inventory/ZVInventoryAssembly.h"
#include "app/core/ZCObjectManagerBuilder.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventoryAssembler.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "kits/injection/ComponentFactory.h"
#include "os/runtime/DispatchQueue.h"

using inventorytest::json;

void zvInstallInventory(ZVInstaller&);

namespace {

const ZVGroupedStyleInventoryAssembler assembler;

// A count given as text is not converted: "12" reads as absent, not as 12. An object where the
// group array belongs leaves the list unset, while an empty array gives a list of size 0.
TEST(ZVGroupedStyleInventoryAssemblerTest, CountsAndListsOnlyOfTheirJSONTypes) {
    struct Case {
        const char* reply;
        std::optional<double> dealers, listings;
        std::optional<std::size_t> groups;
    } cases[] = {
        {R"({"totalCount":12,"groupItemsTotalCount":87,"vehicleInventoryGroups":[]})", 12, 87, 0},
        {R"({"totalCount":"12","groupItemsTotalCount":null})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"vehicleInventoryGroups":{"a":1}})", std::nullopt, std::nullopt, std::nullopt},
        {R"({"vehicleInventoryGroups":[1,{}]})", std::nullopt, std::nullopt, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        auto list = assembler.assembleGroupedDealerList(json(c.reply));
        EXPECT_EQ(list->totalDealerCount, c.dealers);
        EXPECT_EQ(list->totalGroupedInventoryCount, c.listings);
        ASSERT_EQ(list->groupedDealerList.has_value(), c.groups.has_value());
        if (c.groups) { EXPECT_EQ(list->groupedDealerList->size(), *c.groups); }
    }
    // A group that is not an object, or has no items, is still an entry with an empty list.
    auto list = assembler.assembleGroupedDealerList(json(R"({"vehicleInventoryGroups":[1,{"groupField":7}]})"));
    for (const auto& group : *list->groupedDealerList) {
        ASSERT_TRUE(group->inventoryList);
        EXPECT_TRUE(group->inventoryList->empty());
        EXPECT_FALSE(group->dealerId);
        EXPECT_FALSE(group->totalInventoryCount);
    }
    // In one dealer's reply the missing array leaves the list unset.
    EXPECT_FALSE(assembler.assembleInventoryList(json(R"({"totalCount":3})"))->inventoryList);
    EXPECT_EQ(assembler.assembleInventoryList(json(R"({"totalCount":3})"))->totalInventoryCount, 3);
}

// Counts beyond any integer, or not whole, never reach a count line as a wrapped number.
TEST(ZVGroupedStyleInventoryAssemblerTest, HugeCountsReadAsAbsentThroughEveryReader) {
    // The two long numbers sit on either side of the limit: 9223372036854775807 is the largest
    // 64-bit signed value and is kept, one more reads as absent. A fraction is cut off, so 12.7
    // gives 12.
    struct Case {
        const char* number;
        std::optional<std::int64_t> count;
    } cases[] = {
        {"1e300", std::nullopt},
        {"-1e300", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
        {"12.7", 12},
    };
    const auto& listings = *ZVVehicleInventoryAssembler::sharedInstance();
    const ZVSecondGoInventoryAssembler secondGo;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const std::string n = c.number;
        // The number's text is pasted in unquoted, so the same value reaches the list's two counts
        // and the group's own count as a JSON number.
        auto grouped = assembler.assembleGroupedDealerList(
            json(R"({"totalCount":)" + n + R"(,"groupItemsTotalCount":)" + n +
                 R"(,"vehicleInventoryGroups":[{"groupField":"A","totalCount":)" + n + "}]}"));
        EXPECT_EQ(grouped->totalDealerCount, c.count);
        EXPECT_EQ(grouped->totalGroupedInventoryCount, c.count);
        EXPECT_EQ(grouped->groupedDealerList->at(0)->totalInventoryCount, c.count);
        EXPECT_EQ(assembler.assembleInventoryList(json(R"({"totalCount":)" + n + "}"))->totalInventoryCount, c.count);
        EXPECT_EQ(listings.inventoryListWithDictionary(json(R"({"totalCount":)" + n + "}"))->totalInventoryCount, c.count);
        auto onLot = listings.inventoryListCountsOnlyWithDictionary(json(R"({"totalOnLotCount":)" + n + R"(,"daCount":)" + n + "}"));
        EXPECT_EQ(onLot->totalInventoryCount, c.count);
        EXPECT_EQ(onLot->totalDACount, c.count);
        EXPECT_EQ(secondGo.assembleSecondGoInventoryList(json(R"({"totalCount":)" + n + "}"))->totalInventoryCount, c.count);
    }
}

// Four entries walk from full to useless: texts throughout, a numeric year with an unreadable
// distance, a bare VIN, and the number 5, which is no object.
TEST(ZVGroupedStyleInventoryAssemblerTest, ListingFieldsPricesPhotoAndOwnDealers) {
    auto list = assembler.assembleInventoryList(json(R"J({"vehicleInventoryItems":[
        {"vin":"V1","year":"2015","price":"23995","photoUrl":"http://h/p/a_300.jpg?b_300.jpg","type":"used",
         "extColor":"Black|0,0,0","style":"EX 4dr (2.4L)","dealerDistance":"12.4 mi","franchiseId":"77",
         "dealerName":"North","mileage":"12000","guaranteedPrice":"21000"},
        {"vin":"V2","year":2015,"photoUrl":"http://h/p/a_175.jpg","dealerDistance":"far","franchiseId":"77"},
        {"vin":"V3"}, 5]})J"));
    ASSERT_EQ(list->inventoryList->size(), 4u);
    const auto& items = *list->inventoryList;
    // Year and price are read as text: "2015" is kept, while the second listing's numeric 2015
    // leaves the year unset. One price fills both msrpPrice() and inventoryPrice().
    EXPECT_EQ(items[0]->year, std::optional<std::string>("2015"));
    EXPECT_EQ(items[0]->msrpPrice(), std::optional<std::string>("23995"));
    EXPECT_EQ(items[0]->inventoryPrice(), std::optional<std::string>("23995"));
    EXPECT_EQ(items[0]->msrp(), 23995);
    // Both _300.jpg endings become _1280.jpg, the one after the question mark included; the second
    // listing's _175.jpg stays as it was.
    EXPECT_EQ(items[0]->enlargedUrl, std::optional<std::string>("http://h/p/a_1280.jpg?b_1280.jpg"));
    EXPECT_EQ(items[0]->type(), 1);
    // Display text is cut from the raw values: the colour name ends at the bar, and the style name
    // loses its bracketed part.
    EXPECT_EQ(items[0]->exteriorColorName(), std::optional<std::string>("Black"));
    EXPECT_EQ(items[0]->shortStyleName(), std::optional<std::string>("EX 4dr"));
    EXPECT_EQ(items[0]->mileageNumber(), std::optional<std::string>("12,000"));
    EXPECT_EQ(items[0]->guaranteed(), 21000);
    // "12.4 mi" gives 12.4, the unreadable "far" gives 0, and a missing distance stays unset, so 0
    // and unset are different results.
    EXPECT_DOUBLE_EQ(*items[0]->dealer()->distance(), 12.4);
    EXPECT_EQ(items[0]->dealer()->dealerId(), ZVDealerId("77"));
    EXPECT_EQ(items[0]->dealer()->name(), std::optional<std::string>("North"));
    EXPECT_FALSE(items[1]->year);
    EXPECT_EQ(items[1]->enlargedUrl, std::optional<std::string>("http://h/p/a_175.jpg"));
    EXPECT_EQ(items[1]->dealer()->distance(), 0);
    EXPECT_NE(items[0]->dealer(), items[1]->dealer());  // same franchise, two records
    EXPECT_FALSE(items[2]->msrpPrice());
    EXPECT_FALSE(items[2]->inventoryPrice());
    EXPECT_FALSE(items[2]->enlargedUrl);
    EXPECT_FALSE(items[2]->dealer()->distance());
    // The bare 5 still yields a listing, with no VIN but with a dealer object.
    EXPECT_FALSE(items[3]->vin);
    ASSERT_TRUE(items[3]->dealer());
}

TEST(ZVGroupedStyleInventoryAssemblerTest, FacetListsKeepTheFirstOfEachName) {
    // Of the six trim entries two are left. The second LX is a repeat, so the count stays 3 and
    // not 9; the numeric name, the count given as text and the bare 7 are passed over.
    auto facets = assembler.assembleFacets(json(R"({"vehicleInventoryFacetCounts":{
        "trim":[{"name":"LX","count":3},{"name":"EX","count":5},{"name":"LX","count":9},{"name":4,"count":1},
                {"name":"SE","count":"2"},7],
        "bodyType":[], "colour":[{"name":"Red","count":1}], "feature":{"name":"x"}}})"));
    // Checked before the lookups below, because [] on a standard map adds a missing name and would
    // change the size.
    ASSERT_EQ(facets.size(), 2u);
    ASSERT_EQ(facets["trim"].size(), 2u);
    EXPECT_EQ(facets["trim"][0]->name(), "LX");
    EXPECT_EQ(facets["trim"][0]->count(), 3);
    EXPECT_EQ(facets["trim"][1]->name(), "EX");
    EXPECT_TRUE(facets["bodyType"].empty());
    EXPECT_TRUE(assembler.assembleFacets(json(R"({"vehicleInventoryFacetCounts":[1]})")).empty());
}

class ZVGroupedInventoryRepositoryTest : public inventorytest::BackendTest {
protected:
    std::vector<backend::RecordedRequest> logged(const char* pattern) { return server.requestsTo(pattern); }
};

// Shows where each filter goes. showDealAnchorOnly picks the da path segment and is not sent as a
// pair; trims are joined with a comma, features repeat their name, extColorRGB travels as extColor
// with just Red|1,2,3 of its two values, and bodyType and the empty driveTrain are left out.
TEST_F(ZVGroupedInventoryRepositoryTest, GroupedRequestTextAndPairs) {
    auto q = query("Land Rover", "Range/Rover", "suv", 2015, 0);
    q->inventoryFilters = {{"showDealAnchorOnly", {"true"}}, {"trim", {"LX", "EX"}}, {"extColorRGB", {"Red|1,2,3", "x"}},
                           {"feature", {"Bluetooth", "Sunroof"}}, {"bodyType", {"Sedan"}}, {"driveTrain", {}}};
    int calls = 0;
    bool offMain = false;
    // The repository is a temporary that ends with this statement, so the callback has to arrive
    // without it.
    ZVGroupedInventoryRepository().loadGroupedInventory(q, 25, 1, [&](bool ok, auto list, auto facets) {
        ++calls;
        offMain = !os::DispatchQueue::isMainThread();
        EXPECT_TRUE(ok);
        EXPECT_TRUE(list);
        ASSERT_TRUE(facets);
        EXPECT_TRUE(facets->empty());  // not faceting: empty, not nothing
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(offMain);
    auto requests = logged("/api/inventory/v1/*");
    ASSERT_EQ(requests.size(), 1u);
    // The target keeps the escapes: the slash in Range/Rover is sent as %2F, so the model stays
    // one path segment.
    EXPECT_EQ(requests[0].target.substr(0, requests[0].target.find('?')),
              "/api/inventory/v1/Land%20Rover/Range%2FRover/dealers/da/list/");
    EXPECT_EQ(inventorytest::sortedPairs(requests[0]),
              inventorytest::sorted({{"zip", "62701"}, {"range", "50"}, {"view", "mobile"}, {"submodel", "suv"},
                                     {"years", "2015"}, {"pageNum", "1"}, {"pageSize", "25"}, {"groupItemsSize", "1"},
                                     {"sortBy", "distance:asc"}, {"groupItemsSortBy", ZVGroupedInventoryRepository::kGroupItemsSortBy},
                                     {"trims", "LX,EX"}, {"extColor", "Red|1,2,3"}, {"feature", "Bluetooth"},
                                     {"feature", "Sunroof"}}));
}

TEST_F(ZVGroupedInventoryRepositoryTest, ListingTypeSegmentsPerRequest) {
    struct Case {
        int state;
        std::vector<std::string> dealAnchor;
        // The grouped list is da when the filter is exactly "true", for states 0, 2 and 3 alike;
        // "TRUE" does not count. The facet request ignores the filter: states 0 and 3 give newda,
        // 1 gives usedcpo, 2 gives cpo. The dealer request follows the filter for states 0 and 3,
        // but state 2 with "true" still gives cpo.
        const char *grouped, *facets, *dealer;
    } cases[] = {
        {0, {"true"}, "da", "newda", "da"},       {0, {"TRUE"}, "newda", "newda", "newda"},
        {0, {}, "newda", "newda", "newda"},       {2, {"true"}, "da", "cpo", "cpo"},
        {1, {"false"}, "newda", "usedcpo", "usedcpo"}, {3, {"true"}, "da", "newda", "da"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        server.clearRequests();
        auto q = query("Aurelia", "Vessa", "sedan", 2015, c.state);
        q->inventoryFilters = {{"showDealAnchorOnly", c.dealAnchor}};
        ZVGroupedInventoryRepository repository;
        repository.loadGroupedInventory(q, 25, 1, nullptr);
        repository.loadInventoryFacets(q, nullptr);
        repository.loadDealerInventory(q, 25, 1, "12345", nullptr);
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(logged("/api/inventory/v1/Aurelia/Vessa/dealers/*").size(), 2u);
        // A multiset ignores arrival order yet keeps duplicates: with "TRUE" and state 0 the
        // grouped and facet paths are the same, and a set would merge them.
        std::multiset<std::string> paths;
        for (const auto& r : logged("/api/inventory/v1/*")) paths.insert(r.path);
        EXPECT_EQ(paths, (std::multiset<std::string>{
                             std::string("/api/inventory/v1/Aurelia/Vessa/dealers/") + c.grouped + "/list/",
                             std::string("/api/inventory/v1/Aurelia/Vessa/dealers/") + c.facets + "/list/",
                             std::string("/api/inventory/v1/Aurelia/Vessa/dealer/12345/") + c.dealer + "/list/"}));
    }
}

TEST_F(ZVGroupedInventoryRepositoryTest, FacetRequestPairsAndTotal) {
    auto q = query("Brenholt", "Harbor", "sedan", 2015, 3);
    q->inventoryFilters = {{"trim", {"LX"}}};
    // The request carries facetCounts even with isFaceting off, and it leaves the trim filter out.
    q->isFaceting = false;
    // With the location's ZIP code gone no zip pair is sent, although the query still holds 62701:
    // the value comes from the location service.
    ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::nullopt);
    std::optional<ZVFacetDictionary> facets;
    // Starts at -1, which the callback must replace for the check for 0 or more to pass.
    std::int64_t total = -1;
    ZVGroupedInventoryRepository().loadInventoryFacets(q, [&](bool ok, auto f, std::int64_t t) {
        EXPECT_TRUE(ok);
        facets = std::move(f);
        total = t;
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    auto requests = logged("/api/inventory/v1/*");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(inventorytest::sortedPairs(requests[0]),
              inventorytest::sorted({{"range", "50"}, {"view", "mobile"}, {"submodel", "sedan"}, {"years", "2015"},
                                     {"pageNum", "0"}, {"pageSize", "0"}, {"groupItemsSize", "0"},
                                     {"facetCounts", "true"}}));
    ASSERT_TRUE(facets);
    EXPECT_GE(total, 0);
}

// Without escaping, the slashes, question mark and hash in this id would change the path or cut it
// short. Escaped, ../../x?y=1# becomes ..%2F..%2Fx%3Fy%3D1%23 and stays one segment.
TEST_F(ZVGroupedInventoryRepositoryTest, DealerIdIsOnePathSegment) {
    auto q = query("Aurelia", "Vessa", "sedan", 2015, 2);
    ZVGroupedInventoryRepository repository;
    repository.loadDealerInventory(q, 25, 1, "../../x?y=1#", nullptr);
    // "." and ".." would be read as the folder itself or its parent: not sent, one failure each.
    std::vector<bool> refused;
    for (const char* id : {"..", "."})
        repository.loadDealerInventory(q, 25, 1, id, [&](bool ok, auto...) { refused.push_back(ok); });
    ASSERT_TRUE(os::testing::waitForIdle());
    std::multiset<std::string> targets;
    for (const auto& r : logged("/api/inventory/v1/*")) targets.insert(r.target.substr(0, r.target.find('?')));
    EXPECT_EQ(targets, (std::multiset<std::string>{"/api/inventory/v1/Aurelia/Vessa/dealer/..%2F..%2Fx%3Fy%3D1%23/cpo/list/"}));
    EXPECT_EQ(refused, (std::vector<bool>{false, false}));
}

TEST_F(ZVGroupedInventoryRepositoryTest, RealRepliesReadIntoGroupsAndFacets) {
    auto q = query("Brenholt", "Harbor", "sedan", 2015, 0);
    // With faceting on, the facets come with the grouped list in one load, so the test needs no
    // loadInventoryFacets().
    q->isFaceting = true;
    os::Ref<ZVGroupedDealerList> grouped;
    std::optional<ZVFacetDictionary> facets;
    ZVGroupedInventoryRepository().loadGroupedInventory(q, 25, 1, [&](bool ok, auto list, auto f) {
        ASSERT_TRUE(ok);
        grouped = list;
        facets = f;
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(grouped && grouped->groupedDealerList);
    ASSERT_FALSE(grouped->groupedDealerList->empty());
    auto first = grouped->groupedDealerList->front();
    ASSERT_TRUE(first->dealerId);
    // The load asks for one listing per group, so the list has 1 even if totalInventoryCount says
    // more.
    ASSERT_EQ(first->inventoryList->size(), 1u);
    EXPECT_TRUE(first->inventoryList->front()->vin);
    ASSERT_TRUE(facets);
    EXPECT_TRUE(facets->count("trim"));

    os::Ref<ZVGroupedDealerInventoryList> dealer;
    ZVGroupedInventoryRepository().loadDealerInventory(q, 25, 1, *first->dealerId, [&](bool ok, auto list) {
        ASSERT_TRUE(ok);
        dealer = list;
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(dealer && dealer->inventoryList);
    // One dealer's reply lists the dealer's whole stock, unlike the group's single listing; this
    // needs a first dealer whose listings fit in the page asked for.
    EXPECT_EQ(dealer->inventoryList->size(), static_cast<std::size_t>(*first->totalInventoryCount));
}

TEST_F(ZVGroupedInventoryRepositoryTest, FailuresCallBackOnceWithoutResults) {
    struct Case {
        const char* name;
        backend::ScriptedReply reply;
    } cases[] = {
        {"404", {.status = 404}},
        {"array", {.body = std::string("[1,2]")}},
        {"truncated", {.truncated = true}},
        {"malformed", {.malformed = true}},
        {"closed", {.closeConnection = true}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.backend().clearScripts();
        // The script has no times limit here because one reply has to serve three requests;
        // clearScripts() takes it away before the next case.
        server.backend().script("GET", "/api/inventory/v1/*", c.reply);
        auto q = query("Aurelia", "Vessa", "sedan", 2015, 0);
        int calls = 0;
        ZVGroupedInventoryRepository repository;
        repository.loadGroupedInventory(q, 25, 1, [&](bool ok, auto list, auto facets) {
            ++calls;
            EXPECT_FALSE(ok || list || facets);
        });
        repository.loadInventoryFacets(q, [&](bool ok, auto facets, std::int64_t total) {
            ++calls;
            EXPECT_FALSE(ok || facets || total);
        });
        repository.loadDealerInventory(q, 25, 1, "1", [&](bool ok, auto list) {
            ++calls;
            EXPECT_FALSE(ok || list);
        });
        ASSERT_TRUE(os::testing::waitForIdle());
        // One call per load; a second callback from one of them would push the count past 3.
        EXPECT_EQ(calls, 3);
    }
}

TEST_F(ZVGroupedInventoryRepositoryTest, IncompleteQueryOrNoLocationCallsBackFalseAtOnce) {
    auto incomplete = query("Aurelia", "Vessa", "sedan", 2015, 0);
    incomplete->submodelIdentifier.reset();
    int calls = 0;
    ZVGroupedInventoryRepository repository;
    repository.loadGroupedInventory(incomplete, 25, 1, [&](bool ok, auto, auto) { calls += !ok; });
    repository.loadInventoryFacets(nullptr, [&](bool ok, auto, auto) { calls += !ok; });
    // Checked before waiting: the refusals have to call back inside the load call itself.
    EXPECT_EQ(calls, 2);
    os::resetAllSingletons();  // a location service not yet initialised
    // This query is complete, so the missing location alone makes the load fail.
    repository.loadDealerInventory(query("Aurelia", "Vessa", "sedan", 2015, 0), 25, 1, "1",
                                   [&](bool ok, auto) { calls += !ok; });
    EXPECT_EQ(calls, 3);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo("/api/inventory/v1/*").empty());
}

// Adds an object manager builder made from the shared configuration, so that the factory has one
// to give the installed repository.
class BuilderAssembly : public os::kit::Assembly {
    void defineComponents() override {
        define<ZCObjectManagerBuilder>("objectManagerBuilder", [](os::kit::ComponentFactory&) {
            return os::make<ZCObjectManagerBuilder>(ZCNetworkConfiguration::sharedConfiguration());
        });
    }
};

TEST_F(ZVGroupedInventoryRepositoryTest, InstalledComponentIsOneRepositoryOnTheBuilder) {
    ZVInstaller::reset();
    zvInstallInventory(ZVInstaller::shared());
    std::vector<os::Ref<os::kit::Assembly>> assemblies{os::make<BuilderAssembly>()};
    for (auto& a : ZVInstaller::shared().assembliesFor(ZVIdiom::Phone)) assemblies.push_back(a);
    auto factory = os::make<os::kit::ComponentFactory>(assemblies);
    auto a = factory->componentForKey<ZVGroupedDealerInventoryRepository>("groupedDealerInventoryRepository");
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->objectManagerBuilder());
    // Asking twice gives the same object, so users of the component share one repository.
    EXPECT_EQ(a, factory->componentForKey<ZVGroupedDealerInventoryRepository>("groupedDealerInventoryRepository"));
    // The factory's repository is separate from sharedInstance(), which has no builder.
    EXPECT_FALSE(ZVGroupedDealerInventoryRepository::sharedInstance()->objectManagerBuilder());
    ZVInstaller::reset();
}

}  // namespace
