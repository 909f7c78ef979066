/*
 * Drives the shared transport against a loopback server to check two things: work handed over from
 * many threads at random moments still wakes the network thread, and transfers made one after
 * another leak no settings into each other. A transfer is described by a spec and started with
 * handlers, which signal the waiting test through a mutex and condition variable. Handlers and
 * blocks capture locals by reference, so the test waits for completion before it reads the
 * results.
 */
#include "os/net/internal/Transport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "TestServers.h"

namespace os {
namespace {

using namespace std::chrono_literals;

// The network thread sleeps without a time limit worth waiting for while nothing runs, so a
// wake-up lost between its last look at the queues and its poll shows as a block that never runs.
bool runsOnTheNetworkThread(net::Transport& transport) {
    std::mutex m;
    std::condition_variable cv;
    bool ran = false, onThread = false;
    transport.post([&] {
        std::lock_guard lock(m);
        ran = true;
        // The question goes to the shared transport, so the answer is meaningful only when the
        // argument is that same one, as it is below.
        onThread = net::Transport::shared().isNetworkThread();
        cv.notify_all();
    });
    std::unique_lock lock(m);
    // On a time-out the predicate form yields false, so a lost block and a block on the wrong
    // thread both count as failure.
    return cv.wait_for(lock, 10s, [&] { return ran; }) && onThread;
}

TEST(TransportTest, PostsAndCancelsFromManyThreadsWhileIdleAreNeverLost) {
    // These come before the server so that they outlive it: its handlers may still be using them
    // while its destructor stops it.
    std::mutex holdMutex;
    std::condition_variable holdCv;
    bool release = false;
    nettest::HTTPServer server([&](httplib::Server& s) {
        s.Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(holdMutex);
            // The limit lets the handler end by itself if the release does not come.
            holdCv.wait_for(lock, 10s, [&] { return release; });
            res.set_content("late", "text/plain");
        });
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("ok", "text/plain"); });
    });
    auto& transport = net::Transport::shared();
    std::atomic<int> lost{0}, lateCallbacks{0};

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // Fixed seeds that differ by thread (1, 7920, 15839, 23758) give each thread its own
            // repeatable row of delays.
            std::mt19937 rng(static_cast<unsigned>(t) * 7919u + 1u);
            for (int i = 0; i < 150; ++i) {
                // Mostly past the thread's short stay-awake spin, so that it has gone to sleep.
                std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500));
                // Of the 150 rounds, 50 start and cancel a transfer and 100 post a block, so both
                // kinds of wake-up mix across the four threads.
                if (i % 3 == 0) {
                    // A transfer the server holds, cancelled at once or a little later: nothing
                    // of it may call back.
                    net::TransferSpec spec;
                    spec.url = server.url("/hold");
                    net::TransferHandlers handlers;
                    handlers.onHeaders = [&](int, net::HeaderList) { return ++lateCallbacks, false; };
                    handlers.onComplete = [&](const net::TransferResult&) { ++lateCallbacks; };
                    auto id = transport.start(std::move(spec), std::move(handlers));
                    // About half of the cancels come straight after the start and the others up to
                    // 799 microseconds later, so they meet the transfer at different stages.
                    if (rng() % 2) std::this_thread::sleep_for(std::chrono::microseconds(rng() % 800));
                    transport.cancel(id);
                } else if (!runsOnTheNetworkThread(transport)) {
                    ++lost;
                }
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(lost.load(), 0);
    {
        // Setting the flag under the mutex keeps a handler from missing the wake-up between
        // testing the flag and going to sleep.
        std::lock_guard lock(holdMutex);
        release = true;
    }
    holdCv.notify_all();

    // After the cancels a new transfer still runs to its end, and the cancelled ones stay silent.
    std::mutex m;
    std::condition_variable cv;
    bool done = false;
    int status = 0;
    net::TransferSpec spec;
    spec.url = server.url("/ok");
    net::TransferHandlers handlers;
    // The status is written without the mutex. The lock taken in onComplete makes it visible to
    // the test, which relies on headers being reported before completion.
    handlers.onHeaders = [&](int s, net::HeaderList) { return status = s, true; };
    handlers.onComplete = [&](const net::TransferResult&) {
        std::lock_guard lock(m);
        done = true;
        cv.notify_all();
    };
    transport.start(std::move(spec), std::move(handlers));
    {
        std::unique_lock lock(m);
        EXPECT_TRUE(cv.wait_for(lock, 10s, [&] { return done; }));
    }
    EXPECT_EQ(status, 200);
    EXPECT_EQ(lateCallbacks.load(), 0);
    EXPECT_EQ(lateCallbacks.load(), 0);
}


// Handles are reused: nothing of one transfer (method, body, header list, encoding) may reach the next.
TEST(TransportTest, ReusedHandlesCarryNothingOver) {
    nettest::HTTPServer server([](httplib::Server& s) {
        // The reply lists what the server really received. A missing header reads as an empty
        // string, which is why an expected text such as "GET 0  identity" has two spaces.
        auto echo = [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + std::to_string(req.body.size()) + " " + req.get_header_value("X-Mark") +
                                " " + req.get_header_value("Accept-Encoding"),
                            "text/plain");
        };
        s.Get("/e", echo);
        s.Post("/e", echo);
        s.Put("/e", echo);
        s.Delete("/e", echo);
        s.Options("/e", echo);
    });
    struct Step {
        const char* method;
        std::string body;
        net::HeaderList headers;
        std::string expected;
    };
    // The order is the test: each plain step follows one that set something. The first GET would
    // show a body or mark left by the POST, the GET after PUT a left-over "identity", and the GET
    // after HEAD would have no body if the no-body mode stuck.
    const Step steps[] = {
        {"POST", "abc", {{"X-Mark", "p"}}, "POST 3 p gzip, deflate"},
        {"GET", "", {}, "GET 0  gzip, deflate"},
        {"PUT", "abcd", {{"Accept-Encoding", "identity"}}, "PUT 4  identity"},
        {"GET", "", {{"X-Mark", "g"}}, "GET 0 g gzip, deflate"},
        {"HEAD", "", {}, ""},
        {"GET", "", {{"Accept-Encoding", "identity"}}, "GET 0  identity"},
        {"DELETE", "", {}, "DELETE 0  gzip, deflate"},
        {"GET", "", {}, "GET 0  gzip, deflate"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.method) + " " + step.expected);
        std::mutex m;
        std::condition_variable cv;
        bool done = false;
        int status = 0;
        std::string body;
        net::TransferSpec spec;
        // The spec is new for each step, so anything carried over must come from the transport's
        // own state.
        spec.url = server.url("/e");
        spec.method = step.method;
        spec.body.assign(step.body.begin(), step.body.end());
        spec.headers = step.headers;
        net::TransferHandlers handlers;
        handlers.onHeaders = [&](int s, net::HeaderList) { return status = s, true; };
        handlers.onData = [&](const char* d, std::size_t n) { return body.append(d, n), true; };
        handlers.onComplete = [&](const net::TransferResult&) {
            std::lock_guard lock(m);
            done = true;
            cv.notify_all();
        };
        net::Transport::shared().start(std::move(spec), std::move(handlers));
        // Waiting here ends one transfer before the next starts, which gives the transport the
        // chance to use the same handle again.
        std::unique_lock lock(m);
        ASSERT_TRUE(cv.wait_for(lock, 10s, [&] { return done; }));
        EXPECT_EQ(status, 200);
        EXPECT_EQ(body, step.expected);
    }
}

}  // namespace
}  // namespace os
