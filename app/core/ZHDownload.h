#pragma once
// One download of a download scheduler: a concurrent operation around one URL connection whose
// events arrive on the main run loop. Only HTTP 200 and 202 succeed; the body is parsed as JSON
// when asked, and the result is handed to every completion block that joined the download.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "os/base/Error.h"
#include "os/base/Value.h"
#include "os/json/JSONContent.h"
#include "os/net/URLConnection.h"
#include "os/net/URLRequest.h"
#include "os/net/URLResponse.h"
#include "os/runtime/Operation.h"

class ZHDownload : public os::Operation, public os::URLConnectionDelegate {
public:
    using Callback = std::function<void(const os::Ref<ZHDownload>& download)>;
    using Key = os::Ref<os::Object>;

    static constexpr const char* kUnexpectedStatusDomain = "Unexpected HTTP response code";

    // `key` is the first requester's cancellation key, held weakly.
    ZHDownload(os::URLRequest request, bool json, const Key& key);
    ~ZHDownload() override;

    const os::URLRequest& request() const { return request_; }
    bool json() const { return json_; }
    // nullptr when there was none or it is gone.
    Key key() const { return key_.lock(); }

    // The completion blocks still to be called, in order of request.
    std::vector<Callback> callbacks() const;
    // A requester joins: its block and its own cancellation key (held weakly).
    void addCallback(Callback callback, const Key& key);
    // Drops the blocks whose key equals `key` (a key that is gone never matches). Returns whether
    // any was dropped.
    bool removeCallbacksForKey(const Key& key);
    bool hasCallbacks() const;
    // Takes the first block still to be called; nullopt when none is left.
    std::optional<Callback> takeFirstCallback();

    os::Ref<os::URLConnection> conn() const;
    os::Ref<os::URLResponse> response() const;
    // The HTTP status; -1 without an HTTP response.
    int status() const;
    // The body received so far; empty once the connection has finished loading.
    os::Data data() const;
    // The parsed JSON, or the body data when `json` is NO; nullopt on failure.
    std::optional<os::Value> item() const;
    // The parsed JSON as read: a large body as a compact document, a smaller one as a Value;
    // nullptr when `json` is NO or the body did not parse.
    std::shared_ptr<const os::JSONContent> jsonContent() const;
    std::optional<os::Error> error() const;
    bool localCancelFlag() const { return localCancelFlag_.load(); }

    bool isAsynchronous() const override { return true; }
    void start() override;
    void cancel() override;
    bool isCancelled() const override { return localCancelFlag_.load(); }
    // Also sets the thread priority: 0.4 for normal, 1.0 for high, 0.0 for the others.
    void setQueuePriority(os::QueuePriority priority);

    void connectionDidReceiveResponse(os::URLConnection& connection, const os::Ref<os::URLResponse>& response) override;
    void connectionDidReceiveData(os::URLConnection& connection, const os::Data& data) override;
    void connectionDidFinishLoading(os::URLConnection& connection) override;
    void connectionDidFailWithError(os::URLConnection& connection, const os::Error& error) override;

    // The request's URL for log lines, with the value of "zemvale_token" masked.
    std::string loggedURL() const;
    std::string className() const override { return "ZHDownload"; }
    std::string description() const override;

private:
    struct Requester {
        Callback callback;
        os::Weak<os::Object> key;
        bool hasKey = false;
    };
    void end();
    void hideIndicator();

    const os::URLRequest request_;
    const bool json_;
    const os::Weak<os::Object> key_;

    mutable std::mutex mutex_;
    std::vector<Requester> requesters_;
    os::Ref<os::URLConnection> conn_;
    os::Ref<os::URLResponse> response_;
    os::Data data_;
    std::optional<os::Value> item_;  // the body data, when `json` is NO
    std::shared_ptr<const os::JSONContent> content_;
    std::optional<os::Error> error_;
    bool ended_ = false;

    std::atomic<bool> localCancelFlag_{false};
    std::atomic<bool> indicatorShown_{false};
};
