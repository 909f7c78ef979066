/*
 * Carries one GET download from request to parsed result. start() runs on a download thread, opens
 * the connection and keeps that thread's run loop turning while the connection callbacks store
 * response, data and outcome; finish() then logs a failure, ends the loop and reports to the
 * queue. cancel() may come from another thread meanwhile, so the results and the flags that settle
 * delivery are guarded by mutex_. Either markDelivering claims the item for its completion block
 * or the cancellation handler becomes due, not both.
 */
#include "app/core/ZCDownloadQueueItem.h"

#include <cinttypes>
#include <cstdio>

#include "app/core/ZCDownloadQueue.h"
#include "app/core/ZCLocked.h"
#include "app/core/ZCNetworkUtil.h"
#include "os/base/Log.h"
#include "os/json/JSONReader.h"
#include "os/net/URLError.h"
#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"

using os::Ref;

Ref<ZCDownloadQueueItem> ZCDownloadQueueItem::downloadQueueItemWithQueueURLAndCallback(Ref<ZCDownloadQueue> queue,
                                                                                     Ref<os::URL> url,
                                                                                     Callback callback) {
    return os::make<ZCDownloadQueueItem>(std::move(queue), std::move(url),
                                         os::URLRequestCachePolicy::UseProtocolCachePolicy, std::move(callback));
}

Ref<ZCDownloadQueueItem> ZCDownloadQueueItem::downloadQueueItemWithQueueURLCachePolicyAndCallback(
    Ref<ZCDownloadQueue> queue, Ref<os::URL> url, os::URLRequestCachePolicy cachePolicy, Callback callback) {
    return os::make<ZCDownloadQueueItem>(std::move(queue), std::move(url), cachePolicy, std::move(callback));
}

ZCDownloadQueueItem::ZCDownloadQueueItem(Ref<ZCDownloadQueue> queue, Ref<os::URL> url,
                                         os::URLRequestCachePolicy cachePolicy, Callback callback)
    : queue_(std::move(queue)), url_(std::move(url)), cachePolicy_(cachePolicy), callback_(std::move(callback)) {}

// What the two blocks captured is released on the main thread, whichever thread drops the last
// reference to the item. Setting them to null inside the task releases it there and then, not when
// the task object is destroyed.
ZCDownloadQueueItem::~ZCDownloadQueueItem() {
    if (!callback_ && !cancellationHandler_) return;
    if (os::DispatchQueue::isMainThread()) return;
    os::DispatchQueue::main()->async(
        [callback = std::move(callback_), handler = std::move(cancellationHandler_)]() mutable {
            callback = nullptr;
            handler = nullptr;
        });
}

ZCDownloadQueueItem::Callback ZCDownloadQueueItem::callback() const { return zclocked::read(mutex_, callback_); }

void ZCDownloadQueueItem::setCallback(Callback callback) { zclocked::write(mutex_, callback_, std::move(callback)); }

bool ZCDownloadQueueItem::hasCancellationKey(const Ref<os::Object>& key) const {
    std::lock_guard lock(mutex_);
    // The address alone could be a new object's in the place of a key that is gone; the shared
    // owner (kept alive by the weak reference) tells them apart.
    return key.get() == cancellationKeyAddress_ && !key.owner_before(cancellationKey_) &&
           !cancellationKey_.owner_before(key);
}

// The key is not kept alive by the item. Weak reference and address change under one lock because
// hasCancellationKey compares both.
void ZCDownloadQueueItem::setCancellationKey(const Ref<os::Object>& key) {
    std::lock_guard lock(mutex_);
    cancellationKey_ = key;
    cancellationKeyAddress_ = key.get();
}

Ref<os::URLConnection> ZCDownloadQueueItem::connection() const { return zclocked::read(mutex_, connection_); }

Ref<os::URLResponse> ZCDownloadQueueItem::response() const { return zclocked::read(mutex_, response_); }

Ref<os::HTTPURLResponse> ZCDownloadQueueItem::httpResponse() const { return os::cast<os::HTTPURLResponse>(response()); }

int ZCDownloadQueueItem::status() const {
    auto http = httpResponse();
    // -1 stands for no HTTP response, and both success tests below reject it.
    return http ? http->statusCode() : -1;
}

std::optional<os::Dictionary> ZCDownloadQueueItem::headers() const {
    auto http = httpResponse();
    if (!http) return std::nullopt;
    return http->allHeaderFields();
}

os::Data ZCDownloadQueueItem::data() const { return zclocked::read(mutex_, data_); }

bool ZCDownloadQueueItem::success() const { return zclocked::read(mutex_, success_); }

std::optional<os::Error> ZCDownloadQueueItem::error() const { return zclocked::read(mutex_, error_); }

// The error decides before the status: a 200 followed by a broken connection is no success. A 204
// lies in the range, but connectionDidFinishLoading gives it an error, so it fails as well.
bool ZCDownloadQueueItem::isSuccessful() const {
    if (error()) return false;
    int s = status();
    return s >= 200 && s <= 299;
}

namespace {

// The value of a JSON read; a body that does not read is logged and gives nullopt.
template <class T> std::optional<T> readOrLog(os::JSONResult<T> result) {
    if (!result) {
        os::log(os::LogLevel::Error, "Error deserializing JSON " + result.error().description());
        return std::nullopt;
    }
    return std::move(result).value();
}

}  // namespace

// Each call parses the whole body again, so keep the result when it is needed more than once.
std::optional<os::Value> ZCDownloadQueueItem::jsonObject() const { return readOrLog(os::JSONReader::read(data())); }

std::optional<os::JSONContent> ZCDownloadQueueItem::jsonContent() const {
    return readOrLog(os::JSONContent::read(data()));
}

std::optional<os::Dictionary> ZCDownloadQueueItem::jsonDictionary() const {
    auto object = jsonObject();
    if (!object || !object->isDictionary()) return std::nullopt;
    return *object->dictionary();
}

os::Value ZCDownloadQueueItem::jsonObjectValue() const {
    auto d = jsonDictionary();
    return d ? os::Value(std::move(*d)) : os::Value();
}

std::optional<os::Array> ZCDownloadQueueItem::jsonArray() const {
    auto object = jsonObject();
    if (!object || !object->isArray()) return std::nullopt;
    return *object->array();
}

void ZCDownloadQueueItem::start() {
    auto self = this->self<ZCDownloadQueueItem>();
    if (!url_) {
        // Nothing to load: the download fails at once, as an unbuildable URL does elsewhere.
        {
            std::lock_guard lock(mutex_);
            success_ = false;
            error_ = os::makeURLError(os::URLErrorCode::BadURL);
            ended_ = true;
        }
        logFailure();
        queue_->downloadFinished(self);
        return;
    }

    os::URLRequest request(url_, cachePolicy_, kTimeoutInterval);
    auto loop = os::RunLoop::current();
    auto connection = os::URLConnection::connectionWithRequest(request, self, false);
    {
        std::lock_guard lock(mutex_);
        connection_ = connection;
        runLoop_ = loop;
        // The connection posts its events to this loop: keep the loop waiting for them.
        loop->attachSource();
        // Set under the same lock as the attach. finish() and cancel() may both call
        // releaseRunLoop, from different threads, and this flag lets only the first of them
        // detach.
        sourceAttached_ = true;
    }
    // Scheduled on this loop before the start, so that the events come to the thread that waits
    // below.
    connection->scheduleInRunLoop(loop);
    connection->start();
    keepRunning_ = true;
    // The loop runs in slices so that keepRunning_ is looked at again even when no event arrives;
    // a false result from runUntil ends the wait as well.
    while (keepRunning_ && loop->runUntil(os::Clock::now() + kRunLoopSlice)) {
    }
    // Events that arrived after a cancel find no delegate; let them go now, not on this
    // thread's next download.
    loop->runOnce();
}

void ZCDownloadQueueItem::releaseRunLoop() {
    Ref<os::RunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        if (!sourceAttached_) return;
        sourceAttached_ = false;
        loop = runLoop_;
    }
    if (loop) loop->detachSource();
}

void ZCDownloadQueueItem::cancel() {
    cancelled_ = true;
    keepRunning_ = false;
    Ref<os::URLConnection> connection;
    std::function<void()> handler;
    {
        std::lock_guard lock(mutex_);
        if (!ended_) connection = connection_;
        // The handler becomes due once, and not after delivery has begun, since the completion
        // block then does the clean-up. From here on handlerDue_ makes markDelivering refuse.
        if (!delivering_ && !handlerDue_) {
            handlerDue_ = true;
            handler = std::move(cancellationHandler_);
            // A moved-from std::function is left in an unspecified state, so it is emptied
            // explicitly.
            cancellationHandler_ = nullptr;
        }
    }
    if (connection) connection->cancel();
    releaseRunLoop();
    // Called after the lock is released, so the handler may use the item.
    if (handler) handler();
}

// A handler that comes after the cancel runs at once on the caller's thread, which closes the gap
// between scheduling an item and setting its handler. One set after delivery began is stored, but
// cancel() will not run it.
void ZCDownloadQueueItem::setCancellationHandler(std::function<void()> handler) {
    {
        std::lock_guard lock(mutex_);
        if (!handlerDue_) {
            cancellationHandler_ = std::move(handler);
            return;
        }
    }
    if (handler) handler();
}

// The queue asks this before it runs the completion block. After a true answer cancel() no longer
// runs the handler; when the cancel came first the answer is false.
bool ZCDownloadQueueItem::markDelivering() {
    std::lock_guard lock(mutex_);
    if (handlerDue_ || cancelled_) return false;
    delivering_ = true;
    return true;
}

// Call it without mutex_ held: the accessors used here take it themselves.
void ZCDownloadQueueItem::logFailure() const {
    if (isSuccessful()) return;
    auto err = error();
    std::string urlText = url_ ? ZCNetworkUtil::maskedURLText(url_->absoluteString()) : "(null)";
    std::string reason = err ? err->localizedFailureReason() : "(null)";
    std::string description = err ? err->localizedDescription() : "(null)";
    os::log(os::LogLevel::Error, "\n***\nCould not perform request:\n-Request URL: " + urlText +
                                     "\n-HTTP Status Code: " + std::to_string(status()) + "\n-Reason: " + reason +
                                     "\n-Description: " + description + "\n***\n");
}

void ZCDownloadQueueItem::connectionDidReceiveResponse(os::URLConnection&, const Ref<os::URLResponse>& response) {
    zclocked::write(mutex_, response_, response);
}

void ZCDownloadQueueItem::connectionDidReceiveData(os::URLConnection&, const os::Data& data) {
    std::lock_guard lock(mutex_);
    data_.insert(data_.end(), data.begin(), data.end());
}

void ZCDownloadQueueItem::connectionDidFinishLoading(os::URLConnection&) {
    // Read before the lock is taken, since status() locks mutex_ itself.
    int s = status();
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        // Only 200 and 202 succeed (200 | 2 == 202).
        if ((s | 2) != 202) {
            // 201 | 2 is 203 and 204 | 2 is 206, so both end here, as does -1 when there was no
            // HTTP response. The status becomes the error code, and the body received stays
            // readable.
            error_ = os::Error(kUnexpectedStatusDomain, s);
            success_ = false;
        } else {
            success_ = true;
        }
    }
    finish();
}

// Setting ended_ keeps a later cancel() from cancelling a connection that is already over. A
// response received earlier stays, so status() may still give 200.
void ZCDownloadQueueItem::connectionDidFailWithError(os::URLConnection&, const os::Error& error) {
    {
        std::lock_guard lock(mutex_);
        ended_ = true;
        success_ = false;
        error_ = error;
    }
    finish();
}

// The outcome has to be stored before this is called. The report to the queue comes last, because
// the completion block may then run on another thread and read it.
void ZCDownloadQueueItem::finish() {
    logFailure();
    keepRunning_ = false;
    releaseRunLoop();
    queue_->downloadFinished(self<ZCDownloadQueueItem>());
}

std::string ZCDownloadQueueItem::description() const {
    return "<ZCDownloadQueueItem: " + (url_ ? ZCNetworkUtil::maskedURLText(url_->absoluteString()) : "(null)") + ">";
}
