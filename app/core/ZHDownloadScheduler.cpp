/*
 * Turns paths into requests and runs them as downloads, sharing one download among equal requests.
 * The list of active downloads is read and changed on a serial queue, so finding a match and
 * adding a new entry are one step. When a download finishes, its completion block moves to a
 * global queue, takes it off the list and then calls the waiting blocks. Cancelling by key takes
 * away blocks first and stops a download only when that leaves it with none.
 */
#include "app/core/ZHDownloadScheduler.h"

#include <algorithm>

#include "app/core/ZCNetworkUtil.h"
#include "os/base/Log.h"
#include "os/text/PercentEncoding.h"

using os::Ref;

namespace {

// Characters that can stand in a URL path as they are ("%" is handled on its own).
constexpr os::AsciiSet kPathAllowed = os::AsciiSet::visible().removing("\"#<>{}|\\^[]`%");

// Requests without a URL match nothing, so each gets a download of its own. The cache policy and
// timeout take no part: a request that differs only there joins the download and gets the result
// of the first one's policy.
bool sameRequest(const ZHDownload& download, const os::URLRequest& request, bool json) {
    const os::URLRequest& mine = download.request();
    if (!mine.url() || !request.url()) return false;
    return download.json() == json && mine.HTTPMethod() == request.HTTPMethod() && mine.url()->isEqual(*request.url()) &&
           mine.HTTPBody() == request.HTTPBody();
}

}  // namespace

ZHDownloadScheduler::ZHDownloadScheduler()
    : networkConfiguration_(ZCNetworkConfiguration::sharedConfiguration()),
      downloadQueue_(os::make<os::OperationQueue>()) {
    downloads_.reserve(100);
    downloadQueue_->setMaxConcurrentOperationCount(kDefaultMaxConcurrentDownloads);
}

ZHDownloadScheduler::ZHDownloadScheduler(const std::optional<std::string>& baseUrl) : ZHDownloadScheduler() {
    // A virtual call made in a constructor reaches this class's version, not a subclass's
    // override.
    setBaseURL(baseUrl);
}

ZHDownloadScheduler::~ZHDownloadScheduler() = default;

std::optional<std::string> ZHDownloadScheduler::baseURL() const { return ZCNetworkConfiguration::baseUrlString(); }

void ZHDownloadScheduler::setBaseURL(const std::optional<std::string>&) {}

int ZHDownloadScheduler::maxConcurrentDownloads() const { return downloadQueue_->maxConcurrentOperationCount(); }

void ZHDownloadScheduler::setMaxConcurrentDownloads(int count) { downloadQueue_->setMaxConcurrentOperationCount(count); }

Ref<os::DispatchQueue> ZHDownloadScheduler::syncQueue() {
    // Threads may race to the first use and still share one queue. Made in the constructor, it
    // would carry this class's name, as className() would not yet reach the subclass.
    std::call_once(syncQueueOnce_, [this] { syncQueue_ = os::DispatchQueue::serial(className() + ".syncQueue"); });
    return syncQueue_;
}

std::string ZHDownloadScheduler::escapedPath(std::string_view path) {
    // An existing escape stays, so nothing is encoded twice; a lone "%" is escaped.
    return os::percentEncodeKeepingEscapes(path, kPathAllowed);
}

os::URLRequest ZHDownloadScheduler::requestForPathCache(const std::string& path, bool cache) const {
    return requestForPathCacheEncode(path, cache, true);
}

os::URLRequest ZHDownloadScheduler::requestForPathCacheEncode(const std::string& path, bool cache, bool encode) const {
    // Without a base URL the text is the path alone. With `encode` false the path goes in as
    // given, so the caller must have escaped it.
    std::string text = baseURL().value_or("") + (encode ? escapedPath(path) : path);
    bool serviceCaching = networkConfiguration_ ? networkConfiguration_->isServiceCachingEnabled()
                                                : ZCNetworkConfiguration::sharedIsServiceCachingEnabled();
    auto policy = cache && serviceCaching ? os::URLRequestCachePolicy::UseProtocolCachePolicy
                                          : os::URLRequestCachePolicy::ReloadIgnoringLocalCacheData;
    // A path with a dot segment gets no URL: the download fails at once, unsent.
    auto url = ZCNetworkUtil::hasDotSegment(text) ? nullptr : os::URL::URLWithString(text);
    return os::URLRequest(std::move(url), policy, kTimeoutInterval);
}

Ref<ZHDownload> ZHDownloadScheduler::downloadURLRequestPriorityIsJsonKeyCallback(const os::URLRequest& request,
                                                                                os::QueuePriority priority,
                                                                                bool isJson, const Key& key,
                                                                                Callback callback) {
    Ref<ZHDownload> download;
    auto self = this->self<ZHDownloadScheduler>();
    // sync() on a serial queue waits for the queue to be free, so this must not be called from
    // work already running on it. The same holds for the other methods that use the queue.
    syncQueue()->sync([&] {
        auto found = std::find_if(downloads_.begin(), downloads_.end(),
                                  [&](const Ref<ZHDownload>& d) { return sameRequest(*d, request, isJson); });
        bool isNew = found == downloads_.end();
        if (!isNew) {
            download = *found;
            // Joining can raise the priority but not lower it: a normal request that joins a high
            // download leaves it high.
            if (static_cast<int>(download->queuePriority()) < static_cast<int>(priority))
                download->setQueuePriority(priority);
        } else {
            download = os::make<ZHDownload>(request, isJson, key);
            download->setQueuePriority(priority);
            // The download owns its completion block, so a strong reference here would form a
            // cycle and keep it alive. The scheduler is held strongly, so it lasts until the step
            // has run.
            os::Weak<ZHDownload> weakDownload = download;
            download->setCompletionBlock([self, weakDownload] {
                // The finish may happen on the main thread: the blocks run elsewhere.
                os::DispatchQueue::global()->async([self, weakDownload] {
                    if (auto d = weakDownload.lock()) self->completionStep(d);
                });
            });
            downloads_.push_back(download);
        }
        download->addCallback(std::move(callback), key);
        // Only the newest high request stays high.
        if (priority == os::QueuePriority::High) {
            // If A is high and B then arrives as high, A drops to normal and B stays high.
            // Downloads of other priorities are left alone.
            for (auto& other : downloads_)
                if (other != download && other->queuePriority() == os::QueuePriority::High)
                    other->setQueuePriority(os::QueuePriority::Normal);
        }
        // Queued last, because the operation may start at once and needs its priority, completion
        // block and first requester in place.
        if (isNew) downloadQueue_->addOperation(download);
    });
    return download;
}

void ZHDownloadScheduler::completionStep(const Ref<ZHDownload>& download) {
    // Removal comes before the blocks are called. An equal request from now on starts a new
    // download, and one that joined earlier already has its block in the list, so no block is left
    // waiting.
    removeDownload(download);
    if (!download->isCancelled()) downloadComplete(download);
}

void ZHDownloadScheduler::downloadComplete(const Ref<ZHDownload>& download) {
    os::log(os::LogLevel::Debug, "Download finished " + download->description());
    // Blocks are taken one at a time, not from a copy, so a cancelDownloadsForKey() on the key of
    // a block still waiting can drop it while an earlier one runs, provided that the download is
    // still listed.
    while (auto callback = download->takeFirstCallback()) {
        if (*callback) (*callback)(download);
    }
}

void ZHDownloadScheduler::cancelDownloadsForKey(const Key& key) {
    if (!key) return;
    std::vector<Ref<ZHDownload>> toCancel;
    syncQueue()->sync([&] {
        // Iterates over a copy, since erasing from downloads_ would invalidate the loop's
        // iterators.
        auto snapshot = downloads_;
        for (auto& download : snapshot) {
            // Skips downloads that lost no block, including those that had none to begin with, and
            // those that other requesters still wait for.
            if (!download->removeCallbacksForKey(key) || download->hasCallbacks()) continue;
            // Taken off the list in the same step, so a new equal request cannot join a download
            // about to be cancelled.
            std::erase(downloads_, download);
            toCancel.push_back(download);
        }
    });
    // Runs after the sync queue is released, so stopping connections does not hold up other
    // requests.
    for (auto& download : toCancel) download->cancel();
}

Ref<ZHDownload> ZHDownloadScheduler::downloadForURL(const Ref<os::URL>& url) {
    Ref<ZHDownload> found;
    if (!url) return found;
    syncQueue()->sync([&] {
        // Compares the URL only, not method or body; with several matches the one listed first
        // wins.
        for (auto& d : downloads_)
            if (d->request().url() && d->request().url()->isEqual(*url)) {
                found = d;
                break;
            }
    });
    return found;
}

// Only lists the download, once; it neither queues the operation nor sets a completion block, so
// the caller sees to running and removing it.
void ZHDownloadScheduler::addDownload(const Ref<ZHDownload>& download) {
    syncQueue()->sync([&] {
        if (std::find(downloads_.begin(), downloads_.end(), download) == downloads_.end()) downloads_.push_back(download);
    });
}

void ZHDownloadScheduler::removeDownload(const Ref<ZHDownload>& download) {
    syncQueue()->sync([&] { std::erase(downloads_, download); });
}

std::vector<Ref<ZHDownload>> ZHDownloadScheduler::downloads() {
    std::vector<Ref<ZHDownload>> out;
    syncQueue()->sync([&] { out = downloads_; });
    return out;
}
