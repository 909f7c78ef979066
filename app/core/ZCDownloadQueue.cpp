/*
 * Moves download items through three lists: pending_ until a place is free, active_ until the
 * callback queue takes up the finished item, and processing_ while its completion block runs.
 * Scheduling, finishing and cancelling change the lists under lock_ and then call
 * processNextQueueItem to refill. An item's start() runs on the download queue and reports through
 * downloadFinished, which hops to the callback queue. The lock is recursive because the methods
 * call one another with it held, and it is taken before an item's own mutex, not after.
 */
#include "app/core/ZCDownloadQueue.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "app/core/ZCLocked.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"

using os::Ref;
using Item = ZCDownloadQueueItem;

namespace {

constexpr std::size_t kInitialCapacity = 20;

// The result tells whether the item still held a place. Erasing keeps the order of the rest, which
// keeps pending_ first come, first served.
bool removeItem(ZCDownloadQueue::Items& list, const Ref<Item>& item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool containsItem(const ZCDownloadQueue::Items& list, const Ref<Item>& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// A finished item keeps its place in active_ until the callback queue takes it up, so that queue
// is made twice as wide, 10 for a maximum of 5, to leave room for slow completion blocks before
// downloads stall.
ZCDownloadQueue::ZCDownloadQueue(int maxConcurrentDownloads)
    : maxConcurrentDownloads_(maxConcurrentDownloads),
      downloadOperationQueue_(os::make<os::OperationQueue>()),
      callbackOperationQueue_(os::make<os::OperationQueue>()) {
    pending_.reserve(kInitialCapacity);
    active_.reserve(kInitialCapacity);
    processing_.reserve(kInitialCapacity);
    downloadOperationQueue_->setName("ZCDownloadQueue.download");
    // Needed beside the check on active_: a cancelled item leaves that list before its start() has
    // returned, and the next operation then waits here for a thread.
    downloadOperationQueue_->setMaxConcurrentOperationCount(maxConcurrentDownloads_);
    callbackOperationQueue_->setName("ZCDownloadQueue.callback");
    callbackOperationQueue_->setMaxConcurrentOperationCount(maxConcurrentDownloads_ * 2);
}

ZCDownloadQueue::~ZCDownloadQueue() = default;

Ref<ZCDownloadQueue> ZCDownloadQueue::shardInstance() { return os::sharedSingleton<ZCDownloadQueue>(); }

// ---- Class-level scheduling on the shared queue ----

Ref<Item> ZCDownloadQueue::scheduleURLWithCallback(Ref<os::URL> url, Callback callback) {
    return scheduleURLCachePolicyWithCallbackAndCancellationKey(std::move(url), CachePolicy::UseProtocolCachePolicy,
                                                                std::move(callback), nullptr);
}

Ref<Item> ZCDownloadQueue::scheduleURLCachePolicyWithCallback(Ref<os::URL> url, CachePolicy policy, Callback callback) {
    return scheduleURLCachePolicyWithCallbackAndCancellationKey(std::move(url), policy, std::move(callback), nullptr);
}

Ref<Item> ZCDownloadQueue::scheduleURLWithCallbackAndCancellationKey(Ref<os::URL> url, Callback callback, Key key) {
    return scheduleURLCachePolicyWithCallbackAndCancellationKey(std::move(url), CachePolicy::UseProtocolCachePolicy,
                                                                std::move(callback), std::move(key));
}

Ref<Item> ZCDownloadQueue::scheduleURLCachePolicyWithCallbackAndCancellationKey(Ref<os::URL> url, CachePolicy policy,
                                                                                Callback callback, Key key) {
    return shardInstance()->addURLCachePolicyCallbackAndCancellationKey(std::move(url), policy, std::move(callback),
                                                                        std::move(key));
}

Ref<Item> ZCDownloadQueue::scheduleURLForBackgroundWithCallback(Ref<os::URL> url, Ref<os::Object>, Callback callback) {
    return scheduleURLWithCallback(std::move(url), std::move(callback));
}

Ref<Item> ZCDownloadQueue::scheduleURLCachePolicyForBackgroundWithCallback(Ref<os::URL> url, CachePolicy policy,
                                                                           Ref<os::Object>, Callback callback) {
    return scheduleURLCachePolicyWithCallback(std::move(url), policy, std::move(callback));
}

Ref<Item> ZCDownloadQueue::scheduleURLForBackgroundWithCallbackAndCancellationKey(Ref<os::URL> url, Ref<os::Object>,
                                                                                  Callback callback, Key key) {
    return scheduleURLWithCallbackAndCancellationKey(std::move(url), std::move(callback), std::move(key));
}

Ref<Item> ZCDownloadQueue::scheduleURLCachePolicyForBackgroundWithCallbackAndCancellationKey(
    Ref<os::URL> url, CachePolicy policy, Ref<os::Object>, Callback callback, Key key) {
    return scheduleURLCachePolicyWithCallbackAndCancellationKey(std::move(url), policy, std::move(callback),
                                                                std::move(key));
}

void ZCDownloadQueue::cancelItem(const Ref<Item>& item) {
    if (!item) return;
    // The item goes back to the queue that made it; the shared queue serves an item without one.
    auto queue = item->queue() ? item->queue() : shardInstance();
    queue->cancelDownloadItem(item);
}

bool ZCDownloadQueue::cancelAllWithKeyShared(const Key& key) { return shardInstance()->cancelAllWithKey(key); }

// ---- Scheduling ----

Ref<Item> ZCDownloadQueue::addURLCachePolicyCallbackAndCancellationKey(Ref<os::URL> url, CachePolicy policy,
                                                                       Callback callback, Key key) {
    Ref<Item> item;
    {
        std::lock_guard lock(lock_);
        item = Item::downloadQueueItemWithQueueURLCachePolicyAndCallback(self<ZCDownloadQueue>(), std::move(url),
                                                                         policy, std::move(callback));
        // The key is set before the item enters pending_, so a cancel by key cannot miss it there.
        item->setCancellationKey(key);
        pending_.push_back(item);
    }
    processNextQueueItem();
    return item;
}

Ref<Item> ZCDownloadQueue::addURLCachePolicyForBackgroundCallbackAndCancellationKey(Ref<os::URL> url,
                                                                                    CachePolicy policy,
                                                                                    Ref<os::Object>, Callback callback,
                                                                                    Key key) {
    return addURLCachePolicyCallbackAndCancellationKey(std::move(url), policy, std::move(callback), std::move(key));
}

bool ZCDownloadQueue::canProcessNextQueueItem() const {
    std::lock_guard lock(lock_);
    return static_cast<int>(active_.size()) < maxConcurrentDownloads_;
}

void ZCDownloadQueue::processNextQueueItem() {
    std::lock_guard lock(lock_);
    if (!canProcessNextQueueItem()) return;
    if (pending_.empty()) return;
    auto item = pending_.front();
    // Entered in active_ before the hand-over, so the count is right even if start() runs at once.
    // With 4 of 5 active this takes the last place, and the next call returns at the check above.
    active_.push_back(item);
    pending_.erase(pending_.begin());
    downloadOperationQueue_->addOperationWithBlock([item] { item->start(); });
}

// ---- Finishing ----

void ZCDownloadQueue::downloadFinished(const Ref<Item>& item) {
    // The block keeps the queue and the item alive until it has run. Unless cancelled, the item
    // stays in active_ meanwhile and its place is not given away.
    auto self = this->self<ZCDownloadQueue>();
    callbackOperationQueue_->addOperationWithBlock([self, item] { self->downloadfinishedBlock(item); });
}

// Settles whether a finished item is delivered or dropped; markDelivering claims it against a
// later cancel(). For a dropped item a refill is tried only if it was still in active_, because
// cancelDownloadItem has already removed its item and refilled.
void ZCDownloadQueue::downloadfinishedBlock(const Ref<Item>& item) {
    {
        std::lock_guard lock(lock_);
        // Decided under the lock, so that a cancel cannot slip in between the check and the delivery.
        if (item->cancelled() || !item->markDelivering()) {
            // An item cancelled by itself (not through the queue) must not keep its place.
            if (removeItem(active_, item)) processNextQueueItem();
            return;
        }
        // Both lists change under one hold of the lock, so another thread sees the item in exactly
        // one of them. The place is freed before the completion block runs, so a slow block does
        // not use up a download.
        processing_.push_back(item);
        removeItem(active_, item);
        processNextQueueItem();
    }
    // Runs without the lock, so a slow block does not stop other threads from scheduling or
    // cancelling.
    if (auto callback = item->callback()) {
        // An exception that escaped here would skip the removal below and leave the item in
        // processing_.
        try {
            callback(item);
        } catch (const std::exception& e) {
            os::log(os::LogLevel::Error, std::string("ZCDownloadQueue: completion block threw: ") + e.what());
        } catch (...) {
            os::log(os::LogLevel::Error, "ZCDownloadQueue: completion block threw");
        }
    }
    std::lock_guard lock(lock_);
    removeItem(processing_, item);
}

// ---- Cancelling ----

void ZCDownloadQueue::cancelFromPending(const Ref<Item>& item) {
    std::lock_guard lock(lock_);
    removeItem(pending_, item);
}

// cancel() is called without asking whether the item is in active_; through cancelLocked this is
// also what marks a pending item and runs its cancellation handler. The handler runs with lock_
// held, and may call the queue on this thread because the lock is recursive.
void ZCDownloadQueue::cancelFromActive(const Ref<Item>& item) {
    std::lock_guard lock(lock_);
    item->cancel();
    removeItem(active_, item);
}

void ZCDownloadQueue::cancelFromCallback(const Ref<Item>& item) {
    std::lock_guard lock(lock_);
    if (containsItem(processing_, item)) item->markCancelledInCallbackPhase();
}

// The caller holds lock_ across the three steps, so the item cannot move from one list to the next
// between them.
void ZCDownloadQueue::cancelLocked(const Ref<Item>& item) {
    cancelFromPending(item);
    cancelFromActive(item);
    cancelFromCallback(item);
}

void ZCDownloadQueue::cancelDownloadItem(const Ref<Item>& item) {
    if (!item) return;
    std::lock_guard lock(lock_);
    cancelLocked(item);
    // The freed place goes to the next pending item at once.
    processNextQueueItem();
}

bool ZCDownloadQueue::cancelAllWithKey(const Key& key) {
    std::lock_guard lock(lock_);
    Items found;
    for (const Items* list : {&pending_, &active_, &processing_}) {
        auto matching = itemsWithCancellationKeyInArray(key, *list);
        found.insert(found.end(), matching.begin(), matching.end());
    }
    // The matches were copied out first, because cancelLocked erases from the very lists walked
    // above.
    for (auto& item : found) cancelLocked(item);
    processNextQueueItem();
    // An item already in processing_ counts as found, though its block may have begun.
    return !found.empty();
}

ZCDownloadQueue::Items ZCDownloadQueue::itemsWithCancellationKey(const Key& key) const {
    std::lock_guard lock(lock_);
    Items found;
    for (const Items* list : {&pending_, &active_, &processing_}) {
        auto matching = itemsWithCancellationKeyInArray(key, *list);
        found.insert(found.end(), matching.begin(), matching.end());
    }
    return found;
}

// A null key matches the items scheduled without a key; it does not mean "no match".
ZCDownloadQueue::Items ZCDownloadQueue::itemsWithCancellationKeyInArray(const Key& key, const Items& array) {
    Items found;
    for (auto& item : array)
        if (item->hasCancellationKey(key)) found.push_back(item);
    return found;
}

// ---- Reads ----

ZCDownloadQueue::Items ZCDownloadQueue::pending() const { return zclocked::read(lock_, pending_); }

ZCDownloadQueue::Items ZCDownloadQueue::active() const { return zclocked::read(lock_, active_); }

ZCDownloadQueue::Items ZCDownloadQueue::processing() const { return zclocked::read(lock_, processing_); }

// Counts places taken, which includes items still waiting for a thread and finished ones the
// callback queue has not taken up.
long ZCDownloadQueue::currentConcurrentDownloads() const {
    std::lock_guard lock(lock_);
    return static_cast<long>(active_.size());
}
