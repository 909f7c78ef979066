/*
 * Exercises the download queue directly, from scheduling to callback. An item waits in pending,
 * becomes active while its request runs, and is in processing while its callback runs. Tests hold
 * a path on the server to freeze items in the active state, look at or cancel them, then release
 * the path and wait for idle before judging the deliveries. The hold has to be set before the
 * items are added, and the release has to come before the wait. Most of the rules checked concern
 * what counts as success, how many downloads run at once and what a cancel does at each stage.
 */
#include "app/core/ZCDownloadQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "os/base/Log.h"
#include "os/net/URLError.h"
#include "os/runtime/RunLoop.h"
#include "backend/testing/FixtureServer.h"
#include "os/testing/Testing.h"
#include "NamedKey.h"
#include "os/testing/LogCapture.h"

namespace {

using ItemRef = os::Ref<ZCDownloadQueueItem>;

// Records every completion: the item, and whether it ran on the main thread.
struct Deliveries {
    // Guards both fields below, since callbacks of different items may overlap.
    std::mutex mutex;
    std::vector<ItemRef> items;
    int onMain = 0;

    ZCDownloadQueue::Callback callback() {
        return [this](const ItemRef& item) {
            std::lock_guard lock(mutex);
            items.push_back(item);
            if (os::RunLoop::isMainThread()) ++onMain;
        };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return items.size();
    }
    bool contains(const ItemRef& item) {
        std::lock_guard lock(mutex);
        return std::find(items.begin(), items.end(), item) != items.end();
    }
};

class ZCDownloadQueueTest : public ::testing::Test {
protected:
    os::Ref<os::URL> url(const std::string& path) { return os::URL::URLWithString(server.baseUrl() + path); }

    // Without a key the item is scheduled under a null key, which a cancel with a null key
    // matches.
    ItemRef add(const std::string& path, os::Ref<os::Object> key = nullptr) {
        return queue->addURLCachePolicyCallbackAndCancellationKey(
            url(path), os::URLRequestCachePolicy::UseProtocolCachePolicy, deliveries.callback(), std::move(key));
    }

    os::testing::FixtureServer server;
    // Each test has a queue of its own, so its places and lists start empty and are not affected
    // by items in the shared queue.
    os::Ref<ZCDownloadQueue> queue = os::make<ZCDownloadQueue>();
    Deliveries deliveries;
};

TEST_F(ZCDownloadQueueTest, OnlyStatus200And202SucceedAndEveryReplyCallsBackOnceOffMain) {
    struct Case {
        const char* path;
        backend::ScriptedReply reply;
        bool successful;
        int status;
        // Empty when no error is expected; otherwise the error code must repeat the HTTP status.
        std::optional<long> statusErrorCode;  // an "Unexpected HTTP response code" error
        bool hasDictionary;
    };
    // Success depends on the status alone. A 201 with valid JSON fails, while a 200 whose body is
    // cut off in the middle succeeds without a dictionary. A failed reply still has its body
    // parsed, so the 404 offers one. A top-level array is valid JSON but gives no dictionary.
    std::vector<Case> cases = {
        {"/t/ok", {.status = 200, .body = R"({"a":1})"}, true, 200, std::nullopt, true},
        {"/t/accepted-empty", {.status = 202, .body = ""}, true, 202, std::nullopt, false},
        {"/t/created", {.status = 201, .body = R"({"a":1})"}, false, 201, 201, true},
        {"/t/no-content", {.status = 204}, false, 204, 204, false},
        {"/t/missing", {.status = 404, .body = "{}"}, false, 404, 404, true},
        {"/t/broken", {.status = 500, .body = "{}"}, false, 500, 500, true},
        {"/t/not-json", {.status = 200, .body = "{\"a\":"}, true, 200, std::nullopt, false},
        {"/t/array", {.status = 200, .body = "[1,2]"}, true, 200, std::nullopt, false},
    };
    // Set up before the first request goes out, so that no failure is logged unseen.
    os::testing::LogCapture log;
    std::vector<ItemRef> items;
    for (auto& c : cases) {
        server.backend().script("GET", c.path, c.reply);
        items.push_back(add(c.path));
    }
    ASSERT_TRUE(os::testing::waitForIdle());

    EXPECT_EQ(deliveries.count(), cases.size());
    EXPECT_EQ(deliveries.onMain, 0);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].path);
        auto& item = items[i];
        EXPECT_TRUE(deliveries.contains(item));
        EXPECT_EQ(item->isSuccessful(), cases[i].successful);
        EXPECT_EQ(item->status(), cases[i].status);
        EXPECT_EQ(item->jsonDictionary().has_value(), cases[i].hasDictionary);
        if (cases[i].statusErrorCode) {
            ASSERT_TRUE(item->error());
            EXPECT_EQ(item->error()->domain, "Unexpected HTTP response code");
            EXPECT_EQ(item->error()->code, *cases[i].statusErrorCode);
        } else {
            // This branch includes the 200 with unreadable JSON: the parse failure is only logged
            // and does not become the item's error.
            EXPECT_FALSE(item->error());
        }
    }
    // Items were added in table order, so index 7 is the array reply and index 0 the plain object.
    EXPECT_EQ(items[7]->jsonArray()->size(), 2u);
    EXPECT_EQ(items[0]->jsonDictionary()->get("a").integer(), 1);

    auto errors = log.linesAt(os::LogLevel::Error);
    // All three pieces must be in the same entry, so one log entry describes the whole failed
    // request. Exactly one is expected, which rules out reporting a failure twice.
    auto reported404 = std::count_if(errors.begin(), errors.end(), [](const std::string& line) {
        return line.find("Could not perform request:") != std::string::npos &&
               line.find("/t/missing") != std::string::npos && line.find("-HTTP Status Code: 404\n") != std::string::npos;
    });
    EXPECT_EQ(reported404, 1);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& l) { return l.rfind("Error deserializing JSON ", 0) == 0; }));
}

TEST_F(ZCDownloadQueueTest, TransportFailuresAndUnparsedURLsReachTheCallbackAsErrors) {
    server.backend().script("GET", "/t/closed", {.closeConnection = true});
    auto closed = add("/t/closed");
    auto refused = queue->addURLCachePolicyCallbackAndCancellationKey(
        os::URL::URLWithString(os::testing::FixtureServer::refusingBaseUrl() + "/x"),
        os::URLRequestCachePolicy::UseProtocolCachePolicy, deliveries.callback(), nullptr);
    // A null URL is accepted when scheduling and reported later through the callback, so callers
    // need no separate check.
    auto noURL = queue->addURLCachePolicyCallbackAndCancellationKey(
        nullptr, os::URLRequestCachePolicy::UseProtocolCachePolicy, deliveries.callback(), nullptr);
    // This holds whether or not the connection has closed by now, because no status ever arrives
    // to replace -1.
    EXPECT_EQ(closed->status(), -1);
    // A body cut short after a 200 is a failure too, though the status arrived.
    server.backend().script("GET", "/t/truncated", {.status = 200, .body = R"({"listings":[1,2,3,4,5,6,7,8]})", .truncated = true});
    auto truncated = add("/t/truncated");
    ASSERT_TRUE(os::testing::waitForIdle());

    EXPECT_EQ(deliveries.count(), 4u);
    for (auto& item : {closed, refused, noURL, truncated}) {
        EXPECT_FALSE(item->isSuccessful());
        ASSERT_TRUE(item->error());
        EXPECT_EQ(item->error()->domain, os::kURLErrorDomain);
        // The truncated reply is left out because its 200 did arrive before the body broke off.
        // Its failure shows in the error, not in the status.
        if (item != truncated) { EXPECT_EQ(item->status(), -1); }
    }
    EXPECT_EQ(noURL->error()->code, os::URLErrorCode::BadURL);
}

TEST_F(ZCDownloadQueueTest, FiveRunAtOnceAndTheSixthWaitsForAFreePlace) {
    server.backend().hold("/t/slow");
    std::vector<ItemRef> items;
    // All six are added while the path is held, so none can finish and make room early.
    for (int i = 0; i < 6; ++i) items.push_back(add("/t/slow"));
    ASSERT_TRUE(server.backend().waitForHeld("/t/slow", 5));

    EXPECT_EQ(queue->currentConcurrentDownloads(), 5);
    ASSERT_EQ(queue->pending().size(), 1u);
    // The item left waiting is the last one added: places are given out in the order of
    // scheduling.
    EXPECT_EQ(queue->pending()[0], items[5]);

    server.backend().release("/t/slow");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_EQ(deliveries.count(), 6u);
    // The sixth request was sent without a further call on the queue, so a finished download
    // starts the next pending one.
    EXPECT_EQ(server.requestsTo("/t/slow").size(), 6u);
    EXPECT_TRUE(queue->active().empty());
    EXPECT_TRUE(queue->processing().empty());
}

TEST_F(ZCDownloadQueueTest, CancellingOneItemNeverCallsItBackAndFreesItsPlaceAtOnce) {
    server.backend().hold("/t/slow");
    std::vector<ItemRef> items;
    // Five of the seven become active; items 5 and 6 stay pending.
    for (int i = 0; i < 7; ++i) items.push_back(add("/t/slow"));
    ASSERT_TRUE(server.backend().waitForHeld("/t/slow", 5));

    // Pending: removed, never started.
    ZCDownloadQueue::cancelItem(items[6]);
    EXPECT_TRUE(items[6]->cancelled());
    // Active and held by the server: its place goes to the next pending item without further events.
    queue->cancelDownloadItem(items[0]);
    // The server counts item 0 as held although it was cancelled, so the sixth arrival is item 5.
    // As nothing has been released yet, only the cancel can have freed the place.
    EXPECT_TRUE(server.backend().waitForHeld("/t/slow", 6));
    EXPECT_TRUE(queue->pending().empty());

    server.backend().release("/t/slow");
    ASSERT_TRUE(os::testing::waitForIdle());
    // Items 1 to 5 are delivered: four from the first batch and the one that moved up.
    EXPECT_EQ(deliveries.count(), 5u);
    EXPECT_FALSE(deliveries.contains(items[0]));
    EXPECT_FALSE(deliveries.contains(items[6]));
    // Items 0 to 5 were sent. Item 6 was cancelled while pending and must not reach the server.
    EXPECT_EQ(server.requestsTo("/t/slow").size(), 6u);
    EXPECT_TRUE(queue->active().empty());
}

TEST_F(ZCDownloadQueueTest, CancelAllWithKeyMatchesByIdentity) {
    auto key = os::make<NamedKey>("screen");
    // Made from the same text as the first key but a separate object. Matching by equality would
    // cancel the downloads of both.
    auto equalKey = os::make<NamedKey>("screen");
    server.backend().hold("/t/slow");
    auto mine = add("/t/slow", key);
    auto other = add("/t/slow", equalKey);
    auto unkeyed = add("/t/slow");
    ASSERT_TRUE(server.backend().waitForHeld("/t/slow", 3));

    // The result tells whether any item matched, so an unknown key gives false.
    EXPECT_FALSE(queue->cancelAllWithKey(os::make<NamedKey>("nobody")));
    EXPECT_EQ(queue->itemsWithCancellationKey(key), ZCDownloadQueue::Items{mine});
    EXPECT_TRUE(queue->cancelAllWithKey(key));
    // The first cancel has already taken the item out of the queue, so the same key finds nothing
    // the second time.
    EXPECT_FALSE(queue->cancelAllWithKey(key));

    server.backend().release("/t/slow");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_FALSE(deliveries.contains(mine));
    EXPECT_TRUE(deliveries.contains(other));
    EXPECT_TRUE(deliveries.contains(unkeyed));
    EXPECT_FALSE(other->cancelled());
}

TEST_F(ZCDownloadQueueTest, ANilKeyCancelsTheItemsScheduledWithoutOne) {
    server.backend().hold("/t/slow");
    auto keyed = add("/t/slow", os::make<NamedKey>("k"));
    auto unkeyed = add("/t/slow");
    ASSERT_TRUE(server.backend().waitForHeld("/t/slow", 2));
    // A null key is not a wildcard: it matches items that have no key and leaves the keyed one
    // running.
    EXPECT_TRUE(queue->cancelAllWithKey(nullptr));
    server.backend().release("/t/slow");
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(deliveries.contains(keyed));
    EXPECT_FALSE(deliveries.contains(unkeyed));
}

TEST_F(ZCDownloadQueueTest, CancelWhileTheCompletionRunsMarksTheCallbackPhase) {
    // The flags form a two-step handshake: the callback sets entered once it runs, then blocks
    // until the test sets proceed. This pins the item in its callback phase while the test cancels
    // it.
    std::mutex mutex;
    std::condition_variable cv;
    bool entered = false, proceed = false;
    bool flagsSeenInBlock = false;
    auto key = os::make<NamedKey>("k");
    server.backend().script("GET", "/t/ok", {.status = 200, .body = "{}"});
    auto item = queue->addURLCachePolicyCallbackAndCancellationKey(
        url("/t/ok"), os::URLRequestCachePolicy::UseProtocolCachePolicy,
        [&](const ItemRef& it) {
            std::unique_lock lock(mutex);
            entered = true;
            cv.notify_all();
            // Waiting gives the mutex up, so the test thread can take it to read entered and later
            // to set proceed.
            cv.wait(lock, [&] { return proceed; });
            flagsSeenInBlock = it->cancelled() && it->cancelledInCallbackPhase();
        },
        key);
    {
        std::unique_lock lock(mutex);
        // The predicate also covers a callback that signalled before this wait began.
        cv.wait(lock, [&] { return entered; });
    }
    EXPECT_EQ(queue->processing(), ZCDownloadQueue::Items{item});
    // An item whose callback is running still matches its key. The cancel cannot stop the
    // callback; it only sets the flags the callback reads afterwards.
    EXPECT_TRUE(queue->cancelAllWithKey(key));
    {
        std::lock_guard lock(mutex);
        proceed = true;
    }
    cv.notify_all();
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(flagsSeenInBlock);
    EXPECT_TRUE(queue->processing().empty());
}

TEST_F(ZCDownloadQueueTest, ACancelHandlerRunsOnceForACancelBeforeDeliveryAndNeverAfterIt) {
    server.backend().hold("/t/slow");
    int early = 0, late = 0;
    auto cancelled = add("/t/slow");
    cancelled->setCancellationHandler([&] { ++early; });
    ASSERT_TRUE(server.backend().waitForHeld("/t/slow", 1));
    queue->cancelDownloadItem(cancelled);
    // The second cancel finds the item already cancelled and must not run the handler again.
    queue->cancelDownloadItem(cancelled);
    // Set after the cancel, it runs at once.
    int afterwards = 0;
    cancelled->setCancellationHandler([&] { ++afterwards; });
    server.backend().release("/t/slow");

    auto delivered = add("/t/ok");
    delivered->setCancellationHandler([&] { ++late; });
    ASSERT_TRUE(os::testing::waitForIdle());
    // The item has been delivered, so a cancel now has nothing to stop and the handler stays
    // silent.
    queue->cancelDownloadItem(delivered);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(afterwards, 1);
    EXPECT_EQ(late, 0);
}

TEST_F(ZCDownloadQueueTest, ClassMethodsUseTheSharedQueue) {
    server.backend().script("GET", "/t/ok", {.status = 200, .body = "{}"});
    auto a = ZCDownloadQueue::scheduleURLWithCallback(url("/t/ok"), deliveries.callback());
    auto b = ZCDownloadQueue::scheduleURLForBackgroundWithCallback(url("/t/ok"), nullptr, deliveries.callback());
    // The item knows its queue, which shows that the class method did not create a separate one.
    EXPECT_EQ(a->queue(), ZCDownloadQueue::shardInstance());
    EXPECT_EQ(b->queue(), ZCDownloadQueue::shardInstance());
    ASSERT_TRUE(os::testing::waitForIdle());
    EXPECT_TRUE(a->isSuccessful());
    EXPECT_TRUE(b->isSuccessful());
    EXPECT_EQ(deliveries.count(), 2u);
}

}  // namespace

TEST_F(ZCDownloadQueueTest, JSONContentIsCompactForALargeBody) {
    // The loop stops once the text reaches the threshold, so the body is just long enough for the
    // compact form. The closing "{}" follows the last comma and keeps the array valid.
    std::string large = "[";
    while (large.size() < os::JSONContent::kCompactThreshold) large += R"({"make":"Vela","models":[]},)";
    large += "{}]";
    server.backend().script("GET", "/t/large", {.status = 200, .body = large});
    server.backend().script("GET", "/t/small", {.status = 200, .body = R"({"a":1})"});
    // Dropping the final bracket gives a large body that is broken only at its very end.
    server.backend().script("GET", "/t/broken", {.status = 200, .body = large.substr(0, large.size() - 1)});
    auto big = add("/t/large");
    auto small = add("/t/small");
    auto broken = add("/t/broken");
    os::testing::LogCapture log;
    ASSERT_TRUE(os::testing::waitForIdle());

    auto content = big->jsonContent();
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->isCompact());
    // The conversion is called on an rvalue and may use the content up, so isCompact is checked
    // first. The result must equal the array read in the ordinary way.
    EXPECT_EQ(std::move(*content).toValue(), os::Value(*big->jsonArray()));
    ASSERT_TRUE(small->jsonContent());
    EXPECT_FALSE(small->jsonContent()->isCompact());
    // A broken body gives no content at all, not the part that could be read.
    EXPECT_FALSE(broken->jsonContent());
    auto errors = log.linesAt(os::LogLevel::Error);
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(),
                            [](const std::string& line) { return line.find("Error deserializing JSON") != std::string::npos; }));
}
