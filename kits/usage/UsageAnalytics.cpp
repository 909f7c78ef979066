/*
 * Collects hits in a sandbox queue and sends them in batches from one serial queue, so dispatches
 * never overlap. UsageTracker::send calls queueHit, which stores the hit and starts a timer if
 * none is pending; the timer or dispatch() then runs dispatchNow, which hands over the batch and
 * removes it once accepted, or arranges a retry. mutex_ guards the settings, trackers and
 * scheduling flags. It is not recursive, so note() and the dispatch handler are called with it
 * released.
 */
#include "kits/usage/UsageAnalytics.h"

#include "kits/common/CollectorUpload.h"
#include "kits/common/SandboxQueue.h"
#include "kits/usage/UsageHit.h"
#include "os/base/Log.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

namespace os::kit {

UsageAnalytics::UsageAnalytics()
    : collector_(make<CollectorUpload>("usage analytics")),
      queue_(make<SandboxQueue>("UsageAnalytics", "hits")),
      timerQueue_(DispatchQueue::serial("kit.usage.dispatch")) {}

UsageAnalytics::~UsageAnalytics() = default;

Ref<UsageAnalytics> UsageAnalytics::sharedInstance() { return sharedSingleton<UsageAnalytics>(); }

bool UsageAnalytics::reportsExceptions() const {
    std::lock_guard lock(mutex_);
    return trackExceptions_;
}

void UsageAnalytics::setReportsExceptions(bool on) {
    std::lock_guard lock(mutex_);
    trackExceptions_ = on;
}

double UsageAnalytics::dispatchPeriod() const {
    std::lock_guard lock(mutex_);
    return interval_;
}

// A timer already running keeps its old delay; the new period counts from the next one that
// queueHit starts.
void UsageAnalytics::setDispatchPeriod(double seconds) {
    std::lock_guard lock(mutex_);
    interval_ = seconds;
}

UsageLogLevel UsageAnalytics::logLevel() const {
    std::lock_guard lock(mutex_);
    return logLevel_;
}

void UsageAnalytics::setLogLevel(UsageLogLevel level) {
    std::lock_guard lock(mutex_);
    logLevel_ = level;
}

Ref<UsageTracker> UsageAnalytics::tracker(const std::string& trackingId) {
    std::lock_guard lock(mutex_);
    auto& tracker = trackers_[trackingId];
    // The map owns the tracker while the tracker holds the kit weakly, which avoids a reference
    // cycle. shared_from_this() needs a kit that a shared pointer already owns, so this can't be
    // called from the constructor.
    if (!tracker) tracker = make<UsageTracker>(trackingId, std::static_pointer_cast<UsageAnalytics>(shared_from_this()));
    if (!default_) default_ = tracker;
    return tracker;
}

Ref<UsageTracker> UsageAnalytics::firstTracker() const {
    std::lock_guard lock(mutex_);
    return default_;
}

void UsageAnalytics::setDispatchHandler(DispatchHandler handler) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(handler);
}

void UsageAnalytics::note(UsageLogLevel level, const std::string& message) const {
    {
        std::lock_guard lock(mutex_);
        // Levels rise with detail: at Warning (2), an Error (1) passes and an Info (3) is dropped.
        // A message of level None is never logged.
        if (level == UsageLogLevel::None || level > logLevel_) return;
    }
    os::LogLevel platform = os::LogLevel::Debug;
    switch (level) {
        case UsageLogLevel::Error: platform = os::LogLevel::Error; break;
        case UsageLogLevel::Warning: platform = os::LogLevel::Warn; break;
        case UsageLogLevel::Info: platform = os::LogLevel::Info; break;
        default: break;
    }
    os::log(platform, "usage analytics: " + message);
}

void UsageAnalytics::setCollectorURL(std::optional<std::string> url) { collector_->setURL(std::move(url)); }

std::optional<std::string> UsageAnalytics::collectorURL() const { return collector_->url(); }

void UsageAnalytics::setQueueLimit(std::size_t hits) { queue_->setLimit(hits); }

bool UsageAnalytics::isRetryScheduled() const {
    std::lock_guard lock(mutex_);
    return retryScheduled_;
}

void UsageAnalytics::queueHit(const Dictionary& hit) {
    queue_->append(hit);
    note(UsageLogLevel::Verbose, "queued a " + hit.get(kUsageFieldHitType).stringValue() + " hit");
    std::lock_guard lock(mutex_);
    // One timer covers all the hits that arrive before it fires, since dispatchNow reads the whole
    // queue. With the default 120 s, hits at 0 s and 50 s both go at 120 s. A pending retry picks
    // up new hits in the same way.
    if (interval_ <= 0 || dispatchScheduled_ || retryScheduled_) return;
    dispatchScheduled_ = true;
    scheduleDispatch(interval_);
}

void UsageAnalytics::scheduleDispatch(double seconds) {
    // The weak reference keeps a waiting timer from prolonging the kit's life; if the kit is gone,
    // the block does nothing.
    Weak<UsageAnalytics> weak = std::static_pointer_cast<UsageAnalytics>(shared_from_this());
    timerQueue_->after(seconds, [weak] {
        if (auto kit = weak.lock()) kit->dispatchNow();
    });
}

void UsageAnalytics::dispatch() {
    Weak<UsageAnalytics> weak = std::static_pointer_cast<UsageAnalytics>(shared_from_this());
    timerQueue_->async([weak] {
        if (auto kit = weak.lock()) kit->dispatchNow();
    });
}

// An empty block run synchronously on the serial queue returns only after the blocks queued before
// it.
void UsageAnalytics::waitForDispatch() const { timerQueue_->sync([] {}); }

// On the dispatch queue.
void UsageAnalytics::dispatchNow() {
    DispatchHandler handler;
    {
        std::lock_guard lock(mutex_);
        // The flags are cleared before the early returns below; otherwise an empty queue or a
        // missing destination would leave them set and queueHit would never start another timer.
        dispatchScheduled_ = false;
        retryScheduled_ = false;
        // The handler is copied so that it runs without the lock and may call back into the kit.
        handler = handler_;
    }
    if (!handler && !collector_->url()) return;  // nowhere to send: the hits stay queued
    auto hits = queue_->records();
    if (hits.empty()) return;
    const std::string count = std::to_string(hits.size()) + (hits.size() == 1 ? " hit" : " hits");
    bool accepted = handler ? handler(hits) : collector_->post(Array(hits.begin(), hits.end()));
    if (!accepted) {
        note(UsageLogLevel::Warning, "dispatch of " + count + " refused; kept for the next one");
        std::lock_guard lock(mutex_);
        // This retry doesn't depend on the dispatch period: a refused batch is tried again even
        // when the period is 0.
        if (!retryScheduled_) {
            retryScheduled_ = true;
            scheduleDispatch(collector_->retryDelayAfterFailure());
        }
        return;
    }
    collector_->deliveryAcknowledged();
    queue_->removeFirst(hits.size());
    std::size_t dropped = 0;
    {
        std::lock_guard lock(mutex_);
        // Records that aren't dictionaries were part of the accepted batch and have left the queue
        // too; they are only counted, as dispatchedHits() holds dictionaries.
        for (const auto& hit : hits)
            if (hit.dictionary())
                dispatched_.push_back(*hit.dictionary());
            else
                ++dropped;
    }
    if (dropped) note(UsageLogLevel::Error, "dropped " + std::to_string(dropped) + " queued record(s) that are not hits");
    note(UsageLogLevel::Info, "dispatched " + count);
}

std::vector<Value> UsageAnalytics::queuedHits() const { return queue_->records(); }

std::vector<Dictionary> UsageAnalytics::dispatchedHits() const {
    std::lock_guard lock(mutex_);
    return dispatched_;
}

}  // namespace os::kit
