// Recording, scripted replies, held replies and the HTTP form of the control interface.
#include <chrono>
#include <future>
#include <thread>

#include "backend/src/DataStore.h"
#include "backend/src/Query.h"
#include "tests/backend/server/BackendTestSupport.h"

namespace backend::test {
namespace {

using namespace std::chrono_literals;

const char* const kZip = "/api/region/zip/62701";

// Covers what the log keeps of a request. The query is stored raw, down to its trailing '&', while
// paramValues splits it and returns repeated keys in order. Header names are looked up without
// regard to case.
TEST_F(BackendTest, RecordsMethodPathQueryHeadersAndBody) {
    httplib::Headers headers = {{"Referer", "http://publisher.example.test/"}};
    client->Get("/mobilerest/mobile-rest-vd/status?submodels=A;b;2015;c;NEW&submodels=A;b;2014;c;USED&", headers);
    client->Post("/api/lead/v1/new?x=1", R"({"vin":"ZA1"})", "application/json");

    auto log = server.requests();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].method, "GET");
    EXPECT_EQ(log[0].path, "/mobilerest/mobile-rest-vd/status");
    EXPECT_EQ(log[0].paramValues("submodels"), (std::vector<std::string>{"A;b;2015;c;NEW", "A;b;2014;c;USED"}));
    EXPECT_EQ(log[0].query.back(), '&');
    EXPECT_EQ(log[0].header("referer"), "http://publisher.example.test/");
    EXPECT_EQ(log[1].method, "POST");
    EXPECT_EQ(log[1].body, R"({"vin":"ZA1"})");
    EXPECT_EQ(log[1].header("Content-Type"), "application/json");
    EXPECT_LT(log[0].sequence, log[1].sequence);
    // An unknown path is recorded and answered 404.
    EXPECT_EQ(client->Get("/api/nowhere")->status, 404);
    // The pattern matches the lead POST and the unknown path, but not the /mobilerest request,
    // hence 2 of the 3.
    EXPECT_EQ(server.requestsTo("/api/*").size(), 2u);
}

TEST(QueryTest, DecodesLenientlyAndKeepsRepeatedKeys) {
    // Shows the lenient rules together: '+' stays a plus and does not become a blank, valid
    // escapes are decoded, broken ones such as "%zz%4" stay as written, empty parts between '&'
    // are dropped, and a key without '=' gets an empty value.
    Pairs p = Query::parse("a=1+2&b=%20x%2Fy&&sort=dealer_tier:desc&sort=distance:asc&bad=%zz%4&flag&");
    Pairs expected = {{"a", "1+2"}, {"b", " x/y"}, {"sort", "dealer_tier:desc"}, {"sort", "distance:asc"},
                      {"bad", "%zz%4"}, {"flag", ""}};
    EXPECT_EQ(p, expected);
    // Segments are decoded one by one, and the empty ones from doubled or trailing slashes
    // disappear.
    EXPECT_EQ(Query::segments("/a/Sedan%20Hybrid//b/"), (std::vector<std::string>{"a", "Sedan Hybrid", "b"}));
}

TEST_F(BackendTest, ScriptsChangeStatusBodyAndContentType) {
    // The content type has a field of its own; other headers go through the map.
    ScriptedReply reply;
    reply.status = 503;
    reply.body = "down";
    reply.contentType = "text/html";
    reply.headers["Cache-Control"] = "max-age=60";
    server.script("GET", kZip, reply);
    auto res = client->Get(kZip);
    EXPECT_EQ(res->status, 503);
    EXPECT_EQ(res->body, "down");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/html");
    EXPECT_EQ(res->get_header_value("Cache-Control"), "max-age=60");
    // Other methods and paths are not affected.
    EXPECT_EQ(client->Get("/api/region/zip/78701")->status, 200);
    server.clearScripts();
    EXPECT_EQ(client->Get(kZip)->status, 200);
}

TEST_F(BackendTest, ScriptCountsPrefixesAndPrecedence) {
    ScriptedReply once;
    once.status = 500;
    once.times = 1;
    // "*" stands for any method, and the trailing star makes the path a prefix. With times set to
    // 1, the second GET falls through to the normal reply.
    server.script("*", "/api/region/*", once);
    EXPECT_EQ(client->Get(kZip)->status, 500);
    EXPECT_EQ(client->Get(kZip)->status, 200) << "a script with a count is used up";

    ScriptedReply older, newer;
    older.status = 502;
    newer.status = 202;
    server.script("GET", kZip, older);
    server.script("GET", kZip, newer);
    EXPECT_EQ(client->Get(kZip)->status, 202) << "the newest script wins";
    // The normal handling answers here: the path exists but does not take POST, so the status is
    // 405 and not 404.
    EXPECT_EQ(client->Post(kZip, "", "text/plain")->status, 405) << "a GET script leaves POST alone";
}

TEST_F(BackendTest, BrokenBodiesAreWhatTheyClaim) {
    ScriptedReply malformed;
    malformed.malformed = true;
    // With a count of 1 each script is spent by its own request and cannot answer the ones after
    // it.
    malformed.times = 1;
    server.script("GET", kZip, malformed);
    auto bad = client->Get(kZip);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 200);
    // Parsing with exceptions turned off returns a discarded value for bad JSON, which is what a
    // malformed reply has to produce. Its status stays 200, so a client cannot tell from the
    // status.
    EXPECT_TRUE(Json::parse(bad->body, nullptr, false).is_discarded());

    ScriptedReply padded;
    // padTo is the size of the whole body, 3,145,728 bytes here, not an amount added to it.
    padded.padTo = 3 * 1024 * 1024;
    padded.times = 1;
    server.script("GET", kZip, padded);
    auto big = client->Get(kZip);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->body.size(), padded.padTo);
    EXPECT_FALSE(Json::parse(big->body, nullptr, false).is_discarded()) << "padding keeps JSON valid";

    ScriptedReply truncated;
    truncated.truncated = true;
    truncated.body = std::string(20000, 'x');
    server.script("GET", kZip, truncated);
    std::string received;
    // A failed request leaves no response to read, so this callback collects the bytes that did
    // arrive. Returning true asks for more, so the break comes from the server and not from the
    // client.
    auto cut = client->Get(kZip, [&](const char* data, size_t n) {
        received.append(data, n);
        return true;
    });
    EXPECT_FALSE(cut) << "a body shorter than its Content-Length is a transport error";
    EXPECT_LT(received.size(), 20000u);
}

TEST_F(BackendTest, ClosedConnectionAndRefusedConnectionFailTheClient) {
    ScriptedReply close;
    close.closeConnection = true;
    server.script("GET", kZip, close);
    auto res = client->Get(kZip);
    EXPECT_FALSE(res);
    EXPECT_EQ(server.requestsTo(kZip).size(), 1u) << "the request is still recorded";

    // Nothing accepts connections at this address, so the error is Connection. That differs from
    // the case above, where the server took the request, logged it and then closed.
    std::string refusing = FixtureBackend::refusingBaseUrl();
    httplib::Client nobody(refusing);
    nobody.set_connection_timeout(2, 0);
    auto refused = nobody.Get("/");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), httplib::Error::Connection);
}

TEST_F(BackendTest, DelayAndDripStillDeliverTheWholeBody) {
    // The normal body is fetched before the script is set, to have something to compare with.
    std::string normal = client->Get(kZip)->body;
    ScriptedReply slow;
    slow.delay = 150ms;
    slow.dripInterval = 5ms;
    // After the delay the body goes out in pieces of 8 bytes, 5 ms apart; 80 bytes would take ten
    // pieces. Just the lower time bound is checked below, because the upper one depends on the
    // machine.
    slow.dripBytes = 8;
    server.script("GET", kZip, slow);
    auto start = std::chrono::steady_clock::now();
    auto res = client->Get(kZip);
    ASSERT_TRUE(res);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);
    EXPECT_EQ(res->body, normal);
}

TEST_F(BackendTest, HeldRequestsWaitForRelease) {
    server.hold("/api/wtf/v1/route/*");
    // std::launch::async matters: a deferred task would not send its request until get(), and
    // waitForHeld would have nothing to see. The task has its own client because the test goes on
    // using the shared one meanwhile.
    auto pending = std::async(std::launch::async, [&] {
        httplib::Client c("127.0.0.1", server.port());
        c.set_read_timeout(10, 0);
        auto r = c.Get("/api/wtf/v1/route/U/?path=/ios/price_unlock&sessionId=S");
        return r ? r->status : -1;
    });
    // Waits until the request has reached the server. Without this, the check on the next line
    // could pass simply because the request had not been sent yet.
    ASSERT_TRUE(server.waitForHeld("/api/wtf/v1/route/*", 1));
    EXPECT_EQ(pending.wait_for(0s), std::future_status::timeout);
    EXPECT_EQ(client->Get(kZip)->status, 200) << "other paths are not held";
    server.release("/api/wtf/v1/route/*");
    EXPECT_EQ(pending.get(), 200);
    EXPECT_EQ(server.heldCount("/api/wtf/v1/route/*"), 0u);
}

TEST_F(BackendTest, StopEndsHeldRequestsWithoutAReply) {
    server.hold(kZip);
    auto pending = std::async(std::launch::async, [&] {
        httplib::Client c("127.0.0.1", server.port());
        return static_cast<bool>(c.Get(kZip));
    });
    ASSERT_TRUE(server.waitForHeld(kZip, 1));
    // Stopping has to end the held request, or pending.get() would block until the client's read
    // timeout.
    server.stop();
    EXPECT_FALSE(pending.get());
    EXPECT_FALSE(server.isRunning());
    server.start();  // restartable; TearDown stops it again
    // A new client is made from the current port, since the shared one still has the port read in
    // SetUp.
    EXPECT_EQ(httplib::Client("127.0.0.1", server.port()).Get(kZip)->status, 200);
}

// Offline (in process or over HTTP) every request, a held one included, ends without a reply;
// control requests are still answered, and answering again needs no restart.
TEST_F(BackendTest, OfflineClosesEveryConnectionUntilOnlineAgain) {
    server.hold(kZip);
    auto pending = std::async(std::launch::async, [&] {
        httplib::Client c("127.0.0.1", server.port());
        return static_cast<bool>(c.Get(kZip));
    });
    ASSERT_TRUE(server.waitForHeld(kZip, 1));
    server.setOffline(true);
    EXPECT_FALSE(pending.get()) << "a held request ends when the server goes offline";
    // Lifts the hold, so that the GETs of this path further down are answered at once when the
    // server is online again.
    server.release(kZip);
    EXPECT_FALSE(client->Get(kZip));
    EXPECT_FALSE(client->Post("/api/lead/v1/new", "{}", "application/json"));
    EXPECT_EQ(client->Get("/__control/health")->status, 200);
    EXPECT_TRUE(server.isOffline());
    // There are three ways back online or off: DELETE ends the offline state, POST begins it, and
    // a reset ends it along with the rest of the control state.
    EXPECT_EQ(client->Delete("/__control/offline")->status, 200);
    EXPECT_EQ(client->Get(kZip)->status, 200);
    EXPECT_EQ(client->Post("/__control/offline", "", "text/plain")->status, 200);
    EXPECT_FALSE(client->Get(kZip));
    EXPECT_EQ(client->Post("/__control/reset", "", "text/plain")->status, 200);
    EXPECT_FALSE(server.isOffline()) << "a reset answers again";
    EXPECT_EQ(client->Get(kZip)->status, 200);
}

TEST_F(BackendTest, WaitForRequestSeesRequestsFromOtherThreads) {
    // The request may arrive before or after the wait begins, and it has to be found either way.
    std::thread t([&] { httplib::Client("127.0.0.1", server.port()).Get("/zvw/zvw1x1.gif?eventtype=tap"); });
    auto hit = server.waitForRequest([](const RecordedRequest& r) { return r.param("eventtype") == "tap"; });
    t.join();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->path, "/zvw/zvw1x1.gif");
    // When nothing matches within the time given, the result is empty, and that is no error.
    EXPECT_FALSE(server.waitForRequest([](const RecordedRequest& r) { return r.path == "/never"; }, 10ms));
}

// Dates relative to today in the data follow the server's clock, which control requests can set.
TEST(BackendClockTest, RelativeDatesCountFromTheServersClock) {
    FixtureBackend server;
    // The clock gives seconds since 1970 in UTC.
    server.setClock([] { return 1768478400.0; });  // 2026-01-15 12:00 UTC
    server.start();
    httplib::Client client("127.0.0.1", server.port());
    // Asks the server again on each call, so a changed clock shows without a restart. A failed
    // request or an empty list gives "(none)", which makes the comparison fail readably instead of
    // throwing.
    auto expiry = [&] {
        auto res = client.Get("/api/uinventory/getvehicleinventoriesforids?inventoryIds=U-900003");
        Json j = Json::parse(res ? res->body : "", nullptr, false);
        return j.is_discarded() || j["resultsList"].empty() ? std::string("(none)")
                                                            : j["resultsList"][0].value("gpexperiationDate", "");
    };
    EXPECT_EQ(expiry(), "2026-01-22");  // a week on
    EXPECT_EQ(client.Post("/__control/clock?now=1940913900", "", "text/plain")->status, 200);  // 2031-07-04
    EXPECT_EQ(expiry(), "2031-07-11");
    EXPECT_EQ(client.Post("/__control/clock?now=soon", "", "text/plain")->status, 400);
    // Removing the clock set over HTTP brings back the one given to setClock, not the machine's
    // time, so the first date returns.
    EXPECT_EQ(client.Delete("/__control/clock")->status, 200);
    EXPECT_EQ(expiry(), "2026-01-22");
}

// Every guaranteed price and incentive in the data is live whatever day the server's clock shows:
// guaranteed prices end today or later, offers have begun and have not ended.
TEST(BackendClockTest, TheMarketIsLiveAtFarApartClocks) {
    auto data = DataStore::load(DataStore::defaultDirectory());
    std::string ids;
    for (const Json& l : data->listings()) {
        // "N/A" marks a listing without a guaranteed price, and a missing key is treated the same
        // way.
        if (l.value("guaranteedPrice", "N/A") != "N/A") ids += (ids.empty() ? "" : ",") + l["inventoryId"].get<std::string>();
    }
    // This is the length of the joined text; the number of listings is checked on the reply below.
    ASSERT_GT(ids.size(), 100u);
    struct Clock {
        double now;
        const char* today;
    };
    // Two days more than fourteen years apart catch dates fixed in the data: a start in 2020 would
    // fail at the first clock, and an end in 2030 at the second.
    for (Clock clock : {Clock{1547130600.0, "2019-01-10"}, Clock{2005560600.0, "2033-07-21"}}) {
        FixtureBackend server;
        // The lambda keeps its own copy of the clock, so it does not depend on the loop variable.
        server.setClock([clock] { return clock.now; });
        server.start();
        httplib::Client client("127.0.0.1", server.port());
        auto res = client.Get(("/api/uinventory/getvehicleinventoriesforids?inventoryIds=" + ids).c_str());
        Json listings = Json::parse(res ? res->body : "", nullptr, false);
        ASSERT_FALSE(listings.is_discarded());
        ASSERT_GT(listings["resultsList"].size(), 100u);
        for (const Json& l : listings["resultsList"]) {
            std::string expiry = l.value("gpexperiationDate", "");
            // The length is checked because the dates are compared as text. That matches their
            // order in time only when both have the form YYYY-MM-DD: "2033-07-28" sorts after
            // "2033-07-21", whereas an empty text would sort before both.
            EXPECT_EQ(expiry.size(), 10u) << l["inventoryId"] << " " << expiry;
            EXPECT_GE(expiry, clock.today) << l["inventoryId"];
        }
        for (const char* style : {"200100026", "200100366", "200100521"}) {
            auto reply = client.Get((std::string("/mobilerest/mobile-rest-incentives/") + style + "/62701").c_str());
            Json incentives = Json::parse(reply ? reply->body : "", nullptr, false);
            ASSERT_FALSE(incentives.is_discarded());
            ASSERT_FALSE(incentives["incentives"].empty()) << style;
            for (const Json& group : incentives["incentives"]) {
                for (const Json& offer : group["subcategories"][0]["incentives"]) {
                    EXPECT_LE(offer["startDate"].get<std::string>(), clock.today) << offer["id"];
                    EXPECT_GE(offer["endDate"].get<std::string>(), clock.today) << offer["id"];
                    EXPECT_EQ(offer["endDate"].get<std::string>().size(), 10u);
                }
            }
        }
    }
}

// Repeats the in-process controls through their HTTP form: scripts, the request log, holds,
// campaign routes and the reset.
TEST_F(BackendTest, ControlOverHttp) {
    auto post = [&](const std::string& target, const std::string& body = "") {
        return client->Post(target.c_str(), body, "application/json");
    };
    ASSERT_EQ(post("/__control/scripts", R"({"method":"GET","path":"/api/region/zip/62701","status":500,"times":1})")->status, 200);
    EXPECT_EQ(client->Get(kZip)->status, 500);
    EXPECT_EQ(client->Get(kZip)->status, 200);
    EXPECT_EQ(post("/__control/scripts", R"({"status":500})")->status, 400) << "a script needs a path";

    Json log = Json::parse(client->Get("/__control/requests?path=/api/region/*")->body);
    // The two are the GETs answered 500 and 200; the script requests around them leave no trace in
    // the log.
    ASSERT_EQ(log.size(), 2u) << "control requests are not recorded";
    EXPECT_EQ(log[0]["path"], kZip);
    // The length of 9 covers the two leading bytes, the blank and "binary". The byte 0xff cannot
    // occur in UTF-8, so the log has to cope with it before it can be written out as JSON.
    client->Post("/api/lead/v1/new", std::string("\xff\xfe binary", 9), "application/octet-stream");
    EXPECT_EQ(client->Get("/__control/requests")->status, 200) << "a body that is not UTF-8 still lists";
    EXPECT_EQ(client->Delete("/__control/requests")->status, 200);
    EXPECT_TRUE(server.requests().empty());

    ASSERT_EQ(post("/__control/hold?path=/api/region/zip/62701")->status, 200);
    // Uses a client of its own, because the shared one has to send the held and release requests
    // while this one waits.
    auto pending = std::async(std::launch::async, [&] {
        return httplib::Client("127.0.0.1", server.port()).Get(kZip)->status;
    });
    ASSERT_TRUE(server.waitForHeld(kZip, 1));
    EXPECT_EQ(Json::parse(client->Get("/__control/held?path=/api/region/zip/62701")->body)["count"], 1);
    post("/__control/release?path=/api/region/zip/62701");
    EXPECT_EQ(pending.get(), 200);

    // With the campaign set, the route answers with the given url; after the reset it answers with
    // the path it was asked for.
    post("/__control/ab?campaign=ad_free&url=/ad_free");
    EXPECT_EQ(getJson("/api/wtf/v1/route/U/?path=/ios/ad_free&sessionId=S")["url"], "/ad_free");
    post("/__control/reset");
    EXPECT_EQ(getJson("/api/wtf/v1/route/U/?path=/ios/ad_free&sessionId=S")["url"], "/ios/ad_free");
}

}  // namespace
}  // namespace backend::test

#include <curl/curl.h>

namespace backend::test {
namespace {

// libcurl as an independent Digest client: the status of one GET with the given credential.
long curlDigestGet(const std::string& url, const std::string& userPassword) {
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_DIGEST);
    curl_easy_setopt(curl, CURLOPT_USERPWD, userPassword.c_str());
    // The body is thrown away, but its full size must be returned, as libcurl takes a smaller
    // number for a write error. The plus turns the lambda into a plain function pointer, which the
    // variadic setopt call needs.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char*, size_t size, size_t n, void*) { return size * n; });
    long status = -1;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return status;
}

TEST_F(BackendTest, DigestChallengeAcceptsOnlyTheConfiguredCredential) {
    server.requireDigest("zemvale-dev", "rest", "s3cret", "/api/region/*");
    // The query is there on purpose: a Digest answer is computed over the request target including
    // its query, so the server has to check it against the same text.
    const std::string zip = server.baseUrl() + "/api/region/zip/62701?fmt=json";
    EXPECT_EQ(curlDigestGet(zip, "rest:s3cret"), 200);
    EXPECT_EQ(curlDigestGet(zip, "rest:wrong"), 401);
    EXPECT_EQ(curlDigestGet(server.baseUrl() + "/api/inventory/findzip?latitude=30.27&longitude=-97.74", ""), 200)
        << "other paths are not challenged";
    auto challenged = client->Get("/api/region/zip/62701");
    EXPECT_EQ(challenged->status, 401);
    // Looks for the realm alone, as the header carries other values besides it.
    EXPECT_NE(challenged->get_header_value("WWW-Authenticate").find("realm=\"zemvale-dev\""), std::string::npos);
    // The right and the wrong credential account for two requests each, a challenge and a retry,
    // and the plain GET adds another. The query on the first ones does not keep them from matching
    // the path.
    EXPECT_GE(server.requestsTo("/api/region/zip/62701").size(), 4u) << "challenges and retries are recorded";
    server.clearDigest();
    EXPECT_EQ(client->Get("/api/region/zip/62701")->status, 200);
}

}  // namespace
}  // namespace backend::test

namespace backend::test {
namespace {

// A POST with no body at all (no Content-Length), as `curl -X POST URL` sends it: status and body.
std::pair<long, std::string> curlBarePost(const std::string& url) {
    CURL* curl = curl_easy_init();
    std::string body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Changes just the method word. With no POST data configured, libcurl sends neither a body nor
    // a Content-Length, which is the case wanted here.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "POST");
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // The data is not null-terminated, so it is appended by length to the string passed through
    // CURLOPT_WRITEDATA.
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t n, void* out) {
        static_cast<std::string*>(out)->append(data, size * n);
        return size * n;
    });
    long status = -1;
    if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return {status, body};
}

TEST_F(BackendTest, ControlRequestsNeedNoBody) {
    // The parameters travel in the query, so an absent body must not be refused or waited for. The
    // campaign comes after the reset, which would undo it, and is still in force for the check
    // after the loop.
    for (const char* target : {"/__control/digest?realm=r&user=u&password=p", "/__control/reset",
                               "/__control/hold?path=/api/x", "/__control/release?path=/api/x",
                               "/__control/ab?campaign=ad_free&url=/ad_free"}) {
        auto [status, body] = curlBarePost(server.baseUrl() + target);
        EXPECT_EQ(status, 200) << target;
        EXPECT_EQ(body, R"({"ok":true})") << target;
    }
    EXPECT_EQ(getJson("/api/wtf/v1/route/U/?path=/ios/ad_free&sessionId=S")["url"], "/ad_free");
}

TEST_F(BackendTest, APortInUseIsAnErrorAtStart) {
    FixtureBackend::Options options;
    // The fixture's own server already listens on this port, so the second start has to throw. It
    // must also leave the second server not running and the first one still answering.
    options.port = server.port();
    FixtureBackend second(options);
    EXPECT_THROW(second.start(), std::runtime_error);
    EXPECT_FALSE(second.isRunning());
    EXPECT_EQ(client->Get("/__control/health")->status, 200);
}

}  // namespace
}  // namespace backend::test
