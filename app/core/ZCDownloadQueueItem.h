#pragma once
// One GET download of the shared download queue: it owns one URL connection, runs it on its own
// thread's run loop, decides success (only 200 and 202 succeed), keeps the response and the body,
// and is handed whole to the caller's completion block.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "os/base/Error.h"
#include "os/base/Object.h"
#include "os/base/Value.h"
#include "os/json/JSONContent.h"
#include "os/net/URL.h"
#include "os/net/URLConnection.h"
#include "os/net/URLRequest.h"
#include "os/net/URLResponse.h"
#include "os/runtime/RunLoop.h"

class ZCDownloadQueue;

class ZCDownloadQueueItem : public os::Object, public os::URLConnectionDelegate {
public:
    using Callback = std::function<void(const os::Ref<ZCDownloadQueueItem>& item)>;

    static constexpr double kTimeoutInterval = 60.0;
    // Each turn of the item's run loop lasts at most this long, so a cancel releases the thread quickly.
    static constexpr double kRunLoopSlice = 0.2;
    static constexpr const char* kUnexpectedStatusDomain = "Unexpected HTTP response code";

    static os::Ref<ZCDownloadQueueItem> downloadQueueItemWithQueueURLAndCallback(os::Ref<ZCDownloadQueue> queue,
                                                                                os::Ref<os::URL> url,
                                                                                Callback callback);
    static os::Ref<ZCDownloadQueueItem> downloadQueueItemWithQueueURLCachePolicyAndCallback(
        os::Ref<ZCDownloadQueue> queue, os::Ref<os::URL> url, os::URLRequestCachePolicy cachePolicy,
        Callback callback);

    // `url` may be nullptr (a text that did not parse): the download then fails at once with a
    // bad-URL error of the URL-loading domain.
    ZCDownloadQueueItem(os::Ref<ZCDownloadQueue> queue, os::Ref<os::URL> url, os::URLRequestCachePolicy cachePolicy,
                        Callback callback);
    // Off the main thread, the completion block and the cancellation handler are handed to the
    // main queue to be destroyed there: what they capture (a view, a controller) is released on
    // the main thread.
    ~ZCDownloadQueueItem() override;

    const os::Ref<os::URL>& url() const { return url_; }
    os::URLRequestCachePolicy cachePolicy() const { return cachePolicy_; }
    Callback callback() const;
    void setCallback(Callback callback);
    // The key is held weakly and compared by identity: the item never keeps it alive, so a
    // screen passed as key is never destroyed with the item off the main thread. nullptr is the
    // key of items scheduled without one; a key that is gone matches nothing.
    bool hasCancellationKey(const os::Ref<os::Object>& key) const;
    void setCancellationKey(const os::Ref<os::Object>& key);
    const os::Ref<ZCDownloadQueue>& queue() const { return queue_; }
    os::Ref<os::URLConnection> connection() const;

    os::Ref<os::URLResponse> response() const;
    os::Ref<os::HTTPURLResponse> httpResponse() const;
    // The HTTP status; -1 without an HTTP response.
    int status() const;
    std::optional<os::Dictionary> headers() const;
    // An immutable copy of the body received so far.
    os::Data data() const;
    bool success() const;
    std::optional<os::Error> error() const;
    bool cancelled() const { return cancelled_.load(); }
    bool cancelledInCallbackPhase() const { return cancelledInCallbackPhase_.load(); }

    // No error and a status of 200 to 299; after the finish step, exactly 200 and 202.
    bool isSuccessful() const;
    // The body parsed as JSON; nullopt (after logging the parse error) when it does not parse.
    std::optional<os::Value> jsonObject() const;
    std::optional<os::Dictionary> jsonDictionary() const;
    // The body as a JSON object value; null when it is not an object.
    os::Value jsonObjectValue() const;
    std::optional<os::Array> jsonArray() const;
    // The body read for a reader that takes either form: a large body as a compact document, a
    // smaller one as a Value; nullopt (after logging the parse error) when it does not parse.
    std::optional<os::JSONContent> jsonContent() const;

    // Runs the download on the calling thread's run loop until it ends or is cancelled.
    void start();
    // Marks the item cancelled, releases its thread and cancels the connection. No further
    // connection event arrives and the completion block is not called.
    void cancel();
    // Logs the failure report when the item is not successful.
    void logFailure() const;

    // Called once, on the cancelling thread, when the item is cancelled before its completion
    // block began (a request layer that raised the activity indicator lowers it here). Set after
    // such a cancel, it runs at once.
    void setCancellationHandler(std::function<void()> handler);

    // URL-connection delegate.
    void connectionDidReceiveResponse(os::URLConnection& connection, const os::Ref<os::URLResponse>& response) override;
    void connectionDidReceiveData(os::URLConnection& connection, const os::Data& data) override;
    void connectionDidFinishLoading(os::URLConnection& connection) override;
    void connectionDidFailWithError(os::URLConnection& connection, const os::Error& error) override;

    std::string className() const override { return "ZCDownloadQueueItem"; }
    std::string description() const override;

private:
    friend class ZCDownloadQueue;
    void finish();
    void releaseRunLoop();
    // The queue marks the item as delivered (its completion block is about to run); false when
    // the item was cancelled first.
    bool markDelivering();
    void markCancelledInCallbackPhase() { cancelledInCallbackPhase_ = true; }

    const os::Ref<ZCDownloadQueue> queue_;
    const os::Ref<os::URL> url_;
    const os::URLRequestCachePolicy cachePolicy_;

    mutable std::mutex mutex_;
    Callback callback_;
    os::Weak<os::Object> cancellationKey_;
    const os::Object* cancellationKeyAddress_ = nullptr;
    os::Ref<os::URLConnection> connection_;
    os::Ref<os::URLResponse> response_;
    os::Data data_;
    bool success_ = false;
    std::optional<os::Error> error_;
    std::function<void()> cancellationHandler_;
    bool delivering_ = false;
    bool handlerDue_ = false;  // cancelled before delivery, handler not run yet
    bool ended_ = false;       // the connection finished or failed

    std::atomic<bool> cancelled_{false};
    std::atomic<bool> cancelledInCallbackPhase_{false};
    std::atomic<bool> keepRunning_{false};
    os::Ref<os::RunLoop> runLoop_;  // the loop the connection posts to, attached while it runs
    bool sourceAttached_ = false;
};
