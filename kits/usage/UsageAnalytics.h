#pragma once
// The usage-analytics kit: its settings, its trackers (one per tracking id) and the dispatch of
// queued hits. Hits wait in the sandbox (Library/UsageAnalytics/hits.jsonl, at most
// SandboxQueue::kDefaultLimit of them, the oldest dropped first) until dispatched: by dispatch(),
// or on their own `dispatchPeriod` seconds (on os::Clock) after the first one waiting. A dispatch
// hands the hits to the dispatch handler when one is set, else POSTs them as one batch to the
// collector address (CollectorUpload); they leave the queue only once accepted (a 2xx answer), and
// a failed dispatch is tried again after a back-off. With neither nothing is sent.
// The kit logs (os::log) what its log level lets through: a dropped hit that is not a dictionary as
// an error, a refused batch as a warning, a dispatched batch as info, every queued hit as verbose.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "kits/usage/UsageTracker.h"

namespace os {
class DispatchQueue;
}

namespace os::kit {

class CollectorUpload;
class SandboxQueue;

enum class UsageLogLevel { None, Error, Warning, Info, Verbose };

class UsageAnalytics : public Object {
public:
    UsageAnalytics();
    ~UsageAnalytics() override;
    static Ref<UsageAnalytics> sharedInstance();

    bool reportsExceptions() const;
    void setReportsExceptions(bool on);  // default on
    double dispatchPeriod() const;           // default 120 s; 0 or less: only dispatch() sends
    void setDispatchPeriod(double seconds);
    UsageLogLevel logLevel() const;  // default Warning
    void setLogLevel(UsageLogLevel level);

    // The same tracker for the same id; the first one made is the default tracker.
    Ref<UsageTracker> tracker(const std::string& trackingId);
    Ref<UsageTracker> firstTracker() const;

    // A handler, when set, takes the place of the collector (true: accepted); a refused batch
    // stays queued.
    using DispatchHandler = std::function<bool(const std::vector<Value>& hits)>;
    void setDispatchHandler(DispatchHandler handler);
    void setCollectorURL(std::optional<std::string> url);  // nullopt: nowhere
    std::optional<std::string> collectorURL() const;
    // Schedules a dispatch on the kit's queue and returns.
    void dispatch();
    // Waits until every dispatch scheduled so far has ended (one waiting on the clock excepted).
    void waitForDispatch() const;
    bool isRetryScheduled() const;
    // The queue's bound (SandboxQueue).
    void setQueueLimit(std::size_t hits);

    std::vector<Value> queuedHits() const;
    std::vector<Dictionary> dispatchedHits() const;

    // Trackers call this for every hit they send.
    void queueHit(const Dictionary& hit);

private:
    void note(UsageLogLevel level, const std::string& message) const;
    void dispatchNow();
    void scheduleDispatch(double seconds);  // with mutex_ held

    mutable std::mutex mutex_;
    bool trackExceptions_ = true;
    double interval_ = 120;
    UsageLogLevel logLevel_ = UsageLogLevel::Warning;
    std::map<std::string, Ref<UsageTracker>> trackers_;
    Ref<UsageTracker> default_;
    DispatchHandler handler_;
    std::vector<Dictionary> dispatched_;
    bool dispatchScheduled_ = false;
    bool retryScheduled_ = false;
    Ref<CollectorUpload> collector_;
    Ref<SandboxQueue> queue_;
    Ref<DispatchQueue> timerQueue_;
};

}  // namespace os::kit
