/*
 * Exercises URLConnection against a local HTTP server, through its delegate callbacks, its
 * synchronous call and its completion handler. A recorder turns the callbacks into one
 * comma-separated line and notes which thread or queue they came on. Tests of asynchronous
 * requests start them, wait for idle and then compare what was recorded. Waiting first matters,
 * because callbacks arrive later and, for a serial queue, off the main thread.
 */
#include <gtest/gtest.h>

#include <condition_variable>

#include "TestServers.h"
#include "os/net/URLConnection.h"
#include "os/net/URLError.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/RunLoop.h"
#include "os/testing/Testing.h"

namespace os {
namespace {

using nettest::HTTPServer;

// Records the callbacks as one line of events, and where they ran.
class Recorder : public URLConnectionDelegate {
public:
    void connectionDidReceiveResponse(URLConnection&, const Ref<URLResponse>& r) override {
        add("response " + std::to_string(cast<HTTPURLResponse>(r)->statusCode()));
    }
    // Consecutive chunks count as one data event, so the expected line does not depend on how the
    // body is split; body still collects every byte. The event is pushed here instead of through
    // add, which would lock the same non-recursive mutex again.
    void connectionDidReceiveData(URLConnection&, const Data& d) override {
        std::lock_guard lock(mutex);
        body.append(d.begin(), d.end());
        if (events.empty() || events.back() != "data") events.push_back("data");
        note();
    }
    void connectionDidFinishLoading(URLConnection&) override { add("finish"); }
    void connectionDidFailWithError(URLConnection&, const Error& e) override { add("fail " + std::to_string(e.code)); }

    std::string joined() {
        std::lock_guard lock(mutex);
        std::string s;
        for (auto& e : events) s += (s.empty() ? "" : ",") + e;
        return s;
    }
    // Guards the events, the body and the queue notes while callbacks run; the tests read the
    // fields directly, without it, only after waitForIdle.
    std::mutex mutex;
    std::vector<std::string> events;
    std::string body;
    // Starts true and, once a callback runs off the main thread, stays false.
    bool allOnMain = true;
    std::string queueLabel;

private:
    void add(const std::string& e) {
        std::lock_guard lock(mutex);
        events.push_back(e);
        note();
    }
    // Must be called with the mutex held, as both callers do.
    void note() {
        allOnMain = allOnMain && DispatchQueue::isMainThread();
        if (auto* q = DispatchQueue::current()) queueLabel = q->label();
    }
};


std::function<void(httplib::Server&)> routes() {
    return [](httplib::Server& s) {
        s.Get("/text", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(200000, 't'), "text/plain"); });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
    };
}

TEST(ConnectionTest, DeliversOnTheQueueItIsScheduledOn) {
    HTTPServer server(routes());
    auto recorder = std::make_shared<Recorder>();
    auto queue = DispatchQueue::serial("connection-test");
    // The false argument leaves the connection unstarted, so the queue can be set before start().
    // The tests that omit it never call start() themselves and still get callbacks.
    auto c = URLConnection::connectionWithRequest(URLRequest(URL::URLWithString(server.url("/text"))), recorder, false);
    ASSERT_TRUE(c);
    c->setDelegateQueue(queue);
    c->start();
    c.reset();  // the connection keeps itself alive while it loads
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(recorder->joined(), "response 200,data,finish");
    EXPECT_EQ(recorder->body, std::string(200000, 't'));
    EXPECT_EQ(recorder->queueLabel, "connection-test");
    EXPECT_FALSE(recorder->allOnMain);
}

TEST(ConnectionTest, DeliversOnTheMainRunLoopByDefaultAndReportsFailures) {
    HTTPServer server(routes());
    auto ok = std::make_shared<Recorder>();
    auto notFound = std::make_shared<Recorder>();
    auto refused = std::make_shared<Recorder>();
    URLConnection::connectionWithRequest(URLRequest(URL::URLWithString(server.url("/text"))), ok);
    URLConnection::connectionWithRequest(URLRequest(URL::URLWithString(server.url("/missing"))), notFound);
    URLConnection::connectionWithRequest(
        URLRequest(URL::URLWithString("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/")), refused);
    EXPECT_EQ(ok->joined(), "");  // nothing synchronously
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(ok->joined(), "response 200,data,finish");
    EXPECT_TRUE(ok->allOnMain);
    // A 404 is an ordinary response with a body; only the refused connection reaches the failure
    // callback.
    EXPECT_EQ(notFound->joined(), "response 404,data,finish");
    EXPECT_EQ(refused->joined(), "fail " + std::to_string(URLErrorCode::CannotConnectToHost));
    // A request without a URL yields no connection at all, so there is nothing to wait for.
    EXPECT_EQ(URLConnection::connectionWithRequest(URLRequest(nullptr), ok), nullptr);
}

TEST(ConnectionTest, NoCallbackAfterCancel) {
    HTTPServer server(routes());
    // Cancelled at once, and cancelled from inside its first callback.
    auto early = std::make_shared<Recorder>();
    auto c = URLConnection::connectionWithRequest(URLRequest(URL::URLWithString(server.url("/text"))), early);
    c->cancel();

    struct CancelOnResponse : Recorder {
        void connectionDidReceiveResponse(URLConnection& c, const Ref<URLResponse>& r) override {
            // The base class records the response before the cancel, so the expected line is
            // exactly that one event, with no data or finish after it.
            Recorder::connectionDidReceiveResponse(c, r);
            c.cancel();
        }
    };
    auto inCallback = std::make_shared<CancelOnResponse>();
    URLConnection::connectionWithRequest(URLRequest(URL::URLWithString(server.url("/text"))), inCallback);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(early->joined(), "");
    EXPECT_EQ(inCallback->joined(), "response 200");
}

TEST(ConnectionTest, SynchronousAndOneShotRequests) {
    HTTPServer server(routes());
    Ref<URLResponse> response;
    std::optional<Error> error;
    auto data = URLConnection::sendSynchronousRequest(URLRequest(URL::URLWithString(server.url("/missing"))), &response, &error);
    // Status 404 still returns its body and leaves error empty; the refused connection below
    // returns no data and sets error.
    ASSERT_TRUE(data);
    EXPECT_EQ(std::string(data->begin(), data->end()), "nope");
    EXPECT_EQ(cast<HTTPURLResponse>(response)->statusCode(), 404);
    EXPECT_FALSE(error);

    URLRequest slow(URL::URLWithString("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/"));
    data = URLConnection::sendSynchronousRequest(slow, &response, &error);
    EXPECT_FALSE(data);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, URLErrorCode::CannotConnectToHost);

    auto queue = DispatchQueue::serial("one-shot");
    std::string body;
    bool onQueue = false;
    URLConnection::sendAsynchronousRequest(URLRequest(URL::URLWithString(server.url("/missing"))), queue,
                                           [&](Ref<URLResponse>, std::optional<Data> d, std::optional<Error>) {
                                               // Runs on the queue and writes the test's locals by
                                               // reference, so they are read only after
                                               // waitForIdle.
                                               onQueue = queue->isCurrent();
                                               if (d) body.assign(d->begin(), d->end());
                                           });
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_TRUE(onQueue);
    EXPECT_EQ(body, "nope");
}

}  // namespace
}  // namespace os
