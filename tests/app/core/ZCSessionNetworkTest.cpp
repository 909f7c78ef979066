/*
 * Drives the GET, POST and download calls of ZCSessionNetwork against a FixtureServer and checks
 * what the callbacks receive, what the server sees and what is logged. A typical test scripts an
 * answer for a path, starts a call with an Outcome's callback, waits for idle, then reads the
 * Outcome and the recorded requests. The wait is needed because a started request answers
 * asynchronously; a call whose URL cannot be built answers at once. Relative paths depend on the
 * environment selected in the shared ZCNetworkConfiguration, which the fixture replaces before
 * each test.
 */
#include "app/core/ZCSessionNetwork.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZCNetworkIndicatorManager.h"
#include "os/base/Log.h"
#include "os/net/NetworkActivityIndicator.h"
#include "os/net/URLError.h"
#include "os/runtime/DispatchQueue.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/Testing.h"
#include "os/testing/LogCapture.h"

namespace {

// Records what a callback delivered. The callback may run on another thread, hence the mutex; the
// call count tells a missing callback from a repeated one.
struct Outcome {
    std::mutex mutex;
    int calls = 0;
    std::optional<os::Data> data;
    std::optional<os::Error> error;
    bool onMain = false;

    // The returned function holds a bare pointer to this Outcome, which must therefore stay alive
    // and in place until the callback has run.
    ZCSessionNetwork::DataCallback callback() {
        return [this](std::optional<os::Data> d, std::optional<os::Error> e) {
            std::lock_guard lock(mutex);
            ++calls;
            data = std::move(d);
            error = std::move(e);
            onMain = os::DispatchQueue::isMainThread();
        };
    }
    std::string body() {
        std::lock_guard lock(mutex);
        return data ? std::string(data->begin(), data->end()) : "<none>";
    }
};

// Gives each test its own server and client. The members exist before SetUp runs, so the server's
// base URL is available there, and the client is destroyed before the server it talks to.
class ZCSessionNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        os::NetworkActivityIndicator::reset();
        // Installing a new configuration also undoes an environment selected by an earlier test,
        // such as "Refusing" or "Nowhere".
        ZCNetworkConfiguration::setSharedConfiguration(os::make<ZCNetworkConfiguration>(
            os::Dictionary{{"Local", server.baseUrl()}, {"Refusing", os::testing::FixtureServer::refusingBaseUrl()}},
            "Local"));
    }
    void TearDown() override { os::NetworkActivityIndicator::reset(); }

    os::testing::FixtureServer server;
    ZCSessionNetwork client;
};

}  // namespace

TEST_F(ZCSessionNetworkTest, GetHandsOverTheBodyOffTheMainThread) {
    server.backend().script("GET", "/t/items", {.body = std::string(R"({"ok":true})")});
    Outcome outcome;
    // An unescaped "&" in the value would split the query into q, c and page, three parameters
    // where the server must see two.
    client.getDataWithURLParametersCallback("/t/items", os::Dictionary{{"q", "a b&c"}, {"page", 2}},
                                            outcome.callback());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(outcome.body(), R"({"ok":true})");
    EXPECT_FALSE(outcome.error);
    EXPECT_FALSE(outcome.onMain);

    auto requests = server.requestsTo("/t/items");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].param("q"), "a b&c");  // one parameter, not two
    EXPECT_EQ(requests[0].params.size(), 2u);
    EXPECT_EQ(ZCNetworkIndicatorManager::sharedInstance()->callsInProgress(), 0);
    EXPECT_FALSE(os::NetworkActivityIndicator::isVisible());
}

// Puts the line between success and failure at 400: 399 still delivers its body, 400 does not. For
// 404 the GET answers with neither data nor error, while the POST answers with an error whose code
// is 404. GET callers therefore have to treat missing data as the sign of failure.
TEST_F(ZCSessionNetworkTest, StatusDecidesTheOutcome) {
    struct Case {
        int status;
        const char* body;
        bool success;
    };
    const std::vector<Case> cases = {
        {200, "", true}, {204, "", true}, {302, "moved", true}, {399, "edge", true},
        {400, "x", false}, {404, "gone", false}, {500, "x", false},
    };
    for (const auto& c : cases) {
        // Clearing first keeps the previous status from answering; the "*" then lets one script
        // serve both the GET and the POST of this pass.
        server.backend().clearScripts();
        server.backend().script("*", "/t/status", {.status = c.status, .body = std::string(c.body)});
        // A fresh capture limits the count below to this status. It covers the GET as well, so the
        // single error line expected for a failed POST shows that the failed GET logs none.
        os::testing::LogCapture log;

        Outcome get;
        client.getDataWithURLParametersCallback("/t/status", std::nullopt, get.callback());
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(get.calls, 1) << c.status;
        EXPECT_FALSE(get.error) << c.status;  // a GET never turns a status into an error
        EXPECT_EQ(get.body(), c.success ? std::string(c.body) : "<none>") << c.status;

        Outcome post;
        client.postDataWithURLParametersUploadDataCallback("/t/status", std::nullopt, os::Data{'{', '}'},
                                                           post.callback());
        ASSERT_TRUE(os::testing::waitForIdle());
        EXPECT_EQ(post.calls, 1) << c.status;
        if (c.success) {
            EXPECT_FALSE(post.error) << c.status;
            // Tests presence, not content: the empty bodies of 200 and 204 must still arrive as
            // data.
            EXPECT_TRUE(post.data) << c.status;
            EXPECT_TRUE(log.linesAt(os::LogLevel::Error).empty()) << c.status;
        } else {
            ASSERT_TRUE(post.error) << c.status;
            EXPECT_EQ(post.error->domain, os::kURLErrorDomain);
            EXPECT_EQ(post.error->code, c.status);
            EXPECT_FALSE(post.data);
            auto errors = log.linesAt(os::LogLevel::Error);
            ASSERT_EQ(errors.size(), 1u) << c.status;
            // With position 0, rfind can match only at the start, so this is a prefix test that
            // leaves the response text open. The "(null)" stands in the place of a transport
            // error, as only the status failed here.
            EXPECT_EQ(errors[0].rfind("Error posting to url " + server.baseUrl() + "/t/status error (null) response ", 0),
                      0u)
                << errors[0];
        }
    }
    EXPECT_EQ(ZCNetworkIndicatorManager::sharedInstance()->callsInProgress(), 0);
}

// The blank in "/a b" keeps a URL from being built, so the callback runs inside the call and the
// test needs no wait for idle. Callers must be ready for a callback that runs before the call
// returns.
TEST_F(ZCSessionNetworkTest, UnbuildableURLFailsAtOnceOnTheCallingThread) {
    Outcome outcome;
    client.getDataWithURLParametersCallback("/a b", std::nullopt, outcome.callback());
    EXPECT_EQ(outcome.calls, 1);  // before the call returned
    EXPECT_TRUE(outcome.onMain);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->domain, os::kURLErrorDomain);
    EXPECT_EQ(outcome.error->code, os::URLErrorCode::BadURL);
    EXPECT_TRUE(outcome.error->userInfo.empty());
    EXPECT_EQ(ZCNetworkIndicatorManager::sharedInstance()->callsInProgress(), 0);

    Outcome absolute, post;
    client.getDataWithBaseURLParametersCallback("not a url", std::nullopt, absolute.callback());
    client.postDataWithURLParametersUploadDataCallback("/a b", std::nullopt, std::nullopt, post.callback());
    EXPECT_EQ(absolute.error->code, os::URLErrorCode::BadURL);
    EXPECT_EQ(post.error->code, os::URLErrorCode::BadURL);

    // No selected environment is reported the same way.
    ZCNetworkConfiguration::sharedConfiguration()->setSelectedEnvironment("Nowhere");
    Outcome missing;
    std::optional<os::Error> downloadError;
    client.getDataWithURLParametersCallback("/t/x", std::nullopt, missing.callback());
    client.downloadDataWithURLParametersCallback("/t/x", std::nullopt,
                                                 [&](os::Ref<os::URL>, std::optional<os::Error> e) { downloadError = e; });
    EXPECT_EQ(missing.error->code, os::URLErrorCode::BadURL);
    ASSERT_TRUE(downloadError);
    EXPECT_EQ(downloadError->code, os::URLErrorCode::BadURL);
    // A request sent in spite of a reported error would show up here; none of the five calls above
    // may send one.
    EXPECT_TRUE(server.requests().empty());
}

// Both calls fail in transport here, not by status, so the callbacks get CannotConnectToHost as
// the code instead of an HTTP status.
TEST_F(ZCSessionNetworkTest, TransportErrorsPassThroughUnchanged) {
    ZCNetworkConfiguration::sharedConfiguration()->setSelectedEnvironment("Refusing");
    os::testing::LogCapture log;
    Outcome get, post;
    client.getDataWithURLParametersCallback("/t/x", std::nullopt, get.callback());
    client.postDataWithURLParametersUploadDataCallback("/t/x", std::nullopt, std::nullopt, post.callback());
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_TRUE(get.error);
    EXPECT_EQ(get.error->code, os::URLErrorCode::CannotConnectToHost);
    EXPECT_FALSE(get.data);
    ASSERT_TRUE(post.error);
    EXPECT_EQ(post.error->code, os::URLErrorCode::CannotConnectToHost);
    // Two calls fail but one error line is expected, so GET and POST differ in what they log for a
    // transport error.
    EXPECT_EQ(log.linesAt(os::LogLevel::Error).size(), 1u);
    EXPECT_EQ(ZCNetworkIndicatorManager::sharedInstance()->callsInProgress(), 0);
}

// Overlaps two requests to show that the indicator follows a count, not single calls. A recorded
// sequence of true, false, true, false would mean that it went out between the two completions,
// and would fail the count of false entries at the end.
TEST_F(ZCSessionNetworkTest, IndicatorShowsUntilTheLastCompletionHasRun) {
    server.backend().script("GET", "/t/slow", {.body = std::string("x")});
    server.backend().hold("/t/slow");
    std::vector<bool> changes;
    std::mutex changesMutex;
    os::NetworkActivityIndicator::setListener([&](bool visible) {
        std::lock_guard lock(changesMutex);
        changes.push_back(visible);
    });

    Outcome first, second;
    client.getDataWithURLParametersCallback("/t/slow", std::nullopt, first.callback());
    client.getDataWithURLParametersCallback("/t/slow", std::nullopt, second.callback());
    // A held request cannot finish, so once both have arrived the count of 2 does not depend on
    // timing.
    ASSERT_TRUE(server.backend().waitForHeld("/t/slow", 2));
    EXPECT_TRUE(os::NetworkActivityIndicator::isVisible());
    EXPECT_EQ(ZCNetworkIndicatorManager::sharedInstance()->callsInProgress(), 2);

    server.backend().release("/t/slow");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(first.body(), "x");
    EXPECT_EQ(second.body(), "x");
    EXPECT_FALSE(os::NetworkActivityIndicator::isVisible());
    std::lock_guard lock(changesMutex);
    ASSERT_FALSE(changes.empty());
    EXPECT_TRUE(changes.front());
    EXPECT_FALSE(changes.back());
    // Visible throughout: hidden only by the last change.
    EXPECT_EQ(std::count(changes.begin(), changes.end(), false), 1);
}

// The parameters go into the URL and the upload data alone forms the body: the received body must
// equal the JSON exactly, while src is found as a parameter.
TEST_F(ZCSessionNetworkTest, PostSendsBodyAndContentType) {
    server.backend().script("POST", "/t/lead", {.status = 202, .body = std::string("accepted")});
    Outcome outcome;
    std::string json = R"({"vin":"1HGCM82633A004352"})";
    client.postDataWithURLParametersUploadDataCallback("/t/lead", os::Dictionary{{"src", "app"}},
                                                       os::Data(json.begin(), json.end()), outcome.callback());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(outcome.body(), "accepted");
    auto requests = server.requestsTo("/t/lead");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].body, json);
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    EXPECT_EQ(requests[0].param("src"), "app");
}

// The caller passes a finished URL, so no environment base is put in front and the query must
// arrive with nothing added.
TEST_F(ZCSessionNetworkTest, CompleteURLIsUsedUnchanged) {
    server.backend().script("GET", "/v1/other", {.body = std::string("y")});
    Outcome outcome;
    client.getDataWithBaseURLParametersCallback(server.baseUrl() + "/v1/other?vin=V1", std::nullopt,
                                                outcome.callback());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(outcome.body(), "y");
    ASSERT_EQ(server.requestsTo("/v1/other").size(), 1u);
    EXPECT_EQ(server.requestsTo("/v1/other")[0].query, "vin=V1");
}

// The downloaded file is there while the callback runs and gone afterwards, so a caller has to
// read or move it inside the callback, as this one does by copying out the contents.
TEST_F(ZCSessionNetworkTest, DownloadFileLivesUntilTheCallbackReturns) {
    server.backend().script("GET", "/t/file", {.body = std::string("file body")});
    server.backend().script("GET", "/t/missing", {.status = 404, .body = std::string("no")});
    std::string path, contents;
    bool existedDuring = false;
    std::optional<os::Error> error;
    client.downloadDataWithURLParametersCallback("/t/file", std::nullopt,
                                                 [&](os::Ref<os::URL> location, std::optional<os::Error> e) {
                                                     error = e;
                                                     if (!location) return;
                                                     path = location->path();
                                                     existedDuring = std::filesystem::exists(path);
                                                     std::ifstream in(path);
                                                     contents.assign(std::istreambuf_iterator<char>(in), {});
                                                 });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(error);
    EXPECT_TRUE(existedDuring);
    EXPECT_EQ(contents, "file body");
    EXPECT_FALSE(std::filesystem::exists(path));

    int calls = 0;
    // Both flags start as true, so the checks for false hold only if the callback set them.
    bool gotLocation = true, gotError = true;
    // A 404 gives neither a file nor an error, as with GET; a caller that looks only at the error
    // would take it for success.
    client.downloadDataWithURLParametersCallback("/t/missing", std::nullopt,
                                                 [&](os::Ref<os::URL> location, std::optional<os::Error> e) {
                                                     ++calls;
                                                     gotLocation = location != nullptr;
                                                     gotError = e.has_value();
                                                 });
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(gotLocation);
    EXPECT_FALSE(gotError);
}

// Clients are separate objects around one shared session, so a change to the session of one client
// reaches the others.
TEST_F(ZCSessionNetworkTest, InstancesShareTheSharedSession) {
    auto a = ZCSessionNetwork::newInstance();
    auto b = ZCSessionNetwork::newInstance();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->session(), b->session());
    EXPECT_EQ(a->session(), os::URLSession::sharedSession());
}

// Checks both sides of a token passed as a parameter: the log lines must not contain it, and the
// server must still receive it intact.
TEST_F(ZCSessionNetworkTest, TokenNeverReachesTheLog) {
    server.backend().script("GET", "/t/user", {.body = std::string("[]")});
    os::testing::LogCapture log;
    Outcome outcome;
    client.getDataWithURLParametersCallback("/t/user", os::Dictionary{{"zemvale_token", "tok-123456"}},
                                            outcome.callback());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(outcome.body(), "[]");
    auto lines = log.linesAt(os::LogLevel::Debug);
    ASSERT_EQ(lines.size(), 2u);  // "Built GET URL: " and "Getting data from url "
    EXPECT_EQ(lines[1].rfind("Getting data from url ", 0), 0u);
    for (const auto& line : lines) EXPECT_EQ(line.find("tok-123456"), std::string::npos) << line;
    EXPECT_EQ(server.requestsTo("/t/user")[0].param("zemvale_token"), "tok-123456");
}

// Compares the logged URL with the target the server received, which catches re-escaping between
// building and sending. Nested values are flattened into bracketed names, so make inside filter
// becomes filter[make].
TEST_F(ZCSessionNetworkTest, TheBuiltURLGoesOnTheWireByteForByte) {
    server.backend().script("GET", "/t/cars", {.body = std::string("[]")});
    os::testing::LogCapture log;
    Outcome outcome;
    client.getDataWithURLParametersCallback(
        "/t/cars", os::Dictionary{{"filter", os::Dictionary{{"make", "aurelia"}, {"model", "a b"}}}, {"ids", os::Array{1, 2}}},
        outcome.callback());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(outcome.body(), "[]");
    std::string built;
    // The prefix is 15 characters long, so substr(15) leaves the bare URL; without such a line,
    // built stays empty and the next check fails.
    for (const auto& line : log.linesAt(os::LogLevel::Debug))
        if (line.rfind("Built GET URL: ", 0) == 0) built = line.substr(15);
    ASSERT_NE(built.find("filter[make]=aurelia"), std::string::npos) << built;
    auto requests = server.requestsTo("/t/cars");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(server.baseUrl() + requests[0].target, built);
    EXPECT_EQ(requests[0].param("filter[model]"), "a b");

    // A complete URL: only the fragment stays behind.
    server.backend().script("GET", "/t/other", {.body = std::string("y")});
    // Raw brackets and an escaped one must both stay as written: decoding would turn %5B into "[",
    // and a second escaping would make it %255B.
    client.getDataWithBaseURLParametersCallback(server.baseUrl() + "/t/other?sort[0]=price:asc&x=%5B#top", std::nullopt,
                                                outcome.callback());
    ASSERT_TRUE(os::testing::waitForIdle());
    ASSERT_EQ(server.requestsTo("/t/other").size(), 1u);
    EXPECT_EQ(server.requestsTo("/t/other")[0].target, "/t/other?sort[0]=price:asc&x=%5B");
}
