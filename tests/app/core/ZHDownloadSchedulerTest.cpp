/*
 * Runs the download scheduler against a local fixture server, from the request through the queue
 * to the block each requester passed in. Replies are scripted per path, and a path can be held,
 * which freezes a download in a known state while the test merges, cancels or reorders others. A
 * held path is released before the test waits for idle. The checks centre on what the requesters
 * share: the list of live downloads, their queue priorities and the network indicator's count.
 */
#include "app/core/ZHDownloadScheduler.h"

#include <gtest/gtest.h>

#include <mutex>

#include "app/core/ZCNetworkIndicatorManager.h"
#include "os/json/JSONError.h"
#include "os/json/JSONReader.h"
#include "os/net/URLError.h"
#include "os/runtime/RunLoop.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/Testing.h"
#include "NamedKey.h"

namespace {

using DownloadRef = os::Ref<ZHDownload>;

// Every call of a completion block, by requester label, in order.
struct Calls {
    // Blocks run away from the main thread and two downloads may finish together, so the list and
    // the counter are changed under this lock.
    std::mutex mutex;
    std::vector<std::pair<std::string, DownloadRef>> calls;
    int onMain = 0;
    // The block keeps a plain pointer to this object, so a test has to wait for idle before the
    // fixture is destroyed.
    ZHDownload::Callback callback(std::string label) {
        return [this, label](const DownloadRef& d) {
            std::lock_guard lock(mutex);
            calls.emplace_back(label, d);
            if (os::RunLoop::isMainThread()) ++onMain;
        };
    }
    std::vector<std::string> labels() {
        std::lock_guard lock(mutex);
        // Returns a copy made under the lock, so the caller can search it without holding the
        // lock.
        std::vector<std::string> out;
        for (auto& c : calls) out.push_back(c.first);
        return out;
    }
};

class ZHDownloadSchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The one environment, "Local", has the fixture server as its base URL, so requests built
        // from a path go there.
        configuration = os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local");
        ZCNetworkConfiguration::setSharedConfiguration(configuration);
        scheduler = os::make<ZHDownloadScheduler>();
    }
    // The shared configuration outlives the fixture, so it is cleared to keep a later test from
    // using this server's address.
    void TearDown() override { ZCNetworkConfiguration::setSharedConfiguration(nullptr); }

    DownloadRef get(const std::string& path, const std::string& label, bool json = true, os::Ref<os::Object> key = nullptr,
                    os::QueuePriority priority = os::QueuePriority::Normal) {
        // Builds the request with caching allowed and labels the callback. Two calls with the same
        // path and json flag therefore make equal requests, which the scheduler can merge while
        // the first is live.
        return scheduler->downloadURLRequestPriorityIsJsonKeyCallback(scheduler->requestForPathCache(path, true), priority,
                                                                     json, key, calls.callback(label));
    }
    long indicator() { return ZCNetworkIndicatorManager::sharedInstance()->callsInProgress(); }

    // Declared first and so destroyed last, which keeps the server there until the scheduler is
    // gone.
    os::testing::FixtureServer server;
    os::Ref<ZCNetworkConfiguration> configuration;
    os::Ref<ZHDownloadScheduler> scheduler;
    Calls calls;
};

TEST_F(ZHDownloadSchedulerTest, OnlyStatus200And202GiveAnItem) {
    // Each row expects either an item or an error, not both.
    struct Case {
        const char* path;
        backend::ScriptedReply reply;
        bool json;
        std::optional<os::Value> item;
        std::optional<std::pair<std::string, long>> error;  // domain, code
    };
    // Statuses 201 and 204 are failures here although HTTP counts them as successes, and the
    // status itself becomes the error code, 204 for "/t/no-content". An empty body is a valid item
    // when raw data was asked for.
    std::vector<Case> cases = {
        {"/t/ok", {.status = 200, .body = R"({"a":1})"}, true, os::Value(os::Dictionary{{"a", 1}}), std::nullopt},
        {"/t/accepted", {.status = 202, .body = "[1]"}, true, os::Value(os::Array{1}), std::nullopt},
        {"/t/no-content", {.status = 204}, true, std::nullopt, std::pair{std::string("Unexpected HTTP response code"), 204L}},
        {"/t/created", {.status = 201, .body = "{}"}, true, std::nullopt, std::pair{std::string("Unexpected HTTP response code"), 201L}},
        {"/t/raw-empty", {.status = 200, .body = ""}, false, os::Value(os::Data{}), std::nullopt},
        {"/t/raw", {.status = 200, .body = "abc"}, false, os::Value(os::Data{'a', 'b', 'c'}), std::nullopt},
        {"/t/not-json", {.status = 200, .body = "{\"a\":"}, true, std::nullopt,
         std::pair{std::string(os::kJSONErrorDomain), static_cast<long>(os::JSONErrorCode::Truncated)}},
    };
    std::vector<DownloadRef> downloads;
    for (auto& c : cases) {
        // The reply is scripted before the request is made, because the download may start at
        // once.
        server.backend().script("GET", c.path, c.reply);
        downloads.push_back(get(c.path, c.path, c.json));
    }
    // These two fail in transport: one connection closes without a reply, the other breaks off in
    // the body. The second shows that a 200 status alone does not give an item.
    server.backend().script("GET", "/t/closed", {.closeConnection = true});
    auto closed = get("/t/closed", "closed");
    server.backend().script("GET", "/t/truncated", {.status = 200, .body = R"({"a":[1,2,3,4,5,6]})", .truncated = true});
    auto truncated = get("/t/truncated", "truncated");
    ASSERT_TRUE(os::testing::waitForIdle());

    EXPECT_EQ(calls.labels().size(), cases.size() + 2);
    // Callbacks do not run on the main thread, so a caller that touches the interface has to
    // switch threads itself.
    EXPECT_EQ(calls.onMain, 0);
    EXPECT_EQ(indicator(), 0);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        EXPECT_EQ(downloads[i]->item(), cases[i].item);
        if (cases[i].error) {
            ASSERT_TRUE(downloads[i]->error());
            EXPECT_EQ(downloads[i]->error()->domain, cases[i].error->first);
            EXPECT_EQ(downloads[i]->error()->code, cases[i].error->second);
        } else {
            EXPECT_FALSE(downloads[i]->error());
        }
        EXPECT_TRUE(downloads[i]->data().empty());  // released once loaded
    }
    for (auto& failed : {closed, truncated}) {
        EXPECT_FALSE(failed->item());
        ASSERT_TRUE(failed->error());
        EXPECT_EQ(failed->error()->domain, os::kURLErrorDomain);
    }
}

TEST_F(ZHDownloadSchedulerTest, EqualRequestsShareOneConnectionAndCallBackInOrder) {
    server.backend().script("*", "/t/shared", {.status = 200, .body = "{}"});
    // Holding the path keeps the first download alive while the rest are requested. If it could
    // finish earlier, the second request would start its own download.
    server.backend().hold("/t/shared");
    auto first = get("/t/shared", "first");
    auto second = get("/t/shared", "second");
    // Same request but raw data is wanted, so it cannot share the parsed result.
    auto raw = get("/t/shared", "raw", /*json*/ false);
    os::URLRequest postA = scheduler->requestForPathCache("/t/shared", false);
    postA.setHTTPMethod("POST");
    postA.setHTTPBody(std::string_view(R"({"style":1})"));
    // The copy differs in its body alone, so the body must be what keeps the two posts apart.
    os::URLRequest postB = postA;
    postB.setHTTPBody(std::string_view(R"({"style":2})"));
    auto a = scheduler->downloadURLRequestPriorityIsJsonKeyCallback(postA, os::QueuePriority::Normal, true, nullptr,
                                                                    calls.callback("postA"));
    auto b = scheduler->downloadURLRequestPriorityIsJsonKeyCallback(postB, os::QueuePriority::Normal, true, nullptr,
                                                                    calls.callback("postB"));
    EXPECT_EQ(first, second);
    EXPECT_NE(first, raw);
    EXPECT_NE(a, b);
    EXPECT_EQ(scheduler->downloadForURL(first->request().url()) != nullptr, true);
    server.backend().release("/t/shared");
    ASSERT_TRUE(os::testing::waitForIdle());

    // Five callers use four connections: "first" and "second" share one, while the raw request and
    // the two posts have one each.
    EXPECT_EQ(server.requestsTo("/t/shared").size(), 4u);
    auto labels = calls.labels();
    // The order among separate downloads is not fixed, so the test looks for "second" directly
    // after "first" wherever that pair falls.
    auto firstAt = std::find(labels.begin(), labels.end(), "first");
    ASSERT_NE(firstAt, labels.end());
    ASSERT_NE(firstAt + 1, labels.end());
    EXPECT_EQ(*(firstAt + 1), "second");
    EXPECT_EQ(labels.size(), 5u);
    // Finished downloads leave the list, which is why a later equal request cannot join one.
    EXPECT_TRUE(scheduler->downloads().empty());
    // A later request of the same URL makes a new download.
    auto again = get("/t/shared", "again");
    EXPECT_NE(again, first);
    ASSERT_TRUE(os::testing::waitForIdle());
}

TEST_F(ZHDownloadSchedulerTest, PriorityIsOnlyRaisedAndOnlyTheNewestHighStaysHigh) {
    // With a width of one and the blocker held, later downloads stay queued, where their
    // priorities can still change.
    scheduler->setMaxConcurrentDownloads(1);
    server.backend().hold("/t/blocker");
    get("/t/blocker", "blocker");
    // The blocker must have reached the server first; while still queued it could be overtaken by
    // a request of higher priority.
    ASSERT_TRUE(server.backend().waitForHeld("/t/blocker", 1));

    auto d = get("/t/a", "a1");
    get("/t/a", "a2", true, nullptr, os::QueuePriority::VeryHigh);
    // The second caller lifts the merged download from Normal to VeryHigh, and the third, asking
    // for Low, leaves it there.
    EXPECT_EQ(d->queuePriority(), os::QueuePriority::VeryHigh);
    get("/t/a", "a3", true, nullptr, os::QueuePriority::Low);
    EXPECT_EQ(d->queuePriority(), os::QueuePriority::VeryHigh);

    auto h1 = get("/t/h1", "h1", true, nullptr, os::QueuePriority::High);
    auto h2 = get("/t/h2", "h2", true, nullptr, os::QueuePriority::High);
    auto h3 = get("/t/h3", "h3", true, nullptr, os::QueuePriority::High);
    // Each new High request lowers the earlier High one to Normal, so after three of them h3 alone
    // is High. The VeryHigh download is left as it was.
    EXPECT_EQ(h1->queuePriority(), os::QueuePriority::Normal);
    EXPECT_EQ(h2->queuePriority(), os::QueuePriority::Normal);
    EXPECT_EQ(h3->queuePriority(), os::QueuePriority::High);
    EXPECT_EQ(d->queuePriority(), os::QueuePriority::VeryHigh);

    server.backend().release("/t/blocker");
    ASSERT_TRUE(os::testing::waitForIdle());
    // Width 1: the queue took them one at a time, highest priority first.
    auto order = server.requests();
    std::vector<std::string> paths;
    for (auto& r : order) paths.push_back(r.path);
    // After the blocker comes VeryHigh, then High, then the two lowered to Normal in their order
    // of arrival.
    EXPECT_EQ(paths, (std::vector<std::string>{"/t/blocker", "/t/a", "/t/h3", "/t/h1", "/t/h2"}));
    // One call for the blocker, three for the merged download and one for each of the three High
    // requests: 1 + 3 + 3 = 7.
    EXPECT_EQ(calls.labels().size(), 7u);
}

TEST_F(ZHDownloadSchedulerTest, CancellingAQueuedDownloadByAnEqualKeyNeverCallsItBack) {
    scheduler->setMaxConcurrentDownloads(1);
    server.backend().hold("/t/blocker");
    get("/t/blocker", "blocker");
    ASSERT_TRUE(server.backend().waitForHeld("/t/blocker", 1));
    auto key = os::make<NamedKey>("tile");
    auto queued = get("/t/queued", "queued", true, key);
    // Taken with the download already queued. The same count after cancelling shows that a
    // download which never started is not subtracted.
    long before = indicator();

    // A new object with the same name is passed, so keys are matched by equality and not by
    // identity.
    scheduler->cancelDownloadsForKey(os::make<NamedKey>("tile"));
    EXPECT_TRUE(queued->isCancelled());
    EXPECT_EQ(indicator(), before);
    EXPECT_EQ(scheduler->downloadForURL(queued->request().url()), nullptr);
    scheduler->cancelDownloadsForKey(os::make<NamedKey>("nobody"));  // changes nothing

    server.backend().release("/t/blocker");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.labels(), std::vector<std::string>{"blocker"});
    // The cancelled download was dropped from the queue and never reached the server, even once
    // the blocker made room.
    EXPECT_TRUE(server.requestsTo("/t/queued").empty());
    EXPECT_EQ(indicator(), 0);
}

TEST_F(ZHDownloadSchedulerTest, CancellingOneMergedCallerLeavesTheOthersTheirResult) {
    server.backend().script("GET", "/t/style", {.status = 200, .body = R"({"styles":[]})"});
    server.backend().hold("/t/style");
    auto left = os::make<NamedKey>("left");
    auto right = os::make<NamedKey>("right");
    // Both callers merge into this one download, each with its own key.
    auto d = get("/t/style", "left", true, left);
    get("/t/style", "right", true, right);
    ASSERT_TRUE(server.backend().waitForHeld("/t/style", 1));

    // Removes the left caller's block alone. The connection goes on because the right caller still
    // waits for it.
    scheduler->cancelDownloadsForKey(left);
    EXPECT_FALSE(d->isCancelled());
    server.backend().release("/t/style");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.labels(), std::vector<std::string>{"right"});
    ASSERT_TRUE(d->item());
    EXPECT_TRUE(d->item()->dictionary()->contains("styles"));
    EXPECT_EQ(indicator(), 0);
}

TEST_F(ZHDownloadSchedulerTest, CancellingARunningDownloadStopsItAndLowersTheIndicator) {
    server.backend().hold("/t/slow");
    auto key = os::make<NamedKey>("screen");
    auto d = get("/t/slow", "slow", true, key);
    // Makes sure the download is running and not queued, since a running one counts in the
    // indicator.
    ASSERT_TRUE(server.backend().waitForHeld("/t/slow", 1));
    EXPECT_EQ(indicator(), 1);
    scheduler->cancelDownloadsForKey(key);
    // The download reports itself finished as soon as it is cancelled, while the server is still
    // holding the reply.
    EXPECT_TRUE(d->isFinished());
    EXPECT_FALSE(d->isExecuting());
    EXPECT_EQ(indicator(), 0);
    // Lets the late reply go after the cancellation: it must not call the block, nor lower the
    // indicator a second time.
    server.backend().release("/t/slow");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(calls.labels().empty());
    EXPECT_EQ(indicator(), 0);
}

TEST_F(ZHDownloadSchedulerTest, AKeyThatIsGoneNeverMatches) {
    server.backend().hold("/t/slow");
    auto key = os::make<NamedKey>("gone");
    get("/t/slow", "slow", true, key);
    // Drops the test's reference, and the scheduler does not keep the key alive. The equal key
    // made next therefore finds nothing to match, and the download completes as usual.
    key.reset();
    scheduler->cancelDownloadsForKey(os::make<NamedKey>("gone"));
    server.backend().release("/t/slow");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.labels(), std::vector<std::string>{"slow"});
}

TEST_F(ZHDownloadSchedulerTest, RequestsJoinTheBaseURLWithTheEscapedPath) {
    EXPECT_EQ(scheduler->maxConcurrentDownloads(), 2);
    // The blank becomes %20, é its two UTF-8 bytes %C3%A9, and # becomes %23 so that it does not
    // start a fragment. The query signs stay, %2F is kept as an existing escape, and %zz is no
    // valid escape, so its percent sign becomes %25.
    auto request = scheduler->requestForPathCache("/api/x y/é#?a=b&c=d:e/%2F%zz", true);
    ASSERT_TRUE(request.url());
    EXPECT_EQ(request.url()->absoluteString(), server.baseUrl() + "/api/x%20y/%C3%A9%23?a=b&c=d:e/%2F%25zz");
    EXPECT_EQ(request.timeoutInterval(), 30.0);
    // With encoding turned off, the blank makes the address invalid and the request carries no
    // URL.
    EXPECT_EQ(scheduler->requestForPathCacheEncode("/a b", true, false).url(), nullptr);

    struct Case {
        bool cache, serviceCaching;
        os::URLRequestCachePolicy policy;
    };
    // The protocol's cache policy needs both the caller's flag and the service setting; switching
    // off either one forces a reload.
    for (auto c : {Case{true, true, os::URLRequestCachePolicy::UseProtocolCachePolicy},
                   Case{true, false, os::URLRequestCachePolicy::ReloadIgnoringLocalCacheData},
                   Case{false, true, os::URLRequestCachePolicy::ReloadIgnoringLocalCacheData}}) {
        // The scheduler stays the same throughout the loop, so it has to read the setting for each
        // request and not once when made.
        configuration->setIsServiceCachingEnabled(c.serviceCaching);
        EXPECT_EQ(scheduler->requestForPathCache("/a", c.cache).cachePolicy(), c.policy);
    }
}

TEST_F(ZHDownloadSchedulerTest, ARequestWithoutURLFailsWithABadURLError) {
    // A request without a URL is still accepted, and its failure arrives through the block like
    // any other, so callers need no separate check.
    auto d = scheduler->downloadURLRequestPriorityIsJsonKeyCallback(scheduler->requestForPathCacheEncode("/a b", true, false),
                                                                    os::QueuePriority::Normal, true, nullptr,
                                                                    calls.callback("bad"));
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(calls.labels(), std::vector<std::string>{"bad"});
    ASSERT_TRUE(d->error());
    EXPECT_EQ(d->error()->code, os::URLErrorCode::BadURL);
    EXPECT_EQ(indicator(), 0);
}

// Overrides just the class name, so a different queue label can come from nothing else.
class TileCounter : public ZHDownloadScheduler {
public:
    std::string className() const override { return "TileCounter"; }
};

TEST(ZHDownloadScheduler, SyncQueueCarriesTheSubclassName) {
    EXPECT_EQ(os::make<ZHDownloadScheduler>()->syncQueue()->label(), "ZHDownloadScheduler.syncQueue");
    // The label must be formed after construction: a virtual call from the base constructor would
    // reach the base's className and give the wrong prefix.
    EXPECT_EQ(os::make<TileCounter>()->syncQueue()->label(), "TileCounter.syncQueue");
}

}  // namespace

namespace {

// A reply at least the compact threshold long: `entries` objects in an array.
std::string largeSchedulerReply(std::size_t& entries) {
    // Objects are added until the text reaches the threshold even before the closing bracket. The
    // number of objects goes back through the reference, which is reset here.
    std::string body = "[";
    entries = 0;
    while (body.size() < os::JSONContent::kCompactThreshold) {
        body += (entries ? "," : "") + std::string(R"({"id":)") + std::to_string(entries) + R"(,"name":"Vela Touring"})";
        ++entries;
    }
    return body + "]";
}

}  // namespace

TEST_F(ZHDownloadSchedulerTest, LargeRepliesAreKeptCompactAndStillReadAsAValue) {
    std::size_t entries = 0;
    const std::string large = largeSchedulerReply(entries);
    server.backend().script("GET", "/t/large", {.status = 200, .body = large});
    server.backend().script("GET", "/t/small", {.status = 200, .body = R"([{"id":1}])"});
    // The same large text requested as raw data, to show that size alone does not produce JSON
    // content.
    server.backend().script("GET", "/t/raw", {.status = 200, .body = large});
    auto big = get("/t/large", "large");
    auto small = get("/t/small", "small");
    auto raw = get("/t/raw", "raw", /*json*/ false);
    ASSERT_TRUE(os::testing::waitForIdle());

    ASSERT_TRUE(big->jsonContent());
    EXPECT_TRUE(big->jsonContent()->isCompact());
    // The compact form must report the same number of entries as the builder counted.
    EXPECT_EQ(big->jsonContent()->size(), entries);
    // The item of a compact reply has to equal a plain parse of the same text, so callers need not
    // know which form was kept.
    EXPECT_EQ(big->item(), os::JSONReader::read(large).value());
    ASSERT_TRUE(small->jsonContent());
    EXPECT_FALSE(small->jsonContent()->isCompact());
    EXPECT_EQ(small->item(), os::Value(os::Array{os::Dictionary{{"id", 1}}}));
    EXPECT_FALSE(raw->jsonContent());
    EXPECT_EQ(raw->item(), os::Value(os::Data(large.begin(), large.end())));
}
