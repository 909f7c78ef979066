#pragma once
// The usage-analytics kit: its settings, its trackers (one per tracking id) and the dispatch of
// queued hits. Hits wait in the sandbox (Library/UsageAnalytics/hits.jsonl) until dispatched: by
// dispatch(), or on their own `dispatchPeriod` seconds (on os::Clock) after the first one waiting.
// The kit logs (os::log) what its log level lets through: a dropped hit that is not a dictionary as
// an error, a refused batch as a warning, a dispatched batch as info, every queued hit as verbose.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "kits/usage/UsageTracker.h"

namespace os {
class DispatchQueue;
}

namespace os::kit {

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

    // Without a handler every batch counts as sent; a refused batch stays queued.
    using DispatchHandler = std::function<bool(const std::vector<Value>& hits)>;
    void setDispatchHandler(DispatchHandler handler);
    void dispatch();

    std::vector<Value> queuedHits() const;
    std::vector<Dictionary> dispatchedHits() const;

    // Trackers call this for every hit they send.
    void queueHit(const Dictionary& hit);

private:
    void note(UsageLogLevel level, const std::string& message) const;

    mutable std::mutex mutex_;
    bool trackExceptions_ = true;
    double interval_ = 120;
    UsageLogLevel logLevel_ = UsageLogLevel::Warning;
    std::map<std::string, Ref<UsageTracker>> trackers_;
    Ref<UsageTracker> default_;
    DispatchHandler handler_;
    std::vector<Dictionary> dispatched_;
    bool dispatchScheduled_ = false;
    Ref<SandboxQueue> queue_;
    Ref<DispatchQueue> timerQueue_;
};

}  // namespace os::kit
