#pragma once
// The one process-wide queue of plain HTTP GET downloads. At most 5 downloads run at once, first
// come first served; completion blocks run on a second queue, 10 wide, never on the main thread.
// Items are cancelled by a key compared by identity; a cancelled item never calls back.

#include <vector>

#include "app/core/ZCDownloadQueueItem.h"
#include "os/runtime/OperationQueue.h"
#include "os/runtime/RecursiveLock.h"

class ZCDownloadQueue : public os::Object {
public:
    using Callback = ZCDownloadQueueItem::Callback;
    using Items = std::vector<os::Ref<ZCDownloadQueueItem>>;
    using Key = os::Ref<os::Object>;
    using CachePolicy = os::URLRequestCachePolicy;

    static constexpr int kMaxConcurrentDownloads = 5;

    explicit ZCDownloadQueue(int maxConcurrentDownloads = kMaxConcurrentDownloads);
    ~ZCDownloadQueue() override;

    // The shared queue, made on first use.
    static os::Ref<ZCDownloadQueue> shardInstance();

    // Scheduling on the shared queue; each returns the new item. The background argument is
    // accepted and has no effect.
    static os::Ref<ZCDownloadQueueItem> scheduleURLWithCallback(os::Ref<os::URL> url, Callback callback);
    static os::Ref<ZCDownloadQueueItem> scheduleURLCachePolicyWithCallback(os::Ref<os::URL> url, CachePolicy policy,
                                                                           Callback callback);
    static os::Ref<ZCDownloadQueueItem> scheduleURLWithCallbackAndCancellationKey(os::Ref<os::URL> url,
                                                                                  Callback callback, Key key);
    static os::Ref<ZCDownloadQueueItem> scheduleURLCachePolicyWithCallbackAndCancellationKey(os::Ref<os::URL> url,
                                                                                             CachePolicy policy,
                                                                                             Callback callback,
                                                                                             Key key);
    static os::Ref<ZCDownloadQueueItem> scheduleURLForBackgroundWithCallback(os::Ref<os::URL> url,
                                                                             os::Ref<os::Object> background,
                                                                             Callback callback);
    static os::Ref<ZCDownloadQueueItem> scheduleURLCachePolicyForBackgroundWithCallback(
        os::Ref<os::URL> url, CachePolicy policy, os::Ref<os::Object> background, Callback callback);
    static os::Ref<ZCDownloadQueueItem> scheduleURLForBackgroundWithCallbackAndCancellationKey(
        os::Ref<os::URL> url, os::Ref<os::Object> background, Callback callback, Key key);
    static os::Ref<ZCDownloadQueueItem> scheduleURLCachePolicyForBackgroundWithCallbackAndCancellationKey(
        os::Ref<os::URL> url, CachePolicy policy, os::Ref<os::Object> background, Callback callback, Key key);
    // Cancel on the shared queue.
    static void cancelItem(const os::Ref<ZCDownloadQueueItem>& item);
    static bool cancelAllWithKeyShared(const Key& key);

    // Scheduling on this queue.
    os::Ref<ZCDownloadQueueItem> addURLCachePolicyCallbackAndCancellationKey(os::Ref<os::URL> url, CachePolicy policy,
                                                                            Callback callback, Key key);
    os::Ref<ZCDownloadQueueItem> addURLCachePolicyForBackgroundCallbackAndCancellationKey(
        os::Ref<os::URL> url, CachePolicy policy, os::Ref<os::Object> background, Callback callback, Key key);

    // Cancels every item whose key is the identical object; true when there was at least one.
    bool cancelAllWithKey(const Key& key);
    Items itemsWithCancellationKey(const Key& key) const;
    static Items itemsWithCancellationKeyInArray(const Key& key, const Items& array);
    // Cancels one item wherever it is, then lets the next pending item start.
    void cancelDownloadItem(const os::Ref<ZCDownloadQueueItem>& item);
    void cancelFromPending(const os::Ref<ZCDownloadQueueItem>& item);
    void cancelFromActive(const os::Ref<ZCDownloadQueueItem>& item);
    void cancelFromCallback(const os::Ref<ZCDownloadQueueItem>& item);

    bool canProcessNextQueueItem() const;
    // Starts at most one pending item when fewer than the maximum are active.
    void processNextQueueItem();
    // Called by an item on its thread when its download has ended.
    void downloadFinished(const os::Ref<ZCDownloadQueueItem>& item);
    // Runs on the callback queue: delivers the item to its completion block unless cancelled.
    void downloadfinishedBlock(const os::Ref<ZCDownloadQueueItem>& item);

    // Snapshots of the three lists.
    Items pending() const;
    Items active() const;
    Items processing() const;
    long currentConcurrentDownloads() const;
    int maxConcurrentDownloads() const { return maxConcurrentDownloads_; }

    const os::Ref<os::OperationQueue>& downloadOperationQueue() const { return downloadOperationQueue_; }
    const os::Ref<os::OperationQueue>& callbackOperationQueue() const { return callbackOperationQueue_; }

    std::string className() const override { return "ZCDownloadQueue"; }

private:
    void cancelLocked(const os::Ref<ZCDownloadQueueItem>& item);

    const int maxConcurrentDownloads_;
    mutable os::RecursiveLock lock_;
    Items pending_;
    Items active_;
    Items processing_;
    os::Ref<os::OperationQueue> downloadOperationQueue_;
    os::Ref<os::OperationQueue> callbackOperationQueue_;
};
