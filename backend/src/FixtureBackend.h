#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/src/RecordedRequest.h"
#include "backend/src/ScriptedReply.h"

namespace backend {

// The fixture back end: an HTTP server on loopback serving the data set, recording every
// request and answering as scripted. Used in-process by tests and by the zemvale-backend
// executable. Control requests under "/__control/" are neither recorded nor scripted.
class FixtureBackend {
public:
    using Reply = ScriptedReply;

    struct Options {
        std::string dataDirectory;  // empty: DataStore::defaultDirectory()
        std::string host = "127.0.0.1";
        int port = 0;               // 0: a free port
        bool controlOverHttp = true;
    };

    FixtureBackend();
    explicit FixtureBackend(Options options);
    ~FixtureBackend();
    FixtureBackend(const FixtureBackend&) = delete;
    FixtureBackend& operator=(const FixtureBackend&) = delete;

    // Loads the data and starts listening; throws std::runtime_error when either fails.
    void start();
    // Releases held requests, stops listening and waits for every connection to end.
    void stop();
    bool isRunning() const;
    // Blocks until stop() (from another thread or a control request).
    void wait();

    int port() const;
    std::string baseUrl() const;  // "http://127.0.0.1:PORT"
    // An address on loopback where nothing listens (connections are refused).
    static std::string refusingBaseUrl();

    std::vector<RecordedRequest> requests() const;
    // Requests whose decoded path equals path, or starts with it when path ends in "*".
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    void clearRequests();
    // Waits for a recorded request (earlier ones count) that satisfies the predicate.
    std::optional<RecordedRequest> waitForRequest(const std::function<bool(const RecordedRequest&)>& predicate,
                                                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Scripts the reply to requests of method ("*" any) and path (exact, or a prefix ending
    // in "*"). The newest matching script wins; a script with a count is dropped once used up.
    void script(const std::string& method, const std::string& path, ScriptedReply reply);
    void clearScripts();

    // Holds requests to path (same matching as scripts) until release(path) or stop().
    void hold(const std::string& path);
    void release(const std::string& path);
    std::size_t heldCount(const std::string& path) const;
    bool waitForHeld(const std::string& path, std::size_t count,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Challenges requests to pathPattern with HTTP Digest (MD5) until clearDigest(); a request
    // with a valid Authorization header for user and password in realm goes through.
    void requireDigest(const std::string& realm, const std::string& user, const std::string& password,
                       const std::string& pathPattern = "*");
    void clearDigest();

    // The batches the analytics collector received from a kit ("marketing", "usage"), oldest
    // first, each as compact JSON text.
    std::vector<std::string> collectedBatches(const std::string& kit) const;

    // Routes an A/B campaign ("price_unlock") to a recipe URL ("/new_price_unlock").
    void setAbRoute(const std::string& campaign, const std::string& url);

    // The clock that dates relative to today in the data ("${TODAY+N}") count from, in seconds
    // since 1970; empty (the default): the system clock. Set it before start().
    void setClock(std::function<double()> clock);
    // Over HTTP, POST /__control/clock?now=SECONDS shifts it to read SECONDS now; DELETE undoes that.

    // Offline, the server still accepts connections but closes each one without a reply (a
    // request held or delayed at the time too); control requests are still answered. Over HTTP:
    // POST /__control/offline, DELETE /__control/offline.
    void setOffline(bool offline);
    bool isOffline() const;

    // Answers again, and forgets requests, scripts, holds, the Digest challenge, A/B routes and collected batches (accounts and saved
    // listings stay).
    void reset();

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// Whether a script or hold path pattern covers a decoded request path.
bool pathMatches(const std::string& pattern, const std::string& path);

}  // namespace backend
