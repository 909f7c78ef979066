#pragma once
// Base of the tablet-era repositories: turns a path into a request against the selected
// environment, runs each download as an operation (2 at once unless the owner sets another
// width), merges equal requests into one download with several completion blocks, orders
// downloads by priority and cancels them by key (compared by equality).
//
// A request joins a running download only when method, URL, body and JSON flag are all equal;
// each completion block keeps its own key, and cancelling a key drops only that key's blocks
// (the connection stops when no block is left). Completion blocks run off the main thread.

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/core/ZHDownload.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/OperationQueue.h"

class ZHDownloadScheduler : public os::Object {
public:
    using Callback = ZHDownload::Callback;
    using Key = ZHDownload::Key;

    static constexpr int kDefaultMaxConcurrentDownloads = 2;
    static constexpr double kTimeoutInterval = 30.0;

    ZHDownloadScheduler();
    // As the default constructor, then setBaseURL(); the base class ignores the text (a subclass
    // that keeps its own base sets it in its own constructor).
    explicit ZHDownloadScheduler(const std::optional<std::string>& baseUrl);
    ~ZHDownloadScheduler() override;

    // The configuration taken at construction (the application's shared one).
    const os::Ref<ZCNetworkConfiguration>& networkConfiguration() const { return networkConfiguration_; }

    // The selected environment's base URL text, read at every call.
    virtual std::optional<std::string> baseURL() const;
    virtual void setBaseURL(const std::optional<std::string>& baseUrl);

    int maxConcurrentDownloads() const;
    void setMaxConcurrentDownloads(int count);

    os::URLRequest requestForPathCache(const std::string& path, bool cache) const;
    // baseURL() followed by the path (escaped for a URL when `encode`); 30 s; the protocol's
    // cache policy only when `cache` and service caching are both on. The request has no URL
    // when the text does not parse.
    virtual os::URLRequest requestForPathCacheEncode(const std::string& path, bool cache, bool encode) const;

    // Schedules the request, or joins an equal one queued or running; returns the download.
    os::Ref<ZHDownload> downloadURLRequestPriorityIsJsonKeyCallback(const os::URLRequest& request,
                                                                   os::QueuePriority priority, bool isJson,
                                                                   const Key& key, Callback callback);
    // Drops the blocks of every download whose key equals `key`; they are never called.
    void cancelDownloadsForKey(const Key& key);
    // The download of that URL that is queued or running, or nullptr.
    os::Ref<ZHDownload> downloadForURL(const os::Ref<os::URL>& url);
    void addDownload(const os::Ref<ZHDownload>& download);
    void removeDownload(const os::Ref<ZHDownload>& download);
    // Calls the download's completion blocks in order, including blocks that join meanwhile.
    virtual void downloadComplete(const os::Ref<ZHDownload>& download);

    std::vector<os::Ref<ZHDownload>> downloads();
    const os::Ref<os::OperationQueue>& downloadQueue() const { return downloadQueue_; }
    // "<ClassName>.syncQueue", made on first use so that it carries the subclass's name.
    os::Ref<os::DispatchQueue> syncQueue();

    // Legacy escaping of a path: characters that cannot appear in a URL are escaped ("#" too);
    // "/", "?", "&", "=", ":" and an existing "%XX" escape stay as they are.
    static std::string escapedPath(std::string_view path);

    std::string className() const override { return "ZHDownloadScheduler"; }

private:
    void completionStep(const os::Ref<ZHDownload>& download);

    os::Ref<ZCNetworkConfiguration> networkConfiguration_;
    os::Ref<os::OperationQueue> downloadQueue_;
    std::once_flag syncQueueOnce_;
    os::Ref<os::DispatchQueue> syncQueue_;
    // Guarded by the sync queue.
    std::vector<os::Ref<ZHDownload>> downloads_;
};
