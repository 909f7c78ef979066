// What the endpoints answer for particular requests: look-ups, filters, paging, accounts.
#include <limits>
#include <map>
#include <set>

#include "backend/src/CarPicture.h"
#include "tests/backend/server/BackendTestSupport.h"

namespace backend::test {
namespace {

// Sends requests to the test server through the fixture's HTTP client and checks status codes,
// headers and bodies. JSON replies go through getJson, which takes the expected status as a second
// argument where an error is wanted. Many expectations name ids, ZIPs and prices of the committed
// data set, so changing that data can break tests here. Some tests carry state from one request to
// the next, such as an account, a changed route or a moved clock, and their steps must stay in
// order. The car picture test calls its functions directly, without the server.
TEST_F(BackendTest, CatalogueAnswersFollowPublicationStates) {
    // 2016 is sold new only; 2012 used only.
    EXPECT_EQ(getJson("/mobilerest/mobile-rest-vd/getsubmodelsformmy?make=aurelia&model=solenne&year=2016&ps=USED")["resultsCount"], 0);
    EXPECT_GT(getJson("/mobilerest/mobile-rest-vd/getsubmodelsformmy?make=Aurelia&model=Solenne&year=2016&ps=NEW")["resultsCount"], 0);
    EXPECT_EQ(getJson("/mobilerest/mobile-rest-vd/getsubmodelsformmy?make=nope&model=solenne&year=2015&ps=NEW")["resultsCount"], 0);

    // The submodels parameter is repeated, each value giving make, model, year, submodel and
    // state. The reply uses the whole value as its key, with 1 for published in that state and 0
    // for not. The trailing & must do no harm.
    Json status = getJson("/mobilerest/mobile-rest-vd/status?submodels=Aurelia;Solenne;2016;sedan;NEW"
                          "&submodels=Aurelia;Solenne;2012;sedan;NEW&submodels=Aurelia;Solenne;2012;sedan;USED&");
    EXPECT_EQ(status["Aurelia;Solenne;2016;sedan;NEW"], 1);
    EXPECT_EQ(status["Aurelia;Solenne;2012;sedan;NEW"], 0);
    EXPECT_EQ(status["Aurelia;Solenne;2012;sedan;USED"], 1);

    // A look-up by path answers 404 when nothing matches, unlike the searches above, which answer
    // a count of 0.
    getJson("/mobilerest/mobile-rest-vd/aurelia/solenne/2015/roadster?ps=NEW", 404);
    getJson("/mobilerest/mobile-rest-styleinfo/1/features", 404);
}

TEST_F(BackendTest, SummaryAndMediaAcceptEverySubmodelForm) {
    // URL form, display name with a blank, and the model name standing in for the submodel.
    for (const char* target : {"/mobilerest/mobile-rest-vd/aurelia/quilla/2015/sedan-hybrid?ps=NEW",
                               "/mobilerest/mobile-rest-vd/aurelia/quilla/2015/Sedan%20Hybrid?ps=NEW",
                               "/mobilerest/mobile-rest-vd/aurelia/tessaro/2015/tessaro?ps=USED"}) {
        Json summary = getJson(target);
        EXPECT_FALSE(summary["styles"].empty()) << target;
    }
    Json hybrid = getJson("/mobilerest/mobile-rest-media/2.0/media/aurelia/quilla/2015/Sedan%20Hybrid?version=2");
    ASSERT_FALSE(hybrid.empty());
    // The caption names the submodel, which shows that the media belong to the hybrid and not to
    // another body of the same model.
    EXPECT_NE(hybrid[0]["captionTranscript"].get<std::string>().find("Sedan Hybrid"), std::string::npos);
    // The submodel id wins over the name.
    Json summary = getJson("/mobilerest/mobile-rest-vd/aurelia/quilla/2015/crossover?ps=NEW");
    long long id = summary["submodelId"];
    Json byId = getJson("/mobilerest/mobile-rest-media/2.0/media/aurelia/quilla/2015/whatever?submodelId=" + std::to_string(id));
    // Media ids begin with "m-" and the submodel id. Finding that text at position 0 proves that
    // the id decided the answer, although the path says "whatever".
    EXPECT_EQ(byId[0]["id"].get<std::string>().find("m-" + std::to_string(id)), 0u);
}

TEST_F(BackendTest, ImagesAreGeneratedAtTheSizeTheNameAsks) {
    // Pairs a picture path with the pixel width its name asks for: the last number before the
    // extension, as in _600 or _175. The badge has a base width of 300, and @2x doubles it to 600.
    struct Case {
        const char* path;
        unsigned width;
    } cases[] = {{"/aurelia/solenne/2015/oem/2015_aurelia_solenne_sedan_base_fq_oem_1_600.jpg", 600},
                 {"/photos/u100020_3_175.jpg", 175},
                 {"/badges/tech.png", 300},
                 {"/badges/tech@2x.png", 600}};
    for (const Case& c : cases) {
        auto res = client->Get(c.path);
        ASSERT_TRUE(res) << c.path;
        ASSERT_EQ(res->status, 200) << c.path;
        // The reply is a PNG even where the requested name ends in .jpg.
        EXPECT_EQ(res->get_header_value("Content-Type"), "image/png");
        const std::string& b = res->body;
        // Guards the fixed offsets read below; the width ends at byte 19 and the height at byte
        // 23.
        ASSERT_GT(b.size(), 24u);
        EXPECT_EQ(b.substr(1, 3), "PNG");
        // A PNG stores its width as four bytes, highest first, at offset 16. For 600 they are 0,
        // 0, 2 and 88, and 2 * 256 + 88 = 600. The casts keep bytes above 127 from turning
        // negative where char is signed.
        unsigned width = (unsigned char)b[16] << 24 | (unsigned char)b[17] << 16 | (unsigned char)b[18] << 8 | (unsigned char)b[19];
        EXPECT_EQ(width, c.width) << c.path;
    }
    EXPECT_EQ(client->Get("/not/an/image.txt")->status, 404);
}

TEST_F(BackendTest, CarPhotosAreStableAndFollowTheShot) {
    // Records a failure for a missing reply or a status other than 200, and returns an empty
    // string if there was no reply at all.
    auto body = [&](const std::string& path) {
        auto res = client->Get(path);
        EXPECT_TRUE(res && res->status == 200) << path;
        return res ? res->body : std::string();
    };
    const std::string first = "/photos/n100001_1_300.jpg";
    // Asking twice must give identical bytes, so the drawing may not depend on chance or on the
    // time of the request.
    EXPECT_EQ(body(first), body(first));
    EXPECT_NE(body(first), body("/photos/n100001_2_300.jpg"));
    const std::string style = "/aurelia/solenne/2015/oem/2015_aurelia_solenne_sedan_base_";
    // The paths differ in the shot code alone, fq against rq, so a difference in the bytes comes
    // from the view.
    EXPECT_NE(body(style + "fq_oem_1_300.jpg"), body(style + "rq_oem_1_300.jpg"));
    // Tiny, huge and unknown cars still answer a picture.
    for (const char* path : {"/photos/n100001_4_1.jpg", "/photos/n100001_5_1280@2x.jpg", "/photos/zz9_1_300.jpg",
                             "/aurelia/solenne/2015/oem/2015_aurelia_solenne_roadster_x_fq_oem_1_150.jpg",
                             "/aurelia/solenne/year/oem/x.jpg", "/photos/_1_.jpg"}) {
        // The first byte of a PNG is not a letter; the name follows it at positions 1 to 3.
        EXPECT_EQ(body(path).substr(1, 3), "PNG") << path;
    }
}

// Needs no server, so it uses a plain TEST. It covers the choices a picture is built on: body,
// view and colour.
TEST(CarPicture, ReadsBodiesShotsAndColours) {
    // Each entry gives a body type, a submodel name and the expected body. For trucks the submodel
    // name decides between the two cabs, and empty names fall back to a sedan.
    const std::pair<std::pair<const char*, const char*>, CarBody> bodies[] = {
        {{"SUV", "Crossover"}, CarBody::Suv},          {{"Truck", "Crew Cab"}, CarBody::CrewCabTruck},
        {{"Truck", "Regular Cab"}, CarBody::RegularCabTruck}, {{"Sedan", "Sedan Hybrid"}, CarBody::Sedan},
        {{"Minivan", "Minivan"}, CarBody::Minivan},    {{"Convertible", "Convertible"}, CarBody::Convertible},
        {{"", ""}, CarBody::Sedan}};
    for (const auto& [names, expected] : bodies) EXPECT_EQ(carBodyFor(names.first, names.second), expected) << names.second;
    EXPECT_EQ(carViewForShot("rq"), CarView::RearQuarter);
    // TDS contains a D but is not the dashboard, so the code has to be matched as a whole.
    EXPECT_EQ(carViewForShot("TDS"), CarView::FrontQuarter);
    EXPECT_EQ(carViewForShot("D"), CarView::Dashboard);
    CarRgb read = carRgbFrom("Ember Red|160,24,30", {});
    // Packs three channels into one number so that one comparison covers them: 160 * 1000000 + 24
    // * 1000 + 30 = 160024030. The colour name before the bar is ignored.
    EXPECT_EQ(read.r * 1000000 + read.g * 1000 + read.b, 160024030);
    // Covers empty text, too few or too many numbers, a channel of 300, letters, nothing after the
    // bar and a negative channel.
    for (const char* bad : {"", "1,2", "300,0,0", "a,b,c", "1,2,3,4", "Name|", "-1,2,3"}) {
        CarRgb fallback = carRgbFrom(bad, {7, 8, 9});
        // The fallback must be used as a whole. For "300,0,0" the result is 7, 8, 9 and not a mix
        // with the two zeros that could be read.
        EXPECT_EQ(fallback.r * 1000000 + fallback.g * 1000 + fallback.b, 7008009) << bad;
    }
}

TEST_F(BackendTest, RegionsTellKnownFromUnknownZips) {
    // An unknown ZIP, or text that is no ZIP, is a normal answer with an empty holder rather than
    // an error status.
    EXPECT_TRUE(getJson("/api/region/zip/99999?fmt=json")["zipsHolder"].empty());
    EXPECT_TRUE(getJson("/mobilerest/api/region/regionrepository/findcitybyzip?zip=abc&fmt=json")["regionsHolder"].empty());
    EXPECT_EQ(getJson("/mobilerest/api/region/regionrepository/findregionsByziptype?zip=90210&type=dma&fmt=json")["regionsHolder"][0]["id"], "d803");
    EXPECT_EQ(getJson("/api/inventory/findzip?latitude=30.27&longitude=-97.74")["zipcode"], "78701");
    // Coordinates far from the ZIPs on file still get a reply, with N/A in place of a code.
    // Coordinates that are not numbers are refused with 400.
    EXPECT_EQ(getJson("/api/inventory/findzip?latitude=0&longitude=0")["zipcode"], "N/A");
    getJson("/api/inventory/findzip?latitude=north&longitude=-97.74", 400);
}

TEST_F(BackendTest, ListingSearchFiltersSortsAndPages) {
    // Types are separated by colons, and %7C is an encoded bar, so the sort reads price|desc.
    const std::string base = "/api/uinventory/getvehicleinventory?types=USED:CPO&zipcode=62701&range=40&sort=price%7Cdesc";
    // One large page serves as the reference; the paged requests further down must report the same
    // total.
    Json all = getJson(base + "&pageSize=1000");
    int total = all["totalCount"];
    ASSERT_GT(total, 10);
    // Starts above any price in the data so that the first listing passes; after that each price
    // may not exceed the one before.
    double last = 1e12;
    for (const Json& l : all["resultsList"]) {
        EXPECT_NE(l["inventoryType"], "NEW");
        double price = std::stod(l["inventoryPrice"].get<std::string>());
        EXPECT_LE(price, last);
        last = price;
        // The search area, 40 miles around 62701, is expected to yield dealers with Illinois
        // addresses.
        EXPECT_NE(l["dealerAddress"].get<std::string>().find(", IL "), std::string::npos);
    }
    // Pages partition the result (by VIN: a fixture reply leaves out its inventory id).
    std::set<std::string> seen;
    // Rounds the page count up: 25 listings give 49 / 25 = 1 page, and 26 give 50 / 25 = 2.
    for (int page = 1; page <= (total + 24) / 25; ++page) {
        Json p = getJson(base + "&pageSize=25&pageNumber=" + std::to_string(page));
        EXPECT_EQ(p["totalCount"], total);
        // A VIN that turns up on two pages makes insert fail. With the size check after the loop,
        // this shows that the pages neither repeat nor lose a listing.
        for (const Json& l : p["resultsList"]) EXPECT_TRUE(seen.insert(l["vin"]).second);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), total);

    // A dealer's stock, a make filter given as basicFilter, an unknown ZIP.
    Json stock = getJson("/api/uinventory/getvehicleinventory?dealerId=1000101&types=ALL&basicFilter=make:%22Aurelia%22&pageNumber=1&pageSize=1000&optimize=true");
    ASSERT_GT(stock["totalCount"].get<int>(), 0);
    for (const Json& l : stock["resultsList"]) {
        // The request names the dealer by franchise id 1000101, while the listings carry location
        // id 71.
        EXPECT_EQ(l["dealerLocationId"], "71");
        EXPECT_EQ(l["make"], "Aurelia");
    }
    EXPECT_EQ(getJson("/api/uinventory/getvehicleinventory?types=ALL&zipcode=00000")["totalCount"], 0);
    // Absolute photo URLs point at this server (some listings have no photo).
    for (const Json& l : stock["resultsList"]) {
        if (!l.contains("f34PhotoUrlE") && !l.contains("photoUrlsE")) continue;
        std::string url = l.contains("f34PhotoUrlE") ? l["f34PhotoUrlE"] : l["photoUrlsE"][0];
        // rfind with position 0 can match at the start only, which makes this a test for the
        // prefix.
        EXPECT_EQ(url.rfind(server.baseUrl() + "/", 0), 0u) << url;
    }
}

TEST_F(BackendTest, ListingsByIdKeepTheOrderAndDropUnknownIds) {
    // Ids are separated by colons. One is unknown and one is given twice; the repeated id must be
    // answered once.
    Json reply = getJson("/api/uinventory/getvehicleinventoriesforids?inventoryIds=U-100020:missing:N-100001:N-100001");
    std::vector<std::string> ids;
    for (const Json& l : reply["resultsList"]) ids.push_back(l["inventoryId"]);
    std::vector<std::string> expected;
    // Each id is first asked for alone, so the expected list holds what the server can deliver by
    // itself, in the order of the combined request.
    for (const char* id : {"U-100020", "N-100001"}) {
        if (!getJson(std::string("/api/uinventory/getvehicleinventoriesforids?inventoryIds=") + id)["resultsList"].empty()) {
            expected.push_back(id);
        }
    }
    EXPECT_EQ(ids, expected);
    // The total counts the listings answered, not the ids asked for.
    EXPECT_EQ(reply["totalCount"], expected.size());
}

TEST_F(BackendTest, DealerSearchMergesRooftopsAndHonoursTheTwoSortPairs) {
    // The sort parameter is given twice, tier first and then distance, and the server has to
    // accept both.
    Json reply = getJson("/api/inventory/dealer/getlistdealer?type=ALL&zipcode=62701&radius=60&pagenumber=1&pagesize=100"
                         "&matchGeoDealers=true&zvdirectOnly=true&sort=dealer_tier:desc&sort=distance:asc");
    ASSERT_GE(reply["resultsCount"].get<int>(), 8);
    std::set<std::string> newLocations;
    // The locations of entries with a real make are gathered in a pass of their own, because a
    // used entry may come before the one it shares a location with.
    for (const Json& d : reply["resultsList"]) {
        if (d["dealerMake"] != "Used") newLocations.insert(d["dealerLocationId"]);
    }
    int usedEntries = 0;
    for (const Json& d : reply["resultsList"]) {
        if (d["dealerMake"] == "Used") {
            ++usedEntries;
            EXPECT_TRUE(newLocations.count(d["dealerLocationId"])) << "a used entry shares its rooftop";
        }
    }
    // Without this check a reply that has no used entries would pass the loop above without
    // testing anything.
    EXPECT_GT(usedEntries, 0);

    Json byName = getJson("/api/inventory/dealer/getlistdealer?type=NEW&zipcode=78701&radius=100&pagesize=100&sort=dealername:asc");
    std::string previous;
    for (const Json& d : byName["resultsList"]) {
        std::string name = d["dealerName"];
        // The order by name ignores case. The cast to unsigned char is needed because tolower is
        // undefined for negative values other than EOF.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_LE(previous, name);
        previous = name;
    }
    Json paged = getJson("/api/inventory/dealer/getlistdealer?type=NEW&zipcode=78701&radius=100&pagesize=3&pagenumber=1&sort=distance:asc");
    EXPECT_EQ(paged["resultsList"].size(), 3u);
    // resultsCount is the number of matches over the whole search, so it stays the same when the
    // page is cut to 3.
    EXPECT_EQ(paged["resultsCount"], byName["resultsCount"]);
    EXPECT_EQ(getJson("/api/inventory/dealer/getlistdealer?type=NEW&zipcode=59601&radius=25")["resultsCount"], 0);
    // The nearest-dealer search around a region: 5 miles, nearest first.
    Json nearest = getJson("/api/inventory/dealer/getlistdealer?matchGeoDealers=true&expandRooftop=true&type=NEW"
                           "&zipcode=90210&radius=5&pagenumber=1&pagesize=40&zvdirectOnly=true&sort=distance:asc");
    ASSERT_GE(nearest["resultsList"].size(), 2u);
    // The matches fit on one page of 40, so the count and the list length agree.
    EXPECT_EQ(nearest["resultsCount"], nearest["resultsList"].size());
    getJson("/api/dealer/v2/franchises/42", 404);
}

// Follows one account from creation to deletion. Each step relies on what the earlier ones left
// behind: the token, the ids of the saved entries and their versions and times.
TEST_F(BackendTest, AccountLifecycleWithSavedListings) {
    auto create = client->Post("/api/users/v2", R"({"authId":"DEVICE-1 + 1434107823.512","authType":"SESSION"})",
                               "application/json; charset=UTF-8");
    ASSERT_TRUE(create);
    ASSERT_EQ(create->status, 200);  // never 201: the client takes only 200 and 202
    Json user = Json::parse(create->body);
    std::string id = user["id"], token = user["zemvaleToken"];
    ASSERT_FALSE(token.empty());
    EXPECT_EQ(user["authType"], "SESSION");
    EXPECT_TRUE(user["dateCreated"].is_number_integer());
    const std::string account = "/api/users/" + id;
    const std::string auth = "?zemvale_token=" + token;

    // Sends three entries, of which the middle one has no inventoryId. It is dropped without
    // failing the request, so two come back.
    auto save = client->Post(account + "/2.0/inventory" + auth,
                             R"([{"inventoryId":"U-100020","make":"Brenholt","otherData":{"inventoryType":"USED"}},
                                 {"make":"no id, skipped"},
                                 {"inventoryId":"N-100001","make":"Aurelia"}])",
                             "application/json; charset=UTF-8");
    ASSERT_TRUE(save);
    ASSERT_EQ(save->status, 200);
    Json saved = Json::parse(save->body);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0]["otherData"]["inventoryType"], "USED");
    EXPECT_EQ(saved[0]["userId"], id);
    EXPECT_EQ(saved[0]["version"], 1);
    EXPECT_EQ(saved[0]["deleted"], false);
    // Two entries saved in one request still get different, rising creation times.
    EXPECT_LT(saved[0]["dateCreated"].get<long long>(), saved[1]["dateCreated"].get<long long>());

    // Saving again updates in place.
    Json again = Json::parse(client->Post(account + "/2.0/inventory" + auth, R"([{"inventoryId":"U-100020"}])", "application/json")->body);
    // The entry is recognised by its inventoryId: it keeps its own id while the version goes from
    // 1 to 2.
    EXPECT_EQ(again[0]["id"], saved[0]["id"]);
    EXPECT_EQ(again[0]["version"], 2);

    // Serves as the since mark below. It is the time of the second save, so the removal that
    // follows is the one change after it.
    long long before = again[0]["dateModified"];
    // Removal takes the id of the saved entry, not the inventoryId of the listing.
    auto removed = client->Delete(account + "/inventory/" + saved[1]["id"].get<std::string>() + auth);
    ASSERT_EQ(removed->status, 200);
    // A removed entry is marked rather than erased: it is left out here but returned with deleted
    // set when show_deleted is true.
    EXPECT_EQ(getJson(account + "/inventory" + auth + "&show_deleted=false").size(), 1u);
    Json changes = getJson(account + "/inventory" + auth + "&show_deleted=true&since=" + std::to_string(before));
    // The entry saved exactly at the since time is not listed, so the limit is exclusive.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0]["deleted"], true);

    EXPECT_EQ(getJson(account + auth)["id"], id);
    // A wrong token and a missing one both answer 401.
    getJson(account + "?zemvale_token=wrong", 401);
    getJson(account + "/inventory", 401);
    EXPECT_EQ(client->Post("/api/users/v2", "not json", "application/json")->status, 400);
    // The save call takes an array; a single object is refused even though it has an inventoryId.
    EXPECT_EQ(client->Post(account + "/2.0/inventory" + auth, R"({"inventoryId":"x"})", "application/json")->status, 400);
    EXPECT_EQ(client->Delete(account + auth)->status, 200);
    // Once the account is gone its old token gives 404 and not 401.
    getJson(account + auth, 404);
}

TEST_F(BackendTest, ShortenerAnswersTextAndRedirects) {
    const std::string token = "0123456789abcdef0123456789abcdef01234567";
    // The long address is percent-encoded so that its own ? and & do not end up as parameters of
    // the shortener. The redirect must return it decoded.
    auto res = client->Get("/v3/shorten?access_token=" + token + "&longUrl=http%3A%2F%2Fexample.test%2Fc%3Fa%3D1%26b%3D2&format=txt");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    // The text reply ends in a line break, which is cut off before the address is used.
    ASSERT_EQ(res->body.back(), '\n');
    std::string shortUrl = res->body.substr(0, res->body.size() - 1);
    ASSERT_EQ(shortUrl.rfind(server.baseUrl() + "/s/", 0), 0u);
    // The client already knows the host, so the path alone is requested. The redirect itself is
    // checked, and its target is not fetched.
    auto follow = client->Get(shortUrl.substr(server.baseUrl().size()));
    EXPECT_EQ(follow->status, 301);
    EXPECT_EQ(follow->get_header_value("Location"), "http://example.test/c?a=1&b=2");

    // A token that is not accepted gives 401, while a good token without a longUrl gives 400.
    EXPECT_EQ(client->Get("/v3/shorten?access_token=ABC&longUrl=x&format=txt")->status, 401);
    EXPECT_EQ(client->Get("/v3/shorten?access_token=" + token + "&format=txt")->status, 400);
}

TEST_F(BackendTest, AbRoutingAndPixel) {
    // With no route set, the path is handed back unchanged.
    EXPECT_EQ(getJson("/api/wtf/v1/route/U/?path=/ios/price_unlock&sessionId=S")["url"], "/ios/price_unlock");
    // The route is set by the last part of the path, without /ios/. It must change price_unlock
    // and leave ad_free alone.
    server.setAbRoute("price_unlock", "/new_price_unlock");
    EXPECT_EQ(getJson("/api/wtf/v1/route/U/?path=/ios/price_unlock&sessionId=S")["url"], "/new_price_unlock");
    EXPECT_EQ(getJson("/api/wtf/v1/route/U/?path=/ios/ad_free&sessionId=S")["url"], "/ios/ad_free");

    auto pixel = client->Get("/zvw/zvw1x1.gif?zvwzvck=U&zvwpg=mobile_app_home&eventdata=pageload%7C1;");
    ASSERT_TRUE(pixel);
    EXPECT_EQ(pixel->get_header_value("Content-Type"), "image/gif");
    EXPECT_EQ(pixel->body.substr(0, 6), "GIF89a");
    auto hit = server.requestsTo("/zvw/zvw1x1.gif");
    // Expects one recorded hit, so the request log may not carry pixel calls from another test.
    ASSERT_EQ(hit.size(), 1u);
    // The server records parameters decoded: %7C was sent and a bar is stored.
    EXPECT_EQ(hit[0].param("eventdata"), "pageload|1;");
}

}  // namespace
}  // namespace backend::test

namespace backend::test {
namespace {

TEST_F(BackendTest, BadInputGetsAClearErrorNeverACrash) {
    // One request and the status it must get; the body is used for POST. Wrongly typed or missing
    // required fields give 400, a look-up that finds nothing gives 404, and odd search values
    // still give 200. The cases include numbers too large for 32 or 64 bits, a broken percent
    // escape and bytes that are not UTF-8.
    struct Case {
        const char* method;
        const char* target;
        const char* body;
        int status;
    } cases[] = {
        {"POST", "/api/users/v2", R"({"authId":5})", 400},
        {"POST", "/api/users/v2", R"({"authId":"A","authType":7})", 400},
        {"POST", "/api/users/v2", R"([1,2])", 400},
        {"GET", "/api/uinventory/getvehicleinventory?pageNumber=999999999999999&pageSize=999999999", "", 200},
        {"GET", "/api/inventory/dealer/getlistdealer?pagenumber=-5&pagesize=0&radius=abc&zipcode=%zz", "", 200},
        {"GET", "/mobilerest/mobile-rest-vd/status?submodels=;;;;&submodels=%FF%FE;x;y;z;NEW", "", 200},
        {"GET", "/mobilerest/mobile-rest-vd/getsubmodelsformmy?year=20x5", "", 200},
        {"GET", "/mobilerest/mobile-rest-media/2.0/media/aurelia/solenne/99999999999999999999/sedan", "", 404},
        {"GET", "/api/wtf/v1/route/U/?sessionId=S", "", 400},
        {"GET", "/photos/huge_99999.jpg", "", 200},
    };
    for (const Case& c : cases) {
        // Names the request in a failure message, since the cases share the same assertions.
        SCOPED_TRACE(std::string(c.method) + " " + c.target);
        httplib::Result res = std::string(c.method) == "POST" ? client->Post(c.target, c.body, "application/json")
                                                              : client->Get(c.target);
        // An empty result means that no answer arrived, as when the connection breaks. Stopping
        // here also protects the dereference below.
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << res->body.substr(0, 200);
    }
    // Checked after the last case, so it covers the effect of the whole series on the server.
    EXPECT_TRUE(server.isRunning());
    auto head = client->Head("/api/region/zip/62701?fmt=json");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->status, 200);
}

}  // namespace
}  // namespace backend::test

namespace backend::test {
namespace {

TEST_F(BackendTest, LeadsAreAcceptedAndRecordedWithTheirBody) {
    // A complete lead, used for each of the four kinds. Its empty comments field must be accepted.
    const std::string lead = R"({"zipcode":"62701","locationid":"1000101","sourcetype":"ma2001","bannerCode":"vdp_contact",
        "phone":"2175550101","isMobile":true,"comments":"","displayWindowSticker":true,
        "userInfoDto":{"firstname":"Pat","lastname":"Rivera","email":"pat@example.test","area":"217","phonePrefix":"555","phoneSuffix":"0101"},
        "inventoryInfoDto":{"inventoryId":"N-100001","hasGasCard":true}})";
    for (const char* kind : {"newdealanchor", "new", "secondgo", "used"}) {
        auto res = client->Post((std::string("/api/lead/v1/") + kind).c_str(), lead, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << kind;
    }
    // An unknown kind is refused as a path that doesn't exist, and a known kind with an incomplete
    // body as a bad request.
    EXPECT_EQ(client->Post("/api/lead/v1/other", lead, "application/json")->status, 404);
    EXPECT_EQ(client->Post("/api/lead/v1/new", R"({"phone":"1"})", "application/json")->status, 400);
    auto sent = server.requestsTo("/api/lead/v1/new");
    ASSERT_FALSE(sent.empty());
    // The first recorded body is a full lead from the loop, because the incomplete one was posted
    // later. Keep that order if requests are added.
    EXPECT_EQ(Json::parse(sent[0].body)["userInfoDto"]["firstname"], "Pat");
}

TEST_F(BackendTest, WebPagesAreHtmlWithLinks) {
    for (const char* page : {"/about/visitor-agreement.app", "/about/privacy.app", "/about/trademark.app",
                             "/about/copyright.app", "/about/index.app", "/about/visitor-agreement.html",
                             "/inventory/certificate.html?inventoryId=N-100001&inventoryTier=T6&gpcertsrc=email&deal_anchor=true",
                             "/inventory/used/discl-pages/spec-offer-disc.html?vin=ZA1&zip=62701",
                             "/inventory/used/discl-pages/general-offer-disc.html"}) {
        auto res = client->Get(page);
        ASSERT_TRUE(res) << page;
        EXPECT_EQ(res->status, 200) << page;
        // Compares the start of the header, so a character set after text/html is allowed.
        EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/html", 0), 0u) << page;
        EXPECT_NE(res->body.find("<title>"), std::string::npos) << page;
    }
    EXPECT_NE(client->Get("/about/privacy.app")->body.find("<a href="), std::string::npos);
    EXPECT_EQ(client->Get("/about/unknown.app")->status, 404);
    auto article = client->Get("/research/2015/first-drive-review.app");
    ASSERT_TRUE(article);
    // The title is made from the page name in the path, with blanks for the hyphens and without
    // the extension.
    EXPECT_NE(article->body.find("<title>first drive review</title>"), std::string::npos);
    // The encoded id decodes to <script>. It must not reach the page as markup.
    EXPECT_EQ(client->Get("/inventory/certificate.html?inventoryId=%3Cscript%3E")->body.find("<script>"), std::string::npos);
    // The certificate names the car, its guaranteed price, the expiry (15 days after the server's
    // today) and the dealer.
    ASSERT_EQ(client->Post("/__control/clock?now=1451563200", "", "text/plain")->status, 200);  // 2015-12-31 12:00 UTC
    // Fetched after the clock was set, because the expiry is counted from it: December 31 plus 15
    // days is January 15, 2016, which also crosses into a new year.
    std::string certificate = client->Get("/inventory/certificate.html?inventoryId=N-100020")->body;
    for (const char* part : {"2015 Brenholt Harbor Limited", "$27,400", "January 15, 2016", "Prairie Brenholt"})
        EXPECT_NE(certificate.find(part), std::string::npos) << part;
    // Legal pages carry their text in the shared look.
    std::string agreement = client->Get("/about/visitor-agreement.app")->body;
    EXPECT_NE(agreement.find("<h2>2. Prices and listings</h2>"), std::string::npos);
    EXPECT_NE(agreement.find("<style>"), std::string::npos);
}

}  // namespace
}  // namespace backend::test

namespace backend::test {
namespace {

TEST_F(BackendTest, FinderFiltersByFacetsAndReloadsStylesById) {
    Json trucks = getJson("/mobilerest/mobile-rest-model/stylesandfacets?finderVehicleType=Truck&minPrice=25000"
                          "&publicationState=New,Used,Cpo&facetsOnly=false&");
    ASSERT_FALSE(trucks["styles"].empty());
    for (const Json& s : trucks["styles"]) {
        EXPECT_TRUE(s["subModel"] == "Crew Cab" || s["subModel"] == "Regular Cab") << s["subModel"];
        // The price compared with minPrice depends on the state: the used value for used and
        // certified styles, list price plus destination charge for the rest. A new style at 24500
        // with a charge of 900 counts as 25400 and passes.
        int price = s["publicationState"] == "USED" || s["publicationState"] == "CPO"
                        ? s["usedGrp"].get<int>()
                        : s["msrp"].get<int>() + s["destination"].get<int>();
        EXPECT_GE(price, 25000) << s["name"];
    }
    // The type facet lists what the other selections allow, not only the selected type.
    EXPECT_GT(trucks["facet-types"].size(), 1u);

    // Every listed style, other years too, carries the lines and the editor's pros and cons its detail has.
    Json aurelia = getJson("/mobilerest/mobile-rest-model/stylesandfacets?make=Aurelia&facetsOnly=false&");
    std::vector<Json> listed;
    for (const Json& s : aurelia["styles"]) {
        listed.push_back(s);
        // The copy needs a name of its own: items() refers to the object it was called on, and a
        // temporary would be gone before the loop ran. A style without other years gives an empty
        // object and adds nothing.
        const Json others = s.value("otherStyles", Json::object());
        for (const auto& [year, other] : others.items()) listed.push_back(other);
    }
    // Proves that at least one style from another year was added; otherwise the comparison below
    // would cover just the main entries.
    ASSERT_GT(listed.size(), aurelia["styles"].size());
    for (const Json& s : listed) {
        SCOPED_TRACE(s["name"].get<std::string>() + " " + std::to_string(s["year"].get<int>()));
        Json detail = getJson("/mobilerest/mobile-rest-detail/" + std::to_string(s["styleId"].get<long long>()) +
                              "?submodel=x&submodelName=x&crrPageSize=25&priorityWidth=800");
        // The list and the detail come from different endpoints and must give equal values for
        // these four keys.
        for (const char* key : {"performance", "specs", "pros", "cons"}) EXPECT_EQ(s[key], detail[key]) << key;
        EXPECT_FALSE(s["pros"].get<std::string>().empty());
    }

    Json facetsOnly = getJson("/mobilerest/mobile-rest-model/stylesandfacets?make=Dunmore&facetsOnly=true&");
    EXPECT_TRUE(facetsOnly["styles"].empty());
    // One make was selected, so the facet that groups models by make has a single entry.
    EXPECT_EQ(facetsOnly["facet-models-by-make"].size(), 1u);

    auto res = client->Post("/mobilerest/mobile-rest-model/styles",
                            R"([{"styleId":200100030,"subModelIdentifier":"sedan","publicationState":"USED"},{},
                                {"styleId":1},{"styleId":200100001}])",
                            "application/json");
    ASSERT_EQ(res->status, 200);
    Json styles = Json::parse(res->body)["styles"];
    // Four entries were sent: the empty one and the unknown id 1 drop out, and the other two keep
    // their order.
    ASSERT_EQ(styles.size(), 2u) << "empty and unknown entries are skipped";
    EXPECT_EQ(styles[0]["styleId"], 200100030);
    EXPECT_EQ(styles[1]["styleId"], 200100001);
    EXPECT_EQ(client->Post("/mobilerest/mobile-rest-model/styles", "{}", "application/json")->status, 400);
}

}  // namespace
}  // namespace backend::test

namespace backend::test {
namespace {

TEST_F(BackendTest, GroupedInventoryCountsAddUpAcrossGroupsDealersAndFacets) {
    const std::string query = "?zip=62701&range=150&view=mobile&years=2015,2016";
    // groupItemsSize=1 limits each group to one listing, while the group's totalCount still counts
    // all its cars.
    Json grouped = getJson("/api/inventory/v1/Aurelia/Tessaro/dealers/newda/list/" + query +
                           "&pageNum=1&pageSize=25&groupItemsSize=1&facetCounts=true");
    ASSERT_GT(grouped["totalCount"].get<int>(), 0);
    int sum = 0;
    for (const Json& g : grouped["vehicleInventoryGroups"]) {
        sum += g["totalCount"].get<int>();
        ASSERT_EQ(g["vehicleInventoryItems"].size(), 1u);
        EXPECT_EQ(g["vehicleInventoryItems"][0]["type"], "NEW");
        // groupField holds the dealer id that the path for a single dealer takes. Both routes must
        // count the same cars.
        Json dealer = getJson("/api/inventory/v1/Aurelia/Tessaro/dealer/" + g["groupField"].get<std::string>() +
                              "/newda/list/" + query + "&pageNum=1&pageSize=100");
        EXPECT_EQ(dealer["totalCount"], g["totalCount"]);
    }
    // The sum comes from one page of 25 groups, so it matches the overall count only while the
    // dealers found fit on that page.
    EXPECT_EQ(grouped["groupItemsTotalCount"], sum);
    int trims = 0;
    for (const Json& t : grouped["vehicleInventoryFacetCounts"]["trim"]) trims += t["count"].get<int>();
    // The trim counts add up to the same sum, so each car falls under one trim.
    EXPECT_EQ(trims, sum);
    Json facetsOnly = getJson("/api/inventory/v1/Aurelia/Tessaro/dealers/newda/list/" + query +
                              "&pageNum=0&pageSize=0&groupItemsSize=0&facetCounts=true");
    EXPECT_TRUE(facetsOnly["vehicleInventoryGroups"].empty());
    // With page and item sizes of 0 no groups are returned, yet the count still covers the full
    // result.
    EXPECT_EQ(facetsOnly["groupItemsTotalCount"], sum);
}

TEST_F(BackendTest, UsedInventoryHonoursRangesAndMatchesItsFacetItems) {
    const std::string base = "/api/inventory/v3/uda/getInventories/?zipcode=62701&range=100&make=Aurelia&model=Solenne&pageNumber=1&pageSize=500&years=2014";
    Json all = getJson(base + "&sortBy=price");
    int total = all["totalCount"];
    ASSERT_GT(total, 0);
    Json items = getJson("/api/inventory/v3/uda/getInventoryPartialItems/?zipcode=62701&range=100&make=Aurelia&model=Solenne&pageNumber=1&pageSize=500&years=2014");
    // The facet items are answered one for each matching listing, so their number equals the total
    // of the full search.
    EXPECT_EQ(items["inventoryPartialItemDtoList"].size(), static_cast<std::size_t>(total));
    double last = 0;
    for (const Json& l : all["inventory"]) {
        double price = std::stod(l["price"].get<std::string>());
        EXPECT_GE(price, last);
        last = price;
        EXPECT_NE(l["type"], "NEW");
    }
    // After the loop last holds the highest price. The upper limit is set 1 below it, for example
    // -1:18499 for 18500, so the dearest listing drops out and the count must fall.
    Json cheap = getJson(base + "&sortBy=price&priceRange=-1:" + std::to_string(static_cast<long long>(last) - 1));
    EXPECT_LT(cheap["totalCount"].get<int>(), total);
}

TEST_F(BackendTest, BadInputListingsStayAtTheirOwnLot) {
    // The lot at 99501 carries the odd listings (ids "-990…"); a listing whose lot is not on file is within no
    // radius, so none of them reaches a search elsewhere.
    const std::string query = "make=Aurelia&model=Solenne&pageNumber=1&pageSize=500&years=2015&sortBy=price";
    Json there = getJson("/api/inventory/v3/uda/getInventories/?zipcode=99501&range=25&" + query);
    std::set<std::string> ids;
    for (const Json& l : there["inventory"]) ids.insert(l["inventoryId"].get<std::string>());
    EXPECT_TRUE(ids.count("U-990002") && ids.count("C-990003") && ids.count("U-990004") && ids.count("U-990005"));
    // This listing must be missing even from the search around 99501.
    EXPECT_FALSE(ids.count("U-990001"));
    // Their facet items are answered too (a listing without a body type or transmission reads as null), one
    // item for each listing, so a count made of them agrees with the list.
    Json odd = getJson("/api/inventory/v3/uda/getInventoryPartialItems/?zipcode=99501&range=25&" + query);
    EXPECT_EQ(odd["inventoryPartialItemDtoList"].size(), there["inventory"].size());
    Json here = getJson("/api/inventory/v3/uda/getInventories/?zipcode=62701&range=50&" + query);
    // These ids start with one letter, so "-990" sits at position 1. Searching backwards from
    // there returns 1 for such an id and something else for others.
    for (const Json& l : here["inventory"]) EXPECT_NE(l["inventoryId"].get<std::string>().rfind("-990", 1), 1u) << l["inventoryId"];
    Json items = getJson("/api/inventory/v3/uda/getInventoryPartialItems/?zipcode=62701&range=50&" + query);
    EXPECT_EQ(items["inventoryPartialItemDtoList"].size(), here["inventory"].size());
}

}  // namespace
}  // namespace backend::test

namespace backend::test {
namespace {

// Pages are numbered from 0. The test walks through them two reviews at a time and then opens the
// details of the first one.
TEST_F(BackendTest, OwnerReviewsPageSortAndOpenTheirRatings) {
    const std::string base = "/mobilerest/mobile-rest-reviews/aurelia/solenne/2015/sedan/crr/";
    Json first = getJson(base + "0?pageSize=2&sort=HIGHEST_RATING")["crrReviews"];
    int total = first["totalConsumerReviewCount"];
    ASSERT_GT(total, 2);
    std::set<std::string> seen;
    // Starts at 6 so that the first rating has a limit to meet; later ones may not rise above
    // their predecessor.
    double last = 6;
    for (int p = 0; p * 2 < total; ++p) {
        Json page = getJson(base + std::to_string(p) + "?pageSize=2&sort=HIGHEST_RATING")["crrReviews"];
        // With 5 reviews there are pages 0, 1 and 2. Page 1 says more is coming since 4 < 5, page
        // 2 does not since 6 < 5 is false.
        EXPECT_EQ(page["moreComing"], (p + 1) * 2 < total) << "page " << p;
        for (const Json& r : page["reviews"]) {
            EXPECT_TRUE(seen.insert(r["reviewId"]).second);
            EXPECT_LE(r["overallRating"].get<double>(), last);
            last = r["overallRating"];
        }
    }
    EXPECT_EQ(static_cast<int>(seen.size()), total);

    Json ratings = getJson("/api/vehiclereviews/v2/" + first["reviews"][0]["reviewId"].get<std::string>() + "?fmt=json");
    ASSERT_GE(ratings["ratings"].size(), 8u);
    EXPECT_EQ(ratings["ratings"][0]["type"], "PERFORMANCE");
    // The same rating is read from the summary and from the details, which ties the two endpoints
    // together.
    EXPECT_EQ(ratings["ratings"][0]["value"], first["reviews"][0]["performance"]);
    getJson("/api/vehiclereviews/v2/R-0?fmt=json", 404);
}

TEST_F(BackendTest, DealerReviewsNeedTheDealersState) {
    // The path gives the state, the dealer's location id and the page number.
    Json reviews = getJson("/mobilerest/mobile-rest-reviews/drr/IL/71/0?pageSize=25&sort=DATE");
    long long previous = std::numeric_limits<long long>::max();
    for (const Json& r : reviews["drrReviews"]["reviews"]) {
        EXPECT_LE(r["publicationDate"].get<long long>(), previous) << "newest first";
        previous = r["publicationDate"];
    }
    // The dealer's reviews fit on one page of 25, so the list is as long as the total.
    EXPECT_EQ(reviews["drrReviews"]["reviews"].size(), reviews["drrReviews"]["totalConsumerReviewCount"].get<std::size_t>());
    // The location exists, but not in Texas. The state has to match, or the answer is 404.
    getJson("/mobilerest/mobile-rest-reviews/drr/TX/71/0", 404);
    // An unknown style id is an error, unlike a known style without ratings, which is checked
    // next.
    getJson("/mobilerest/mobile-rest-safety/99", 404);
    // A style of the untested model year: an empty object.
    EXPECT_EQ(getJson("/mobilerest/mobile-rest-safety/200100694"), Json::object());
    // A review whose details carry a type beyond the eight.
    Json extra = getJson("/api/vehiclereviews/v2/R-20010?fmt=json");
    // The additional rating comes last, at index 8, after the eight usual types.
    ASSERT_EQ(extra["ratings"].size(), 9u);
    EXPECT_EQ(extra["ratings"][8]["type"], "TOWING");
}

}  // namespace
}  // namespace backend::test

namespace backend::test {
namespace {

TEST_F(BackendTest, PricesAddUpWithOptionsAndTheConfiguratorFollowsItsRules) {
    const std::string style = "200100030";
    Json config = getJson("/mobilerest/api/vehicle/styleconfig/" + style + "?fmt=json")[style];
    int base = config["price"]["baseMSRP"];
    int tech = config["featuresMap"]["OPT-101"]["price"]["baseMSRP"];
    Json priced = getJson("/api/grp/grpservice/calculatenewgrp?zip=62701&fmt=json&styleid=" + style + "&optionid=OPT-101");
    // The quoted total must be the base price from the configuration plus that of the chosen
    // option, so both endpoints have to use the same figures.
    EXPECT_EQ(priced["grp"]["totalWithOptions"]["baseMSRP"], base + tech);

    // Adaptive cruise needs the technology package; the two roofs exclude each other.
    Json cruise = getJson("/api/configurator/withOptions?zip=62701&styleid=" + style + "&selected=OPT-107&optionid=OPT-107&fmt=json");
    // The reply names what the user has to add, here the package that the selected option depends
    // on.
    EXPECT_EQ(cruise["furtherAdditions"], Json::array({"OPT-101"}));
    Json roof = getJson("/api/configurator/withOptions?zip=62701&styleid=" + style +
                        "&selected=OPT-105&optionid=OPT-104&optionid=OPT-105&fmt=json");
    EXPECT_EQ(roof["furtherRemovals"], Json::array({"OPT-104"}));
    Json dropped = getJson("/api/configurator/withOptions?zip=62701&styleid=" + style +
                           "&deselected=OPT-101&optionid=OPT-107&fmt=json");
    // The same rule from the other side: deselecting the package removes the option that needs it.
    EXPECT_EQ(dropped["furtherRemovals"], Json::array({"OPT-107"}));
    getJson("/api/configurator/withOptions?zip=62701&styleid=" + style + "&selected=OPT-999&fmt=json", 400);
    // Colours are configured too: a second exterior colour replaces the first, and its price counts.
    std::vector<std::string> exteriors;
    for (const auto& [id, feature] : config["featuresMap"].items())
        if (feature["equipmentClass"] == "COLOR" &&
            feature["attributeGroups"]["COLOR_TYPE"]["attributes"]["COLOR_TYPE"]["value"] == "EXTERIOR")
            exteriors.push_back(id);
    // Two exterior colours are needed below, one to start with and one to replace it.
    ASSERT_GE(exteriors.size(), 2u);
    auto colourPrice = [&](const std::string& id) { return config["featuresMap"][id]["price"]["baseMSRP"].get<int>(); };
    const std::string configurator = "/api/configurator/withOptions?zip=62701&styleid=" + style;
    Json first = getJson(configurator + "&selected=" + exteriors[0] + "&optionid=" + exteriors[0] + "&fmt=json");
    EXPECT_EQ(first["selectedOption"], exteriors[0]);
    Json second = getJson(configurator + "&selected=" + exteriors[1] + "&optionid=" + exteriors[0] + "&optionid=" +
                          exteriors[1] + "&fmt=json");
    EXPECT_EQ(second["furtherRemovals"], Json::array({exteriors[0]}));
    // Base price and charges are the same in both totals and cancel out, so the difference must
    // equal the gap between the two colour prices. Counting the replaced colour as well would
    // break this.
    EXPECT_EQ(second["grp"]["totalWithOptions"]["baseMSRP"].get<int>() - first["grp"]["totalWithOptions"]["baseMSRP"].get<int>(),
              colourPrice(exteriors[1]) - colourPrice(exteriors[0]));

    // Worse condition, lower used value; the certified price is a bare number.
    auto used = [&](const char* condition) {
        // Style, ZIP and mileage are fixed, so the values differ by condition alone.
        return getJson(std::string("/api/grp/grpservice/calculateusedgrp?zip=62701&fmt=json&styleid=200100001&mileage=30000&condition=") +
                       condition)["grp"]["totalWithOptions"]["usedGrpRetail"].get<int>();
    };
    EXPECT_GT(used("OUTSTANDING"), used("CLEAN"));
    EXPECT_GT(used("CLEAN"), used("DAMAGED"));
    auto certified = client->Get("/api/grp/grpservice/findcertifiedpriceforstyle?zip=62701&styleid=200100030&mileage=30000&condition=CLEAN");
    ASSERT_TRUE(certified);
    EXPECT_GT(std::stoi(certified->body), 0);
    // Parsing with exceptions turned off gives a discarded value for invalid text, and that is not
    // a number either.
    EXPECT_TRUE(Json::parse(certified->body, nullptr, false).is_number()) << "a bare number, not an object";

    // The ZIP is required for a price; leaving it out gives 400.
    getJson("/api/grp/grpservice/calculatenewgrp?fmt=json&styleid=" + style, 400);
    EXPECT_TRUE(getJson("/mobilerest/mobile-rest-incentives/200100001/62701")["incentives"].empty()) << "2012 is not sold new";
    EXPECT_TRUE(getJson("/calculators/rest/calculator/getcalculatorresults/?salesTaxRate=zipcode:00000").empty());

    // Frugal new styles carry a tax credit; some offers fall outside the usual categories, and some
    // leases pay lease cash while others have none.
    EXPECT_EQ(getJson("/mobilerest/mobile-rest-lre/200100366/62701?ps=new")["federalTaxCredit"], 2500);
    EXPECT_EQ(getJson("/mobilerest/mobile-rest-lre/200100366/62701?ps=used")["federalTaxCredit"], 0);
    EXPECT_EQ(getJson("/mobilerest/mobile-rest-lre/200100374/62701?ps=new")["federalTaxCredit"], 2500);
    // Collects the offers by group name, taking the first subcategory of each group.
    auto incentives = [&](const char* styleId) {
        std::map<std::string, Json> byGroup;
        Json reply = getJson(std::string("/mobilerest/mobile-rest-incentives/") + styleId + "/62701");
        for (const Json& g : reply["incentives"]) byGroup[g["name"].get<std::string>()] = g["subcategories"][0]["incentives"];
        return byGroup;
    };
    auto both = incentives("200100366");
    // Checked before the groups are read, because indexing the map with a missing name would
    // insert an empty value instead of failing.
    ASSERT_EQ(both.size(), 4u);
    EXPECT_EQ(both["LOYALTY"][0]["type"], "OTHER");
    EXPECT_FALSE(both["LOYALTY"][0]["userMessaging"].get<std::string>().empty());
    ASSERT_EQ(both["LEASING"].size(), 2u);
    // The key is left out where a lease has no cash, not set to 0, so readers must test for it
    // first.
    EXPECT_FALSE(both["LEASING"][0].contains("leaseCashAmount"));
    EXPECT_EQ(both["LEASING"][1]["leaseCashAmount"], 1000);
    auto odd = incentives("200100521");
    EXPECT_EQ(odd.size(), 3u);
    EXPECT_EQ(odd["LEASING"].size(), 1u);
}

}  // namespace
}  // namespace backend::test

namespace backend::test {
namespace {

TEST_F(BackendTest, TabletDetailKeepsTheAskedSubmodelAndTrimsCanSkipOtherYears) {
    Json detail = getJson("/mobilerest/mobile-rest-detail/3.0/200100030?submodel=sedan-x&submodelName=Sedan%20X"
                          "&crrPageSize=25&priorityWidth=800&details=LEAD_PHOTO,EDITORIAL_REVIEW,SAFETY,FEATURES,TECHNOLOGY");
    EXPECT_EQ(detail["styleId"], 200100030);
    // The submodel names come back as asked, although "sedan-x" differs from the "sedan" used for
    // this style elsewhere.
    EXPECT_EQ(detail["subModelIdentifier"], "sedan-x");
    EXPECT_EQ(detail["subModel"], "Sedan X");
    for (const Json& rating : detail["iihs"]) EXPECT_NE(rating.get<std::string>().find(":::"), std::string::npos);

    Json all = getJson("/mobilerest/mobile-rest-trim/100500004?smId=sedan&ps=NEW&skipOtherYears=FALSE&includeStyleFeatures=false");
    Json one = getJson("/mobilerest/mobile-rest-trim/100500004?smId=sedan&ps=NEW&skipOtherYears=TRUE&includeStyleFeatures=false");
    // The two requests differ in skipOtherYears alone, so the additional years must come from that
    // flag.
    EXPECT_GT(all["years"].size(), 1u);
    ASSERT_EQ(one["years"].size(), 1u);
    EXPECT_EQ(one["years"][0]["modelYearId"], 100500004);
    // A feature may be listed as common only if each trim has it too.
    for (const Json& f : all["commonFeatures"]) {
        for (const Json& trim : all["trims"]) {
            EXPECT_NE(std::find(trim["features"].begin(), trim["features"].end(), f), trim["features"].end()) << f;
        }
    }
    getJson("/mobilerest/mobile-rest-trim/1?smId=sedan&ps=NEW", 404);
}

TEST_F(BackendTest, UsedListingsAreSecondGoOffersWithAndWithoutAGuaranteedPrice) {
    Json page = getJson("/api/inventory/v3/uda/getInventories/?zipcode=62701&range=100&make=Aurelia&model=Solenne"
                        "&pageNumber=1&pageSize=500&years=2015&sortBy=uda");
    // Maps a stock number to its offer flag and its guaranteed price. Both are text in the reply,
    // and a missing field is read as an empty string.
    std::map<std::string, std::pair<std::string, std::string>> byStock;
    for (const auto& item : page["inventory"])
        byStock[item.value("stockId", "")] = {item.value("usedAnchorInventory", ""), item.value("guaranteedPrice", "")};
    // Must hold before the map is indexed, since a missing stock number would otherwise be
    // inserted with empty values.
    ASSERT_TRUE(byStock.count("U5002") && byStock.count("U5130") && byStock.count("U5010"));
    EXPECT_EQ(byStock["U5002"].first, "true");  // with a guaranteed price
    EXPECT_NE(byStock["U5002"].second, "N/A");
    // A listing can be an offer without having a guaranteed price. The price then reads N/A, as it
    // does for the listing below that is no offer.
    EXPECT_EQ(byStock["U5130"], std::make_pair(std::string("true"), std::string("N/A")));
    EXPECT_EQ(byStock["U5010"], std::make_pair(std::string("false"), std::string("N/A")));
}

}  // namespace
}  // namespace backend::test
