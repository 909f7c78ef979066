/*
 * Runs one URL request as an asynchronous operation. start() opens the connection on the main run
 * loop, the connection's events gather the response and body, and the finish event turns the body
 * into JSON content, plain data or an error. end() closes a download whose connection ended, while
 * cancel() closes one from outside, and both lower the network indicator and mark the operation
 * finished. The mutex guards the results and the list of requesters, while the cancel and
 * indicator flags are atomic.
 */
#include "app/core/ZHDownload.h"

#include "app/core/ZCLocked.h"
#include "app/core/ZCNetworkIndicatorManager.h"
#include "app/core/ZCNetworkUtil.h"
#include "os/base/Log.h"
#include "os/json/JSONReader.h"
#include "os/net/URLError.h"
#include "os/runtime/RunLoop.h"

using os::Ref;

ZHDownload::ZHDownload(os::URLRequest request, bool json, const Key& key)
    : request_(std::move(request)), json_(json), key_(key) {}

ZHDownload::~ZHDownload() = default;

// Copies the blocks under the lock, so the caller can go through them without holding it.
std::vector<ZHDownload::Callback> ZHDownload::callbacks() const {
    std::lock_guard lock(mutex_);
    std::vector<Callback> out;
    for (auto& r : requesters_) out.push_back(r.callback);
    return out;
}

void ZHDownload::addCallback(Callback callback, const Key& key) {
    std::lock_guard lock(mutex_);
    // hasKey records that a key was given, which the weak reference alone cannot tell once that
    // key is gone.
    requesters_.push_back(Requester{std::move(callback), key, key != nullptr});
}

bool ZHDownload::removeCallbacksForKey(const Key& key) {
    if (!key) return false;
    std::lock_guard lock(mutex_);
    auto before = requesters_.size();
    std::erase_if(requesters_, [&](const Requester& r) {
        if (!r.hasKey) return false;
        auto mine = r.key.lock();
        // isEqual() runs with the mutex held, so a key's comparison must not call back into this
        // download.
        return mine && mine->isEqual(*key);
    });
    return requesters_.size() != before;
}

bool ZHDownload::hasCallbacks() const {
    std::lock_guard lock(mutex_);
    return !requesters_.empty();
}

// The block leaves the list under the lock, so two callers cannot get the same one. It is called
// after the lock is released and may therefore use this download's methods.
std::optional<ZHDownload::Callback> ZHDownload::takeFirstCallback() {
    std::lock_guard lock(mutex_);
    if (requesters_.empty()) return std::nullopt;
    Callback first = std::move(requesters_.front().callback);
    requesters_.erase(requesters_.begin());
    return first;
}

Ref<os::URLConnection> ZHDownload::conn() const { return zclocked::read(mutex_, conn_); }

Ref<os::URLResponse> ZHDownload::response() const { return zclocked::read(mutex_, response_); }

int ZHDownload::status() const {
    auto http = os::cast<os::HTTPURLResponse>(response());
    return http ? http->statusCode() : -1;
}

os::Data ZHDownload::data() const { return zclocked::read(mutex_, data_); }

std::optional<os::Value> ZHDownload::item() const {
    std::shared_ptr<const os::JSONContent> content;
    {
        // Only the pointer is copied under the lock. The content is const once stored, so the
        // conversion below can run without holding up the connection's events.
        std::lock_guard lock(mutex_);
        if (!content_) return item_;
        content = content_;
    }
    if (const os::Value* value = content->value()) return *value;
    // The converted value is not kept, so each call on a compact document converts it again;
    // jsonContent() avoids that cost.
    return content->compactDocument()->toValue();
}

std::shared_ptr<const os::JSONContent> ZHDownload::jsonContent() const { return zclocked::read(mutex_, content_); }

std::optional<os::Error> ZHDownload::error() const { return zclocked::read(mutex_, error_); }

std::string ZHDownload::loggedURL() const {
    return request_.url() ? ZCNetworkUtil::maskedURLText(request_.url()->absoluteString()) : "(null)";
}

std::string ZHDownload::description() const { return "<ZHDownload: " + request_.HTTPMethod() + " " + loggedURL() + ">"; }

void ZHDownload::setQueuePriority(os::QueuePriority priority) {
    Operation::setQueuePriority(priority);
    setThreadPriority(priority == os::QueuePriority::Normal ? 0.4 : priority == os::QueuePriority::High ? 1.0 : 0.0);
}

void ZHDownload::start() {
    // cancel() has already marked the operation finished, so there is no state left to change
    // here.
    if (isCancelled()) {
        os::log(os::LogLevel::Error, "Download preemptively aborted  " + loggedURL());
        return;
    }
    if (isExecuting() || isFinished()) return;
    os::log(os::LogLevel::Debug, "Download started " + loggedURL());

    auto self = this->self<ZHDownload>();
    auto connection = os::URLConnection::connectionWithRequest(request_, self, false);
    if (!connection) {
        // No URL to load: fail at once, as an unbuildable URL does elsewhere.
        {
            std::lock_guard lock(mutex_);
            error_ = os::makeURLError(os::URLErrorCode::BadURL);
            ended_ = true;
        }
        os::log(os::LogLevel::Error, "Download failed " + description() + " with error " + error_->description());
        // Passes through executing, so a request without a URL goes through the same states as one
        // that was loaded.
        setExecuting(true);
        setExecuting(false);
        setFinished(true);
        return;
    }
    // The main run loop delivers the events, so they do not depend on the thread that ran start().
    connection->scheduleInRunLoop(os::RunLoop::main());
    {
        // From here on cancel() can find the connection; a cancel that came earlier is caught by
        // the check after the start.
        std::lock_guard lock(mutex_);
        conn_ = connection;
    }
    indicatorShown_ = true;
    ZCNetworkIndicatorManager::sharedInstance()->setVisible(true);
    // Executing before the connection starts, so that its events (on the main thread) always
    // come after this state change.
    setExecuting(true);
    connection->start();
    if (isCancelled()) {
        // A cancel that came in meanwhile may have missed the connection or the indicator.
        connection->cancel();
        hideIndicator();
        setExecuting(false);
    }
}

void ZHDownload::connectionDidReceiveResponse(os::URLConnection&, const Ref<os::URLResponse>& response) {
    os::log(os::LogLevel::Debug, loggedURL() + " - conn began");
    std::lock_guard lock(mutex_);
    response_ = response;
}

void ZHDownload::connectionDidReceiveData(os::URLConnection&, const os::Data& data) {
    if (isCancelled()) return;
    std::lock_guard lock(mutex_);
    data_.insert(data_.end(), data.begin(), data.end());
}

void ZHDownload::connectionDidFinishLoading(os::URLConnection&) {
    os::log(os::LogLevel::Debug, loggedURL() + " - conn finished");
    if (!isCancelled()) {
        int s = status();
        // Parsing works on this copy with the mutex free, so status() and the other readers do not
        // wait for a large body.
        os::Data body = data();
        // Setting bit 1 maps both accepted codes to one: 200 | 2 and 202 | 2 are 202. Others miss
        // it: 201 gives 203, 204 gives 206, and the -1 of a missing HTTP response stays -1. The
        // refused status becomes the error's code.
        if ((s | 2) != 202) {
            std::lock_guard lock(mutex_);
            error_ = os::Error(kUnexpectedStatusDomain, s);
        } else if (json_) {
            os::log(os::LogLevel::Debug, loggedURL() + " - JSON PARSE START");
            auto parsed = os::JSONContent::read(body);
            std::lock_guard lock(mutex_);
            if (parsed) {
                content_ = std::make_shared<const os::JSONContent>(std::move(parsed).value());
            } else {
                os::log(os::LogLevel::Debug, "Error parsing json for URL " + loggedURL() + " " + parsed.error().description());
                // content_ and item_ both stay unset, so item() gives nullopt and error() tells
                // why.
                error_ = parsed.error();
            }
        } else {
            std::lock_guard lock(mutex_);
            item_ = os::Value(std::move(body));
        }
    }
    end();
}

void ZHDownload::connectionDidFailWithError(os::URLConnection&, const os::Error& error) {
    {
        std::lock_guard lock(mutex_);
        error_ = error;
    }
    os::log(os::LogLevel::Error, "Download failed " + description() + " with error " + error.description());
    end();
}

void ZHDownload::end() {
    {
        std::lock_guard lock(mutex_);
        // Tells a later cancel() that the connection is over and needs no cancelling.
        ended_ = true;
        data_.clear();
        // clear() alone keeps the capacity; this asks for the buffer back, since the result now
        // lives in content_ or item_.
        data_.shrink_to_fit();
    }
    // Lowered before the completion step, so that every block sees the indicator balanced.
    hideIndicator();
    setExecuting(false);
    // Comes last because finishing sets off the completion block, which expects the result and the
    // indicator to be settled.
    setFinished(true);
}

void ZHDownload::hideIndicator() {
    // exchange() lets only the first of several callers see true, so start(), end() and cancel()
    // can each call this and the indicator is still lowered once for one showing.
    if (indicatorShown_.exchange(false)) ZCNetworkIndicatorManager::sharedInstance()->setVisible(false);
}

void ZHDownload::cancel() {
    // The flag is also what isCancelled() reads, so data that arrives from now on is dropped. A
    // second cancel stops here.
    if (localCancelFlag_.exchange(true)) return;
    Ref<os::URLConnection> connection;
    {
        std::lock_guard lock(mutex_);
        if (!ended_) connection = conn_;
    }
    setExecuting(false);
    // Only a download that had shown the indicator hides it.
    hideIndicator();
    // Called after the mutex is released, as the delegate methods take the same mutex.
    if (connection) connection->cancel();
    os::log(os::LogLevel::Info, "Download cancelling " + description());
    // Marks even a download that never started as finished. The scheduler's completion step still
    // runs then, but calls no blocks.
    setFinished(true);
}
