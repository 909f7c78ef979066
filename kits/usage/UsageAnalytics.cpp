#include "kits/usage/UsageAnalytics.h"

#include "kits/common/SandboxQueue.h"
#include "os/base/Singleton.h"
#include "os/runtime/DispatchQueue.h"

namespace os::kit {

UsageAnalytics::UsageAnalytics()
    : queue_(make<SandboxQueue>("UsageAnalytics", "hits")), timerQueue_(DispatchQueue::serial("kit.usage.dispatch")) {}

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

void UsageAnalytics::queueHit(const Dictionary& hit) {
    queue_->append(hit);
    std::lock_guard lock(mutex_);
    if (interval_ <= 0 || dispatchScheduled_) return;
    dispatchScheduled_ = true;
    Weak<UsageAnalytics> weak = std::static_pointer_cast<UsageAnalytics>(shared_from_this());
    timerQueue_->after(interval_, [weak] {
        if (auto kit = weak.lock()) kit->dispatch();
    });
}

void UsageAnalytics::dispatch() {
    DispatchHandler handler;
    {
        std::lock_guard lock(mutex_);
        dispatchScheduled_ = false;
        handler = handler_;
    }
    auto hits = queue_->records();
    if (hits.empty()) return;
    if (handler && !handler(hits)) return;
    queue_->removeFirst(hits.size());
    std::lock_guard lock(mutex_);
    for (const auto& hit : hits)
        if (hit.dictionary()) dispatched_.push_back(*hit.dictionary());
}

std::vector<Value> UsageAnalytics::queuedHits() const { return queue_->records(); }

std::vector<Dictionary> UsageAnalytics::dispatchedHits() const {
    std::lock_guard lock(mutex_);
    return dispatched_;
}

}  // namespace os::kit
