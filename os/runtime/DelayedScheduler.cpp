/*
 * Holds blocks with a due time and passes each to its queue's async() once Clock::now() has
 * reached that time. One mutex guards the ordered entries; a detached thread, started by the first
 * add(), sleeps until the earliest is due, and fireDue() lets a caller release due blocks itself.
 * A changed clock or a new entry wakes the thread to look again.
 */
#include "os/runtime/DelayedScheduler.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "os/runtime/Clock.h"
#include "os/runtime/DispatchQueue.h"
#include "os/runtime/WorkTracker.h"

namespace os {

struct DelayedScheduler::State {
    mutable std::mutex mutex;
    std::condition_variable cv;
    // The sequence number breaks ties: two blocks due at 5.0 with numbers 3 and 4 are released 3
    // first, in the order they were added.
    std::multimap<std::pair<double, std::uint64_t>, std::pair<Ref<DispatchQueue>, std::function<void()>>> entries;
    std::uint64_t sequence = 0;
    bool threadStarted = false;

    void fireDueLocked() {
        double now = Clock::now();
        // Queued while the lock is held, so an idle check never sees the block in neither place.
        while (!entries.empty() && entries.begin()->first.first <= now) {
            auto node = entries.extract(entries.begin());
            node.mapped().first->async(std::move(node.mapped().second));
        }
    }
};

namespace {

void schedulerLoop(DelayedScheduler::State* s) {
    using namespace std::chrono;
    std::unique_lock lock(s->mutex);
    for (;;) {
        s->fireDueLocked();
        // Virtual time gives no real duration to sleep for, so only a notice from add() or the
        // clock listener wakes the thread.
        if (s->entries.empty() || Clock::isVirtual()) {
            s->cv.wait(lock);
        } else {
            double wait = s->entries.begin()->first.first - Clock::now();
            // A wait of 7200 s sleeps 3600 s at most, then the loop computes the rest; waking
            // early is harmless for the same reason.
            s->cv.wait_for(lock, duration<double>(std::min(wait, 3600.0)));
        }
    }
}

}  // namespace

DelayedScheduler::DelayedScheduler() : state_(new State) {
    Clock::addChangeListener([s = state_] {
        { std::lock_guard lock(s->mutex); }
        // The loop holds the mutex from reading the clock until it waits, so passing through the
        // mutex first means this notice cannot fall between the two.
        s->cv.notify_all();
    });
}

DelayedScheduler& DelayedScheduler::shared() {
    static auto* scheduler = new DelayedScheduler;  // never destroyed: its thread runs until exit
    return *scheduler;
}

void DelayedScheduler::add(double time, Ref<DispatchQueue> queue, std::function<void()> block) {
    {
        std::lock_guard lock(state_->mutex);
        state_->entries.emplace(std::make_pair(time, state_->sequence++), std::make_pair(std::move(queue), std::move(block)));
        if (!state_->threadStarted) {
            state_->threadStarted = true;
            std::thread(schedulerLoop, state_).detach();
        }
    }
    state_->cv.notify_all();
    WorkTracker::bump();
}

void DelayedScheduler::fireDue() {
    std::lock_guard lock(state_->mutex);
    state_->fireDueLocked();
}

bool DelayedScheduler::hasDue() const {
    std::lock_guard lock(state_->mutex);
    return !state_->entries.empty() && state_->entries.begin()->first.first <= Clock::now();
}

std::optional<double> DelayedScheduler::nextTime() const {
    std::lock_guard lock(state_->mutex);
    if (state_->entries.empty()) return std::nullopt;
    return state_->entries.begin()->first.first;
}

void DelayedScheduler::clear() {
    // Declared outside the lock's scope, so the blocks are destroyed after unlocking and their
    // captures may call the scheduler.
    decltype(state_->entries) dropped;
    {
        std::lock_guard lock(state_->mutex);
        dropped.swap(state_->entries);
    }
    WorkTracker::bump();
}

}  // namespace os
