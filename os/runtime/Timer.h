#pragma once
// One-shot and repeating timers on a run loop. A scheduled timer is retained by its run loop
// until it is invalidated (a one-shot timer after it fires); the timer retains its block.

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "os/base/Object.h"
#include "os/base/Value.h"

namespace os {

class RunLoop;

class Timer : public Object {
public:
    using Block = std::function<void(Timer&)>;

    // An unscheduled timer; its first fire date is now + interval (on os::Clock).
    Timer(double interval, bool repeats, Block block, Value userInfo = {});
    ~Timer() override;

    // Makes a timer and schedules it on the current thread's run loop.
    static Ref<Timer> scheduledTimer(double interval, bool repeats, Block block, Value userInfo = {});
    // Makes a timer without scheduling it (add it with RunLoop::addTimer).
    static Ref<Timer> timer(double interval, bool repeats, Block block, Value userInfo = {});

    void fire();  // runs the block now; a one-shot timer is then invalidated
    void invalidate();
    bool isValid() const;

    Date fireDate() const;
    double fireTime() const;  // fireDate() in seconds since 1970
    void setFireDate(Date date);
    double timeInterval() const { return interval_; }
    bool repeats() const { return repeats_; }
    const Value& userInfo() const { return userInfo_; }

    // Run-loop internals.
    std::uint64_t sequence() const { return sequence_; }
    void setRunLoop(const Ref<RunLoop>& loop);
    void fireFromRunLoop(double now);
    // Delayed-perform key (target, name); target nullptr means none.
    void setPerformKey(const void* target, std::string name);
    bool matchesPerform(const void* target, const std::string* name) const;

private:
    mutable std::mutex mutex_;
    double interval_;
    bool repeats_;
    Block block_;
    Value userInfo_;
    double fireTime_;
    bool valid_ = true;
    std::uint64_t sequence_;
    Weak<RunLoop> loop_;
    const void* performTarget_ = nullptr;
    std::string performName_;
};

}  // namespace os
