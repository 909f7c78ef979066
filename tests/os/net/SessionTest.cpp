/*
 * Runs URLSession tasks against local servers and files and checks what reaches the completion
 * handler. A typical test sets up routes, resumes a task, blocks in testing::waitForIdle() and
 * only then reads the results. The fetch() helpers copy what a completion receives into a shared
 * Reply, because completions run on another thread. Cookies, cached replies and credentials sit in
 * shared stores, so the order of requests inside a test matters: an earlier reply decides what a
 * later request sends, or whether it reaches the server at all.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "TestServers.h"
#include "os/net/HTTPCookieStorage.h"
#include "os/net/URLConnection.h"
#include "os/net/URLCredentialStorage.h"
#include "os/net/URLError.h"
#include "os/net/URLSession.h"
#include "os/runtime/DispatchQueue.h"
#include "os/testing/Testing.h"

namespace os {
namespace {

using nettest::HTTPServer;
using nettest::RawServer;

// Written by the completion on the session's queue and read by the test's thread, with the mutex
// between them. body() and code() take the lock themselves, so they must not be called while
// holding it. The tests read other fields directly, but only after waitForIdle() has returned. The
// calls field lets a test require exactly one completion.
struct Reply {
    std::mutex mutex;
    int calls = 0;
    std::optional<Data> data;
    Ref<HTTPURLResponse> response;
    std::optional<Error> error;
    bool onMain = false;
    std::string body() {
        std::lock_guard lock(mutex);
        // The marker keeps a missing body apart from a body that arrived empty.
        return data ? std::string(data->begin(), data->end()) : std::string("<none>");
    }
    long code() {
        std::lock_guard lock(mutex);
        return error ? error->code : 0;
    }
};

// Builds and starts a data task. The completion holds its own reference to the Reply, so a caller
// may ignore the result, as the cache test does. The returned Reply is still blank until the
// completion has run, so callers wait for idle first.
std::shared_ptr<Reply> fetch(const Ref<URLSession>& session, const URLRequest& request) {
    auto r = std::make_shared<Reply>();
    auto task = session->dataTaskWithRequest(request, [r](std::optional<Data> d, Ref<URLResponse> resp, std::optional<Error> e) {
        std::lock_guard lock(r->mutex);
        ++r->calls;
        r->data = std::move(d);
        r->response = cast<HTTPURLResponse>(resp);
        r->error = std::move(e);
        r->onMain = DispatchQueue::isMainThread();
    });
    // A new task is suspended and sends nothing until it is resumed.
    task->resume();
    return r;
}

std::shared_ptr<Reply> fetch(const Ref<URLSession>& session, const std::string& url) {
    return fetch(session, URLRequest(URL::URLWithString(url)));
}

// Twelve requests are started without waiting in between, so their replies may arrive close
// together and in any order; the completions must still run singly.
TEST(SessionTest, CompletionsRunOneAtATimeOnTheSessionQueueNeverMain) {
    HTTPServer server([](httplib::Server& s) {
        s.Get("/hello", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("X-Echo", req.get_param_value("n"));
            res.set_content("hi " + req.get_param_value("n"), "text/plain");
        });
    });
    auto session = URLSession::sharedSession();
    EXPECT_EQ(session, URLSession::sharedSession());
    std::atomic<int> running{0}, maxRunning{0}, calls{0};
    std::atomic<bool> anyOnMain{false};
    std::mutex m;
    std::map<int, std::string> bodies;
    for (int i = 0; i < 12; ++i) {
        session
            ->dataTaskWithURL(URL::URLWithString(server.url("/hello?n=" + std::to_string(i))),
                              [&, i](std::optional<Data> d, Ref<URLResponse> resp, std::optional<Error> e) {
                                  // Counts the completions currently inside this handler. If two
                                  // overlapped, one of them would see 2 and maxRunning would end
                                  // above 1.
                                  int now = ++running;
                                  maxRunning = std::max(maxRunning.load(), now);
                                  anyOnMain = anyOnMain || DispatchQueue::isMainThread();
                                  auto http = cast<HTTPURLResponse>(resp);
                                  std::lock_guard lock(m);
                                  // The server sets "X-Echo" and the lookup uses "x-echo", so
                                  // header names must compare without regard to case. A body is
                                  // stored only when the echoed number equals this handler's own
                                  // i, so twelve stored bodies mean that each reply reached the
                                  // handler of its own request.
                                  if (!e && d && http && http->statusCode() == 200 &&
                                      http->valueForHTTPHeaderField("x-echo") == std::to_string(i))
                                      bodies[i] = std::string(d->begin(), d->end());
                                  ++calls;
                                  --running;
                              })
            ->resume();
    }
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(calls, 12);
    EXPECT_EQ(maxRunning, 1);
    EXPECT_FALSE(anyOnMain);
    ASSERT_EQ(bodies.size(), 12u);
    EXPECT_EQ(bodies[7], "hi 7");
    EXPECT_EQ(URLSession::requestsInFlight(), 0);
}

// The completion for /a blocks its session's queue while it waits for a synchronous request. That
// can finish only if the synchronous reply does not need the blocked queue, otherwise both would
// wait for each other. The nested task is merely started here; its completion gets its turn on the
// queue once this one has returned.
TEST(SessionTest, CompletionsRunOnTheSessionQueueAndMayWaitForAnotherReply) {
    HTTPServer server([](httplib::Server& s) {
        s.Get("/a", [](const httplib::Request&, httplib::Response& res) { res.set_content("a", "text/plain"); });
        s.Get("/b", [](const httplib::Request&, httplib::Response& res) { res.set_content("b", "text/plain"); });
    });
    // The shared session, one of its own, and one on a queue the caller gave.
    auto given = DispatchQueue::serial("test.session.given");
    for (const auto& session : {URLSession::sharedSession(),
                                URLSession::sessionWithConfiguration(URLSessionConfiguration::defaultSessionConfiguration()),
                                URLSession::sessionWithConfiguration(nullptr, given)}) {
        SCOPED_TRACE(session->delegateQueue()->label());
        std::mutex m;
        bool onQueue = false;
        std::string first, second, nested;
        auto done = std::make_shared<std::atomic<int>>(0);
        session
            ->dataTaskWithURL(URL::URLWithString(server.url("/a")),
                              [&, done](std::optional<Data> d, Ref<URLResponse>, std::optional<Error>) {
                                  // A synchronous request and a second task of the same session, from a completion.
                                  Ref<URLResponse> response;
                                  std::optional<Error> error;
                                  auto body = URLConnection::sendSynchronousRequest(
                                      URLRequest(URL::URLWithString(server.url("/b"))), &response, &error);
                                  session
                                      ->dataTaskWithURL(URL::URLWithString(server.url("/b")),
                                                        [&, done](std::optional<Data> d2, Ref<URLResponse>, std::optional<Error>) {
                                                            std::lock_guard lock(m);
                                                            if (d2) nested.assign(d2->begin(), d2->end());
                                                            ++*done;
                                                        })
                                      ->resume();
                                  // Locked only after the synchronous request has returned, so the
                                  // mutex is never held across a network wait.
                                  std::lock_guard lock(m);
                                  onQueue = session->delegateQueue()->isCurrent();
                                  if (d) first.assign(d->begin(), d->end());
                                  if (body) second.assign(body->begin(), body->end());
                                  ++*done;
                              })
            ->resume();
        ASSERT_TRUE(testing::waitForIdle());
        std::lock_guard lock(m);
        // Two means that the idle wait also covered the task started from inside a completion.
        EXPECT_EQ(*done, 2);
        EXPECT_TRUE(onQueue);
        EXPECT_EQ(first, "a");
        EXPECT_EQ(second, "b");
        EXPECT_EQ(nested, "b");
    }
    EXPECT_EQ(URLSession::requestsInFlight(), 0);
}

// The space makes the text unusable as a URL. The completion runs inside the call itself, which is
// why plain local variables are enough and nothing waits for idle. No task is returned, so there
// is nothing to resume, and the request count stays at zero.
TEST(SessionTest, ABadURLTextCallsBackAtOnceWithMinus1000) {
    bool called = false;
    long code = 0;
    auto task = URLSession::sharedSession()->dataTaskWithURLString(
        "http://127.0.0.1/a b", [&](std::optional<Data> d, Ref<URLResponse> r, std::optional<Error> e) {
            called = true;
            code = e ? e->code : 0;
            EXPECT_FALSE(d);
            EXPECT_FALSE(r);
            EXPECT_EQ(e->domain, kURLErrorDomain);
        });
    EXPECT_TRUE(called);
    EXPECT_EQ(code, URLErrorCode::BadURL);
    EXPECT_EQ(task, nullptr);
    EXPECT_EQ(URLSession::requestsInFlight(), 0);
}

// Follows a chain of three requests: a POST to /login, then /hop, then /home. Each of the first
// two replies sets a cookie that the last request has to send back.
TEST(SessionTest, FollowsRedirectsStoringAndSendingCookies) {
    HTTPServer server([](httplib::Server& s) {
        s.Post("/login", [](const httplib::Request& req, httplib::Response& res) {
            res.set_header("Set-Cookie", "sid=" + req.body + "; Path=/");
            // Status 303 tells the client to fetch the next address with GET, so the body "42" is
            // not sent again.
            res.set_redirect("/hop", 303);
        });
        s.Get("/hop", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Set-Cookie", "hop=1; Path=/home");
            // A relative target: "home" resolved against /hop gives /home.
            res.set_redirect("home", 302);
        });
        s.Get("/home", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + " " + req.get_header_value("Cookie"), "text/plain");
        });
        s.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop", 302); });
    });
    URLRequest login(URL::URLWithString(server.url("/login")));
    login.setHTTPMethod("POST");
    login.setHTTPBody("42");
    login.setValueForHTTPHeaderField("text/plain", "Content-Type");
    auto r = fetch(URLSession::sharedSession(), login);
    ASSERT_TRUE(testing::waitForIdle());
    // The body echoes the final method and Cookie header. It shows that POST became GET and that
    // cookies from both intermediate replies were stored in time for the next hop. The cookie
    // hop=1 comes first because its path /home is longer than the "/" of sid.
    EXPECT_EQ(r->body(), "GET hop=1; sid=42");
    ASSERT_TRUE(r->response);
    EXPECT_EQ(r->response->statusCode(), 200);
    // The response carries the address finally reached, not the one requested.
    EXPECT_EQ(r->response->url()->absoluteString(), server.url("/home"));
    EXPECT_EQ(HTTPCookieStorage::sharedHTTPCookieStorage()->cookies().size(), 2u);

    auto loop = fetch(URLSession::sharedSession(), server.url("/loop"));
    ASSERT_TRUE(testing::waitForIdle());
    // The route redirects to itself, so only the session's redirect limit can end this request.
    EXPECT_EQ(loop->code(), URLErrorCode::HTTPTooManyRedirects);

    // With redirects off the 3xx itself is the reply.
    auto cfg = URLSessionConfiguration::defaultSessionConfiguration();
    cfg->maximumRedirects = 0;
    auto noFollow = fetch(URLSession::sessionWithConfiguration(cfg), server.url("/loop"));
    ASSERT_TRUE(testing::waitForIdle());
    ASSERT_TRUE(noFollow->response);
    EXPECT_EQ(noFollow->response->statusCode(), 302);
}

// The counters tell apart replies served from the cache, which leave hits unchanged, and requests
// that reached the server. Each fetch waits for idle before the next, since a reply must be in the
// cache before it can be reused.
TEST(SessionTest, URLCacheServesFreshRepliesAndRevalidatesStaleOnes) {
    std::atomic<int> hits{0}, notModified{0}, uncached{0};
    HTTPServer server([&](httplib::Server& s) {
        s.Get("/cached", [&](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            res.set_header("Cache-Control", "max-age=60");
            res.set_header("ETag", "\"v1\"");
            // A matching ETag is answered with 304 and no body, so the client has to supply the
            // payload from its cache.
            if (req.get_header_value("If-None-Match") == "\"v1\"") {
                ++notModified;
                res.status = 304;
                return;
            }
            res.set_content("payload", "text/plain");
        });
        s.Get("/nostore", [&](const httplib::Request&, httplib::Response& res) {
            ++uncached;
            res.set_header("Cache-Control", "no-store");
            res.set_content("fresh", "text/plain");
        });
    });
    auto session = URLSession::sharedSession();
    auto first = fetch(session, server.url("/cached"));
    ASSERT_TRUE(testing::waitForIdle());
    auto second = fetch(session, server.url("/cached"));
    ASSERT_TRUE(testing::waitForIdle());
    // The second request falls within the 60 seconds of max-age and is answered without the
    // server.
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(second->body(), "payload");

    // One second beyond max-age. The entry is stale but still stored, so the client asks again and
    // sends its ETag.
    testing::advance(61);
    auto stale = fetch(session, server.url("/cached"));
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(hits, 2);
    EXPECT_EQ(notModified, 1);
    EXPECT_EQ(stale->body(), "payload");
    // The server answered 304, but the caller sees the stored reply with its status 200.
    EXPECT_EQ(stale->response->statusCode(), 200);

    // The revalidation has just made the entry fresh again, so the third hit comes from the policy
    // and not from age.
    URLRequest reload(URL::URLWithString(server.url("/cached")), URLRequestCachePolicy::ReloadIgnoringLocalCacheData);
    fetch(session, reload);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(hits, 3);

    fetch(session, server.url("/nostore"));
    ASSERT_TRUE(testing::waitForIdle());
    auto again = fetch(session, server.url("/nostore"));
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(uncached, 2);

    // With the cache emptied, the cache-only policy has nothing to return. The unchanged hit count
    // shows that it reported an error instead of going to the network.
    URLCache::sharedURLCache()->removeAllCachedResponses();
    URLRequest offline(URL::URLWithString(server.url("/cached")), URLRequestCachePolicy::ReturnCacheDataDontLoad);
    auto none = fetch(session, offline);
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(none->code(), URLErrorCode::ResourceUnavailable);
    EXPECT_EQ(hits, 3);
}

// Returns the digest as lower-case hex, 32 characters for the 16 bytes of MD5. The small buffer
// holds two hex digits and the terminating null.
std::string md5(const std::string& s) {
    unsigned char d[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_Digest(s.data(), s.size(), d, &n, EVP_md5(), nullptr);
    std::string out;
    char b[3];
    for (unsigned i = 0; i < n; ++i) {
        std::snprintf(b, sizeof b, "%02x", d[i]);
        out += b;
    }
    return out;
}

// Checks an RFC 7616 answer (qop=auth, MD5) for user "ann", password "secret", realm "zv".
bool validDigest(const httplib::Request& req) {
    std::string auth = req.get_header_value("Authorization");
    // With start position 0, rfind tests for a prefix and does not search the rest of the header.
    if (auth.rfind("Digest ", 0) != 0) return false;
    std::map<std::string, std::string> f;
    // Group 1 is the field name, group 2 a quoted value and group 3 a bare one, as in realm="zv"
    // and nc=00000001. The raw string needs its own delimiter because the pattern itself contains
    // a parenthesis followed by a quote.
    std::regex field(R"re((\w+)=(?:"([^"]*)"|([^,\s]*)))re");
    for (auto it = std::sregex_iterator(auth.begin(), auth.end(), field); it != std::sregex_iterator(); ++it)
        f[(*it)[1]] = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
    // Looking up an absent field yields an empty string, so an incomplete header fails the
    // comparison without a separate check.
    if (f["username"] != "ann" || f["realm"] != "zv" || f["nonce"] != "n0nce" || f["opaque"] != "op") return false;
    // The password enters only ha1. With a wrong password all the plain fields still match, and
    // just the response value differs.
    std::string ha1 = md5("ann:zv:secret"), ha2 = md5(req.method + ":" + f["uri"]);
    // The uri field must equal the whole request target with its query, so an answer computed for
    // /secret?x=1 does not fit /secret?y=2.
    return f["uri"] == req.target &&
           f["response"] == md5(ha1 + ":n0nce:" + f["nc"] + ":" + f["cnonce"] + ":auth:" + ha2);
}

// Asks for the same resource with no credential, with a wrong one and with the right one, then for
// a second address with the right one. The shared credential store is the only thing changed
// between the first three requests.
TEST(SessionTest, AnswersADigestChallengeWithTheDefaultCredential) {
    std::atomic<int> challenges{0};
    HTTPServer server([&](httplib::Server& s) {
        s.Get("/secret", [&](const httplib::Request& req, httplib::Response& res) {
            if (validDigest(req)) {
                res.set_content("welcome", "text/plain");
                return;
            }
            // Counts each 401 sent, which lets the end of the test see whether the client had to
            // be challenged again.
            ++challenges;
            res.status = 401;
            res.set_header("WWW-Authenticate", "Digest realm=\"zv\", qop=\"auth,auth-int\", nonce=\"n0nce\", opaque=\"op\", algorithm=MD5");
            res.set_content("denied", "text/plain");
        });
    });
    auto session = URLSession::sharedSession();
    auto without = fetch(session, server.url("/secret?x=1"));
    ASSERT_TRUE(testing::waitForIdle());
    // Without a credential the 401 is delivered as an ordinary reply with its body, not as an
    // error.
    EXPECT_EQ(without->response->statusCode(), 401);
    EXPECT_EQ(without->body(), "denied");

    // The stored credential is looked up by this description, so host, port, scheme, realm and
    // method have to agree with the server and its challenge.
    URLProtectionSpace space{"127.0.0.1", server.port(), "http", "zv", kURLAuthenticationMethodHTTPDigest};
    auto store = URLCredentialStorage::sharedCredentialStorage();
    store->setDefaultCredential(URLCredential::credentialWithUserPassword("ann", "wrong", URLCredentialPersistence::ForSession), space);
    auto refused = fetch(session, server.url("/secret?x=1"));
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(refused->response->statusCode(), 401);  // a refused credential is not retried forever

    store->setDefaultCredential(URLCredential::credentialWithUserPassword("ann", "secret", URLCredentialPersistence::ForSession), space);
    auto ok = fetch(session, server.url("/secret?x=1"));
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(ok->response->statusCode(), 200);
    EXPECT_EQ(ok->body(), "welcome");
    int before = challenges;
    auto next = fetch(session, server.url("/secret?y=2"));  // answered without a new challenge
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(next->body(), "welcome");
    // An unchanged count means that the client sent an answer with its first request, reusing the
    // known nonce and computing a new response for the new address.
    EXPECT_EQ(challenges, before);
}

// The file belongs to the completion only while it runs, so a handler that wants to keep the
// content must read or move it before returning, as this one reads it.
TEST(SessionTest, DownloadFileExistsDuringTheCompletionAndIsRemovedAfter) {
    HTTPServer server([](httplib::Server& s) {
        s.Get("/file", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(100000, 'z'), "application/octet-stream"); });
    });
    std::string path, content;
    bool existedAfterCompletion = true;
    auto task = URLSession::sharedSession()->downloadTaskWithURL(
        URL::URLWithString(server.url("/file")), [&](Ref<URL> location, Ref<URLResponse> response, std::optional<Error> e) {
            // In a lambda a failed ASSERT leaves only the lambda. The test goes on, and the
            // content comparison below then fails as well.
            ASSERT_FALSE(e);
            ASSERT_TRUE(location);
            EXPECT_TRUE(location->isFileURL());
            path = location->path();
            std::ifstream f(path, std::ios::binary);
            content.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
            EXPECT_EQ(cast<HTTPURLResponse>(response)->statusCode(), 200);
        });
    task->resume();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(content, std::string(100000, 'z'));
    existedAfterCompletion = std::filesystem::exists(path);
    EXPECT_FALSE(existedAfterCompletion);
    EXPECT_EQ(task->state(), URLSessionTaskState::Completed);
}

// Sends one request for each way of failing, all through one session, and requires exactly one
// completion with the expected code for each. An ordinary request afterwards shows that the
// failures left the session usable.
TEST(SessionTest, BadRepliesGiveErrorsAndTheNextRequestStillWorks) {
    std::mutex m;
    std::condition_variable released;
    bool release = false;
    HTTPServer server([&](httplib::Server& s) {
        s.Get("/ok", [](const httplib::Request&, httplib::Response& res) { res.set_content("fine", "text/plain"); });
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) { res.set_content(std::string(5000, 'b'), "text/plain"); });
        // A chunked reply announces no total length, so the limit can be noticed only while data
        // arrives: five pieces of 1000 bytes against a maximum of 1000. The /big route states its
        // 5000 bytes in the headers and takes the other way to the same error.
        s.Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
                std::string piece(1000, 'c');
                for (int i = 0; i < 5; ++i) sink.write(piece.data(), piece.size());
                sink.done();
                return true;
            });
        });
        // Holds the reply until the test releases it. The request gives up after 0.3 seconds, long
        // before the ten-second bound, which only keeps this handler from waiting forever.
        s.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m);
            released.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
            res.set_content("late", "text/plain");
        });
    });
    // Promises 100 bytes and sends 10, so the loss shows only when the connection ends early.
    RawServer truncated("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten..");
    RawServer malformed("this is not http at all\r\n\r\n");
    RawServer empty("");

    auto cfg = URLSessionConfiguration::ephemeralSessionConfiguration();
    // Small enough for both large routes to exceed, while the four bytes of /ok still pass.
    cfg->maximumResponseSize = 1000;
    auto session = URLSession::sessionWithConfiguration(cfg);

    URLRequest slow(URL::URLWithString(server.url("/slow")));
    slow.setTimeoutInterval(0.3);
    // Requests that can never be sent, such as the ftp address and the null URL, report through
    // the completion like the network failures do.
    struct Case {
        URLRequest request;
        long code;
    } cases[] = {
        {URLRequest(URL::URLWithString("http://127.0.0.1:" + std::to_string(nettest::closedPort()) + "/")), URLErrorCode::CannotConnectToHost},
        {slow, URLErrorCode::TimedOut},
        {URLRequest(URL::URLWithString(truncated.url("/"))), URLErrorCode::NetworkConnectionLost},
        {URLRequest(URL::URLWithString(malformed.url("/"))), URLErrorCode::BadServerResponse},
        {URLRequest(URL::URLWithString(empty.url("/"))), URLErrorCode::NetworkConnectionLost},
        {URLRequest(URL::URLWithString(server.url("/big"))), URLErrorCode::DataLengthExceedsMaximum},
        {URLRequest(URL::URLWithString(server.url("/bigchunked"))), URLErrorCode::DataLengthExceedsMaximum},
        {URLRequest(URL::URLWithString("ftp://127.0.0.1/x")), URLErrorCode::UnsupportedURL},
        {URLRequest(nullptr), URLErrorCode::BadURL},
    };
    std::vector<std::shared_ptr<Reply>> replies;
    for (auto& c : cases) replies.push_back(fetch(session, c.request));
    ASSERT_TRUE(testing::waitForIdle());
    for (std::size_t i = 0; i < replies.size(); ++i) {
        EXPECT_EQ(replies[i]->code(), cases[i].code) << i;
        EXPECT_EQ(replies[i]->calls, 1) << i;
        // Data received before a failure is withheld: neither the ten bytes of the truncated reply
        // nor the first chunks may reach the caller.
        EXPECT_FALSE(replies[i]->data) << i;
    }
    {
        // Changed under the mutex so that the handler cannot miss it between checking the
        // condition and going to sleep. The notification then ends its wait at once.
        std::lock_guard lock(m);
        release = true;
    }
    released.notify_all();
    auto after = fetch(session, server.url("/ok"));
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(after->body(), "fine");
    // Transport errors keep the transport's own code.
    std::lock_guard lock(replies[0]->mutex);
    EXPECT_TRUE(replies[0]->error->userInfo.contains(kURLErrorTransportCodeKey));
}

// A steady stream keeps resetting an idle time-out, so only a limit on the whole transfer can end
// this request.
TEST(SessionTest, AReplyThatTricklesForeverEndsAtTheResourceTimeOut) {
    // Lets the server's loop finish early once the client has given up. Left alone, the loop ends
    // after 250 steps of 20 ms, about five seconds, so a client without the limit would see a
    // normal end and fail the check instead of hanging.
    std::atomic<bool> stop{false};
    HTTPServer server([&](httplib::Server& s) {
        s.Get("/trickle", [&](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [&](size_t, httplib::DataSink& sink) {
                // One byte every 20 ms: never idle long enough for the request time-out.
                for (int i = 0; i < 250 && !stop; ++i) {
                    sink.write("x", 1);
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
                sink.done();
                return true;
            });
        });
    });
    auto cfg = URLSessionConfiguration::ephemeralSessionConfiguration();
    // About 15 bytes arrive in this time, so the reply is well under way when the limit strikes.
    cfg->timeoutIntervalForResource = 0.3;
    auto r = fetch(URLSession::sessionWithConfiguration(cfg), server.url("/trickle"));
    ASSERT_TRUE(testing::waitForIdle());
    stop = true;
    EXPECT_EQ(r->code(), URLErrorCode::TimedOut);
}

// The route holds its reply, so the task cannot complete by itself before it is cancelled.
TEST(SessionTest, CancelEndsTheTaskWithOneCancelledCompletion) {
    std::mutex m;
    std::condition_variable cv;
    bool release = false;
    HTTPServer server([&](httplib::Server& s) {
        s.Get("/hold", [&](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(m);
            cv.wait_for(lock, std::chrono::seconds(10), [&] { return release; });
            res.set_content("x", "text/plain");
        });
    });
    // Filled by a handler of its own because fetch() does not hand back the task, which is needed
    // here for state() and cancel().
    auto r = std::make_shared<Reply>();
    auto task = URLSession::sharedSession()->dataTaskWithURL(
        URL::URLWithString(server.url("/hold")), [r](std::optional<Data>, Ref<URLResponse>, std::optional<Error> e) {
            std::lock_guard lock(r->mutex);
            ++r->calls;
            r->error = e;
        });
    EXPECT_EQ(task->state(), URLSessionTaskState::Suspended);
    task->resume();
    task->cancel();
    // A repeated cancel must not cause a second completion, which the count of one below checks.
    task->cancel();
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(r->calls, 1);
    EXPECT_EQ(r->code(), URLErrorCode::Cancelled);
    {
        std::lock_guard lock(m);
        release = true;
    }
    cv.notify_all();
}

TEST(SessionTest, FileURLsLoadFromDisk) {
    // The process id in the name keeps test processes running at the same time from sharing the
    // file.
    std::string path = std::filesystem::temp_directory_path() / ("net-test-" + std::to_string(::getpid()) + ".json");
    { std::ofstream(path) << "{\"a\":1}"; }
    // A file load gives a plain URLResponse, so it is kept as such here; fetch() would store it
    // only after a cast to the HTTP type.
    auto r = std::make_shared<Reply>();
    Ref<URLResponse> response;
    URLSession::sharedSession()
        ->dataTaskWithURL(URL::fileURLWithPath(path), [&, r](std::optional<Data> d, Ref<URLResponse> resp, std::optional<Error> e) {
            std::lock_guard lock(r->mutex);
            r->data = d;
            r->error = e;
            response = resp;
        })
        ->resume();
    ASSERT_TRUE(testing::waitForIdle());
    std::filesystem::remove(path);
    EXPECT_EQ(r->body(), "{\"a\":1}");
    ASSERT_TRUE(response);
    // A file brings no Content-Type header, so the type has to come from the file itself, whose
    // name ends in .json.
    EXPECT_EQ(response->MIMEType(), "application/json");

    // The file was removed above, so the same path now serves as the missing one.
    auto missing = fetch(URLSession::sharedSession(), URLRequest(URL::fileURLWithPath(path)));
    ASSERT_TRUE(testing::waitForIdle());
    EXPECT_EQ(missing->code(), URLErrorCode::FileDoesNotExist);
}

}  // namespace
}  // namespace os
