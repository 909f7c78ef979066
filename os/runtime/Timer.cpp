/*
 * Holds a block with the time it is next due, and lets a run loop or a direct fire() run it. The
 * block is copied out and run without the mutex, so it may invalidate or re-date its own timer.
 * Invalidation is final: it drops the block and takes the timer off its loop.
 */
#include "os/runtime/Timer.h"

#include <atomic>
#include <cmath>
#include <exception>

#include "os/base/Log.h"
#include "os/runtime/Clock.h"
#include "os/runtime/RunLoop.h"

namespace os {
namespace {
std::atomic<std::uint64_t> g_sequence{1};
constexpr double kMinimumRepeatInterval = 0.0001;
}  // namespace

Timer::Timer(double interval, bool repeats, Block block, Value userInfo)
    : interval_(std::isnan(interval) || interval < 0 ? 0 : interval),  // +infinity: never fires
      repeats_(repeats),
      block_(std::move(block)),
      userInfo_(std::move(userInfo)),
      fireTime_(Clock::now() + interval_),
      sequence_(g_sequence.fetch_add(1)) {
    // Applied after the first fire time is set: a repeating timer with interval 0 is due at once,
    // then every 0.0001 seconds. The floor also keeps the division in fireFromRunLoop() from
    // dividing by zero.
    if (repeats_ && interval_ < kMinimumRepeatInterval) interval_ = kMinimumRepeatInterval;
}

Timer::~Timer() = default;

Ref<Timer> Timer::scheduledTimer(double interval, bool repeats, Block block, Value userInfo) {
    auto t = make<Timer>(interval, repeats, std::move(block), std::move(userInfo));
    RunLoop::current()->addTimer(t);
    return t;
}

Ref<Timer> Timer::timer(double interval, bool repeats, Block block, Value userInfo) {
    return make<Timer>(interval, repeats, std::move(block), std::move(userInfo));
}

void Timer::fire() {
    Block b;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        b = block_;  // a copy: the block may invalidate (and so release) itself
    }
    if (b) b(*this);
    if (!repeats_) invalidate();
}

void Timer::fireFromRunLoop(double now) {
    Block b;
    double firedAt;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        b = block_;
        firedAt = fireTime_;
    }
    if (b) {
        try {
            b(*this);
        } catch (const std::exception& e) {
            log(LogLevel::Error, std::string("os::Timer: uncaught exception in a timer block: ") + e.what());
        } catch (...) {
            log(LogLevel::Error, "os::Timer: uncaught exception in a timer block");
        }
    }
    if (!repeats_) {
        invalidate();
        return;
    }
    std::lock_guard lock(mutex_);
    if (!valid_ || fireTime_ != firedAt) return;  // invalidated or re-dated by the block
    // Missed fires are skipped: the next fire date is the first one after now.
    double next = fireTime_ + interval_;
    // With a fire time of 10, an interval of 2 and now at 15, next starts as 12; floor(3 / 2 + 1)
    // is 2, which adds 4 and gives 16. When now falls exactly on a fire time, the result is still
    // later than now.
    if (next <= now) next += std::floor((now - next) / interval_ + 1) * interval_;
    fireTime_ = next;
}

void Timer::invalidate() {
    Ref<RunLoop> loop;
    Block released;
    {
        std::lock_guard lock(mutex_);
        if (!valid_) return;
        valid_ = false;
        loop = loop_.lock();
        released = std::move(block_);
        block_ = nullptr;
    }
    // Called without the timer's mutex, because the loop takes its own mutex first and then the
    // timer's. The loop may hold the last reference, so nothing after this may touch the timer.
    if (loop) loop->removeTimer(this);
}

bool Timer::isValid() const {
    std::lock_guard lock(mutex_);
    return valid_;
}

Date Timer::fireDate() const { return Date{fireTime()}; }

double Timer::fireTime() const {
    std::lock_guard lock(mutex_);
    return fireTime_;
}

void Timer::setFireDate(Date date) {
    Ref<RunLoop> loop;
    {
        std::lock_guard lock(mutex_);
        fireTime_ = date.secondsSince1970;
        loop = loop_.lock();
    }
    if (loop) loop->wake();
}

void Timer::setRunLoop(const Ref<RunLoop>& loop) {
    std::lock_guard lock(mutex_);
    loop_ = loop;
}

void Timer::setPerformKey(const void* target, std::string name) {
    std::lock_guard lock(mutex_);
    performTarget_ = target;
    performName_ = std::move(name);
}

bool Timer::matchesPerform(const void* target, const std::string* name) const {
    std::lock_guard lock(mutex_);
    if (!target || performTarget_ != target) return false;
    return !name || *name == performName_;
}

}  // namespace os
