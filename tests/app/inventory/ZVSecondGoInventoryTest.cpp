/*
 * Tests the assembler that turns inventory JSON into listing lists and facet dictionaries, and the
 * repository that builds the request, fetches the reply and hands back the result. The assembler
 * tests pass JSON in directly, while the repository tests go through the test server and check the
 * exact request text. Facets build up page by page in one dictionary, and the repository's total
 * is the sum of the trim counts. Callbacks write into locals captured by reference, so the tests
 * wait for idle before reading them, except where the answer must come at once.
 */
#include "InventoryTestSupport.h"
#include "app/inventory/ZVInventoryRangeFacet.h"
#include "app/inventory/ZVSecondGoInventoryAssembler.h"
#include "app/inventory/ZVSecondGoInventoryRepository.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "os/runtime/DispatchQueue.h"
#include "os/text/Locale.h"

using inventorytest::json;

namespace {

// One const instance serves all the assembler tests; what builds up between calls lives in the
// dictionary that each test passes in.
const ZVSecondGoInventoryAssembler assembler;

TEST(ZVSecondGoInventoryAssemblerTest, ListingReplyTypesAndFlagRules) {
    auto list = assembler.assembleSecondGoInventoryList(json(R"J({"totalCount":"143","inventory":[
        {"vin":"A","make":"Istrane","submodel":"Coupe","trim":"N/A","price":16995,"largePhotoUrls":["u1","u2","u3"],
         "usedAnchorInventory":"true","guaranteedPrice":"N/A","guaranteedPriceExpireDate":"N/A",
         "sellersComments":"N/A","dealerDistance":"8.7 mi","franchiseId":"12","locationId":"77",
         "dealerTrackablePhone":"(217) 555-0100","dealerRating":"4.5","styleName":"LX 4dr (1.8L)"},
        {"vin":"A","price":"1"},
        {"price":"16995","guaranteedPrice":"N/A","sellersComments":"","largePhotoUrls":[],"usedAnchorInventory":"TRUE",
         "dealerDistance":"near"},
        {"usedAnchorInventory":"true","largePhotoUrls":[5,"x"]},
        "not an object"]})J"));
    // The count is a string here and is not read as a number. The numeric 143 further down is.
    EXPECT_FALSE(list->totalInventoryCount);
    // Even the entry that is not an object yields a listing, so five entries less the repeated VIN
    // make four.
    ASSERT_EQ(list->inventoryCount(), 4);  // the repeated VIN is dropped; listings without one stay
    auto a = list->listings()[0];
    // A trim of "N/A" is replaced by make and submodel, while displayTrim keeps the text as it was
    // sent.
    EXPECT_EQ(a->trim, std::optional<std::string>("Istrane Coupe"));
    EXPECT_EQ(a->displayTrim, std::optional<std::string>("N/A"));
    // The price is a JSON number here and is ignored; only the string form, as in the next
    // listing, fills both prices.
    EXPECT_FALSE(a->msrpPrice());
    EXPECT_FALSE(a->inventoryPrice());
    EXPECT_EQ(a->enlargedUrl, std::optional<std::string>("u1"));
    EXPECT_TRUE(a->isSecondGoInventory);
    // "N/A" becomes an absent value on this listing, whereas the next one, whose flag does not
    // count as set, keeps the same text.
    EXPECT_FALSE(a->guaranteedPrice());
    EXPECT_FALSE(a->guaranteedPriceExpirationDate());
    EXPECT_FALSE(a->dealerComments);
    // The part in brackets is cut off together with the space before it.
    EXPECT_EQ(a->shortStyleName(), std::optional<std::string>("LX 4dr"));
    EXPECT_DOUBLE_EQ(*a->dealer()->distance(), 8.7);
    EXPECT_EQ(a->dealer()->dealerId(), ZVDealerId("12"));
    EXPECT_EQ(a->dealer()->locationId(), ZVLocationId("77"));
    EXPECT_EQ(a->dealer()->phoneNumber(), std::optional<std::string>("(217) 555-0100"));
    EXPECT_EQ(a->dealer()->salesRating(), std::optional<std::string>("4.5"));

    auto b = list->listings()[1];
    EXPECT_EQ(b->msrpPrice(), std::optional<std::string>("16995"));
    EXPECT_EQ(b->inventoryPrice(), std::optional<std::string>("16995"));
    // Only the exact lower-case text "true" sets the flag; "TRUE" does not.
    EXPECT_FALSE(b->isSecondGoInventory);
    EXPECT_EQ(b->guaranteedPrice(), std::optional<std::string>("N/A"));
    // An empty comment is kept as an empty string, unlike "N/A", which is dropped.
    EXPECT_EQ(b->dealerComments, std::optional<std::string>(""));
    EXPECT_FALSE(b->enlargedUrl);
    // A distance that cannot be read becomes 0 rather than an absent value.
    EXPECT_EQ(b->dealer()->distance(), 0);
    EXPECT_TRUE(list->listings()[2]->isSecondGoInventory);
    // Only the first photo entry is considered. It is a number here, and the string after it is
    // not used instead.
    EXPECT_FALSE(list->listings()[2]->enlargedUrl);
    EXPECT_NE(list->listings()[0]->dealer(), list->listings()[1]->dealer());

    // An object where the array should be gives an empty list, but the total is still read.
    auto counted = assembler.assembleSecondGoInventoryList(json(R"({"totalCount":143,"inventory":{}})"));
    EXPECT_EQ(counted->totalInventoryCount, 143);
    EXPECT_EQ(counted->inventoryCount(), 0);
}

// Lists names and counts in stored order, so comparisons also fix the order in which values were
// first seen. Using find rather than operator[] keeps a lookup from adding the key.
std::vector<std::pair<std::string, std::int64_t>> entries(const ZVFacetDictionary& facets, const std::string& key) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    if (auto it = facets.find(key); it != facets.end())
        for (const auto& f : it->second) out.emplace_back(f->name(), f->count());
    return out;
}

TEST(ZVSecondGoInventoryAssemblerTest, FacetsAccumulateOverPages) {
    ZVFacetDictionary facets;
    // The year given is 2015, so the item with the string year "2014" is left out, along with its
    // trim XX and price of 1. An item without a year counts, and so does the one whose year is the
    // number 2014, since only a string year is compared.
    assembler.assembleSecondGoFacets(json(R"({"inventoryPartialItemDtoList":[
        {"year":"2015","trim":"EX","price":"15995","mileage":"23110.9","extColor":"Silver","intColor":"Mauve",
         "options":["Bluetooth","Bluetooth",7],"transmission":"automatic"},
        {"trim":"EX","price":"21000.75","transmission":"Automatic ","bodyType":"Sedan"},
        {"year":"2014","trim":"XX","price":"1"},
        {"year":2014,"trim":"LX","price":"1,000","mileage":"$5"}]})"),
                                     2015, facets);
    assembler.assembleSecondGoFacets(json(R"({"inventoryPartialItemDtoList":[
        {"trim":"LX","price":"9999","mileage":"0","extColor":"Gold"}, {"trim":"Ex"}]})"),
                                     2015, facets);
    // EX comes twice from the first page and LX once from each page. "Ex" is a separate entry
    // because case matters.
    EXPECT_EQ(entries(facets, "trim"), (std::vector<std::pair<std::string, std::int64_t>>{{"EX", 2}, {"LX", 2}, {"Ex", 1}}));
    // An option repeated within one item is counted each time, and the entry that is not a string
    // is skipped.
    EXPECT_EQ(entries(facets, "feature"), (std::vector<std::pair<std::string, std::int64_t>>{{"Bluetooth", 2}}));
    // Neither case nor the trailing space is normalised, so these stay two facets.
    EXPECT_EQ(entries(facets, "transmission"),
              (std::vector<std::pair<std::string, std::int64_t>>{{"automatic", 1}, {"Automatic ", 1}}));
    EXPECT_EQ(entries(facets, "extColorRGB"),
              (std::vector<std::pair<std::string, std::int64_t>>{{"Silver|168,168,168", 1}, {"Gold|207,181,58", 1}}));
    // Mauve gets no colour numbers and ends up under "N/A" instead of its own name.
    EXPECT_EQ(entries(facets, "intColorRGB"), (std::vector<std::pair<std::string, std::int64_t>>{{"N/A", 1}}));
    auto price = std::dynamic_pointer_cast<ZVInventoryRangeFacet>(facets["price"].at(0));
    ASSERT_TRUE(price);
    // The range spans both pages: the low end comes from the second page, the high end from
    // 21000.75 with the fraction cut off rather than rounded. "1,000" is unreadable; otherwise it
    // would have lowered the low end.
    EXPECT_EQ(price->rangeLow(), 9999);
    EXPECT_EQ(price->rangeHigh(), 21000);
    EXPECT_EQ(price->count(), 0);
    auto mileage = std::dynamic_pointer_cast<ZVInventoryRangeFacet>(facets["mileage"].at(0));
    ASSERT_TRUE(mileage);
    // A mileage of 0 counts as a real low bound, whereas a price of 0 does not.
    EXPECT_EQ(mileage->name(), "0|23110");

    // A page of objects, not an array, changes nothing.
    auto before = entries(facets, "trim");
    assembler.assembleSecondGoFacets(json(R"({"inventoryPartialItemDtoList":{"trim":"EX"}})"), 2015, facets);
    EXPECT_EQ(entries(facets, "trim"), before);
}

TEST(ZVSecondGoInventoryAssemblerTest, PriceRangeOnlyFromReadablePricesAboveZero) {
    ZVFacetDictionary facets;
    assembler.assembleSecondGoFacets(json(R"({"inventoryPartialItemDtoList":[{"price":"0"},{"price":"N/A"}]})"),
                                     std::nullopt, facets);
    // Uses count because operator[] would insert the key it is asked about.
    EXPECT_FALSE(facets.count("price"));
    EXPECT_FALSE(facets.count("mileage"));
    assembler.assembleSecondGoFacets(json(R"({"inventoryPartialItemDtoList":[{"price":"500"}]})"), std::nullopt, facets);
    // A later page without a readable price must leave the range found so far as it was.
    assembler.assembleSecondGoFacets(json(R"({"inventoryPartialItemDtoList":[{"price":"x"}]})"), std::nullopt, facets);
    EXPECT_EQ(facets["price"].at(0)->name(), "500|500");
    // Out-of-range values are clamped to the integer bounds.
    assembler.assembleSecondGoFacets(
        json(R"({"inventoryPartialItemDtoList":[{"price":"99999999999999999999999999","mileage":"99999999999999999999999"}]})"),
        std::nullopt, facets);
    // The low end stays at 500 from the earlier page and only the high end moves, to the largest
    // 64-bit value. Mileage had no earlier value, so both of its ends take the clamped number.
    EXPECT_EQ(facets["price"].at(0)->name(), "500|9223372036854775807");
    EXPECT_EQ(facets["mileage"].at(0)->name(), "9223372036854775807|9223372036854775807");
}

TEST(ZVSecondGoInventoryAssemblerTest, NumbersReadTheSameInADecimalCommaLocale) {
    // In this locale the comma is the decimal sign. "21000.75" must still read as 21000, and
    // "1.000,5" must stay unreadable, or it would pull the low price below 9999.
    os::Locale::setCurrent(os::Locale("de_DE"));
    ZVFacetDictionary facets;
    assembler.assembleSecondGoFacets(
        json(R"({"inventoryPartialItemDtoList":[{"price":"21000.75","mileage":"1500.5"},{"price":"9999"},{"price":"1.000,5"}]})"),
        std::nullopt, facets);
    // The current locale outlives this test, so it is put back before anything else runs.
    os::Locale::resetCurrent();
    EXPECT_EQ(facets["price"].at(0)->name(), "9999|21000");
    EXPECT_EQ(facets["mileage"].at(0)->name(), "1500|1500");
}

class ZVSecondGoInventoryRepositoryTest : public inventorytest::BackendTest {};

TEST_F(ZVSecondGoInventoryRepositoryTest, ListingRequestTextInOrder) {
    // Each case gives the query's sort order, bounds and filters, and the text expected after the
    // years parameter. An open end is filled in: no minimum price becomes -1 and no maximum
    // mileage becomes 100000000. Sort values 0 and 5 both give uda, and 2 and 3 both give price.
    // Empty filters and styleId add nothing, and of the two transmissions only Automatic is sent.
    // Filters follow a fixed order rather than the map's own, which would put driveTrain before
    // engineSize.
    struct Case {
        std::uint32_t sort;
        std::optional<double> minPrice, maxPrice, minMileage, maxMileage;
        std::map<std::string, std::vector<std::string>> filters;
        const char* tail;
    } cases[] = {
        {0, {}, {}, {}, {}, {}, "&sortBy=uda"},
        {5, {}, {}, {}, {}, {}, "&sortBy=uda"},
        {2, {}, {}, {}, {}, {}, "&sortBy=price"},
        {3, {}, 30000, 10000, {}, {}, "&sortBy=price&priceRange=-1:30000&mileageRange=10000:100000000"},
        {7, 1000, 2000.5, {}, {}, {}, "&sortBy=distance&priceRange=1000:2000.5"},
        {8,
         {},
         {},
         {},
         {},
         {{"trim", {"LX", "EX"}},
          {"extColorRGB", {"Silver|168,168,168"}},
          {"transmission", {"AUTOMATIC", "manual"}},
          {"driveTrain", {"all wheel drive"}},
          {"engineSize", {"1.8"}},
          {"feature", {}},
          {"styleId", {"9"}}},
         "&sortBy=mileage&trims=LX%3AEX&extColors=Silver%7C168%2C168%2C168&transmission=Automatic&engineSize=1.8"
         "&driveTrain=All%20Wheel%20Drive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        // The ampersand in the model has to be escaped, or the server would read the rest of the
        // name as another parameter. The fourth argument to query, "convertible", does not show up
        // in the request.
        auto q = query("Istrane", "Tavi & Co", "convertible", 2015, 1);
        q->sortOrder = c.sort;
        q->minPrice = c.minPrice;
        q->maxPrice = c.maxPrice;
        q->minMileage = c.minMileage;
        q->maxMileage = c.maxMileage;
        q->inventoryFilters = c.filters;
        q->pageNum = 2;
        EXPECT_EQ(ZVSecondGoInventoryRepository::inventoriesURL(*q, 25),
                  std::string("/api/inventory/v3/uda/getInventories/?zipcode=62701&range=50&make=Istrane"
                              "&model=Tavi%20%26%20Co&pageNumber=2&pageSize=25&years=2015") +
                      c.tail);
    }
    auto q = query("Istrane", "Tavi", "convertible", 2015, 1);
    // The zip code is escaped as well, so its text cannot add a parameter x to the request.
    q->zipcode = std::string("62701&x=1");
    EXPECT_TRUE(ZVSecondGoInventoryRepository::inventoriesURL(*q, 25)->starts_with(
        "/api/inventory/v3/uda/getInventories/?zipcode=62701%26x%3D1&range=50&"));
}

TEST_F(ZVSecondGoInventoryRepositoryTest, ListingPageFromTheBackEnd) {
    auto q = query("Istrane", "Tavi", "convertible", 2015, 1);
    os::Ref<ZVVehicleInventoryList> list;
    bool offMain = false;
    int calls = 0;
    // The test keeps no reference to the repository, so the request has to complete after this
    // statement has dropped it.
    os::make<ZVSecondGoInventoryRepository>()->getInventories(q, 25, [&](bool ok, auto l) {
        ++calls;
        EXPECT_TRUE(ok);
        list = l;
        offMain = !os::DispatchQueue::isMainThread();
    });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 1);
    // The repository calls back off the main thread, unlike the listing handlers, so its callers
    // have to switch threads themselves where that matters.
    EXPECT_TRUE(offMain);
    ASSERT_TRUE(list);
    // No reply is scripted here, so the number of listings is only checked to be above zero.
    EXPECT_GT(list->inventoryCount(), 0);
    EXPECT_TRUE(list->totalInventoryCount);
    auto requests = server.requestsTo("/api/inventory/v3/uda/getInventories/");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].target,
              "/api/inventory/v3/uda/getInventories/?zipcode=62701&range=50&make=Istrane&model=Tavi&pageNumber=1"
              "&pageSize=25&years=2015&sortBy=uda");
}

TEST_F(ZVSecondGoInventoryRepositoryTest, FacetPagesOneAfterAnotherFromTheUserLocation) {
    // Pairs a search radius with the number of page requests expected for it.
    struct Case {
        int radius;
        std::size_t pages;
    } cases[] = {{50, 2}, {500, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radius);
        // Both cases share one server, so requests left from the first would spoil the count for
        // the second.
        server.clearRequests();
        ZVLocationService::sharedInstance()->locationSettings()->setSearchRadius(c.radius);
        auto q = query("Istrane", "Tavi", "convertible", 2015, 1);
        // These values must not reach the request. Facets use the zip code of the user's location
        // and the radius from the location settings, not those on the query.
        q->zipcode = std::string("99999");
        q->range = 5;
        int calls = 0;
        std::int64_t total = -1;
        std::optional<ZVFacetDictionary> facets;
        os::make<ZVSecondGoInventoryRepository>()->getInventoryPartialItems(q, 1, {}, [&](bool ok, auto f, auto t) {
            ++calls;
            EXPECT_TRUE(ok);
            facets = std::move(f);
            total = t;
        });
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(calls, 1);
        auto requests = server.requestsTo("/api/inventory/v3/uda/getInventoryPartialItems/");
        ASSERT_EQ(requests.size(), c.pages);
        // The recorded order has to match the page numbers 1, 2 and so on, each page with the same
        // size and location.
        for (std::size_t i = 0; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i].target, "/api/inventory/v3/uda/getInventoryPartialItems/?zipcode=62701&range=" +
                                              std::to_string(c.radius) + "&make=Istrane&model=Tavi&pageNumber=" +
                                              std::to_string(i + 1) + "&pageSize=500&years=2015");
        }
        ASSERT_TRUE(facets);
        // The reported total has to equal the trim counts added up over all pages.
        std::int64_t trims = 0;
        for (const auto& f : (*facets)["trim"]) trims += f->count();
        EXPECT_EQ(total, trims);
        EXPECT_GT(total, 0);
    }
}

TEST_F(ZVSecondGoInventoryRepositoryTest, NoTrimsIsATotalOfZero) {
    // The item has a body type but no trim, so there is nothing to add up. That is still a
    // success, not a failure.
    server.backend().script("GET", "/api/inventory/v3/uda/getInventoryPartialItems/*",
                            {.body = std::string(R"({"inventoryPartialItemDtoList":[{"bodyType":"Sedan"}]})")});
    // Starting at -1 shows that the 0 checked below was set by the callback.
    std::int64_t total = -1;
    bool success = false;
    os::make<ZVSecondGoInventoryRepository>()->getInventoryPartialItems(
        query("Istrane", "Tavi", "convertible", 2015, 1), 1, {}, [&](bool ok, auto, auto t) {
            success = ok;
            total = t;
        });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(success);
    EXPECT_EQ(total, 0);
}

TEST_F(ZVSecondGoInventoryRepositoryTest, FailuresCallBackOnce) {
    // The first case is a complete, valid JSON reply that fails only because its top level is an
    // array instead of an object. The others fail in the status or on the connection.
    struct Case {
        const char* name;
        backend::ScriptedReply reply;
    } cases[] = {
        {"array", {.body = std::string("[]")}},
        {"500", {.status = 500}},
        {"truncated", {.truncated = true}},
        {"closed", {.closeConnection = true}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.backend().clearScripts();
        // The wildcard covers both the listing path and the facet path, so one script fails both
        // calls below.
        server.backend().script("GET", "/api/inventory/v3/uda/*", c.reply);
        int calls = 0;
        auto q = query("Istrane", "Tavi", "convertible", 2015, 1);
        os::make<ZVSecondGoInventoryRepository>()->getInventories(q, 25, [&](bool ok, auto list) {
            ++calls;
            EXPECT_FALSE(ok || list);
        });
        os::make<ZVSecondGoInventoryRepository>()->getInventoryPartialItems(q, 1, {}, [&](bool ok, auto f, auto t) {
            ++calls;
            EXPECT_FALSE(ok || f || t);
        });
        // The callbacks refer to this iteration's counter, so they must have run before the loop
        // goes on.
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(calls, 2);
    }
}

TEST_F(ZVSecondGoInventoryRepositoryTest, FailedSecondFacetPageDropsTheFirst) {
    // The script added last answers first, so page 1 succeeds once and page 2 gets the 500. The LX
    // trim already counted must then not reach the caller, not even as a partial result.
    server.backend().script("GET", "/api/inventory/v3/uda/getInventoryPartialItems/*", {.status = 500});
    server.backend().script("GET", "/api/inventory/v3/uda/getInventoryPartialItems/*",
                            {.body = std::string(R"({"inventoryPartialItemDtoList":[{"trim":"LX"}]})"), .times = 1});
    int calls = 0;
    os::make<ZVSecondGoInventoryRepository>()->getInventoryPartialItems(
        query("Istrane", "Tavi", "convertible", 2015, 1), 1, {}, [&](bool ok, auto f, auto t) {
            ++calls;
            EXPECT_FALSE(ok || f || t);
        });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 1);
    // Two requests in all: the failed page is not tried again.
    EXPECT_EQ(server.requestsTo("/api/inventory/v3/uda/getInventoryPartialItems/").size(), 2u);
}

TEST_F(ZVSecondGoInventoryRepositoryTest, QueriesThatCannotBeSentCallBackFalseAtOnce) {
    auto repository = os::make<ZVSecondGoInventoryRepository>();
    int calls = 0;
    // Each round takes away one of the five values a listing request needs: year, range, zip code,
    // make or model.
    for (int missing = 0; missing < 5; ++missing) {
        auto q = query("Istrane", "Tavi", "convertible", 2015, 1);
        if (missing == 0) q->year.reset();
        if (missing == 1) q->range.reset();
        if (missing == 2) q->zipcode.reset();
        if (missing == 3) q->make.reset();
        if (missing == 4) q->model.reset();
        // Adds one only when the call reports failure and passes no list, so a wrong answer shows
        // up as a low sum.
        repository->getInventories(q, 25, [&](bool ok, auto list) { calls += !ok && !list; });
    }
    // The zip code is cleared on the user's location because facet requests take it from there.
    // The query below still has its own.
    ZVLocationService::sharedInstance()->userLocation()->setZipCode(std::nullopt);
    repository->getInventoryPartialItems(query("Istrane", "Tavi", "c", 2015, 1), 1, {},
                                         [&](bool ok, auto f, auto t) { calls += !ok && !f && !t; });
    // Checked before waiting on purpose: the five listing calls and the facet call must have
    // called back before returning. The wait afterwards gives any stray request time to show up at
    // the server.
    EXPECT_EQ(calls, 6);
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(server.requestsTo("/api/inventory/v3/uda/*").empty());
}

}  // namespace
