/*
 * Keeps a count of entered work and, when the last leave() brings it to zero, wakes the waiting
 * threads and queues the stored notification blocks. One mutex guards the count and the list, so a
 * notify() either joins the list before that leave() takes it or finds zero and queues its block
 * directly.
 */
#include "os/runtime/DispatchGroup.h"

#include <chrono>

#include "os/base/Log.h"
#include "os/runtime/DispatchQueue.h"

namespace os {

void DispatchGroup::enter() {
    std::lock_guard lock(mutex_);
    ++count_;
}

void DispatchGroup::leave() {
    std::vector<std::pair<Ref<DispatchQueue>, Block>> ready;
    {
        std::lock_guard lock(mutex_);
        if (count_ == 0) {
            log(LogLevel::Error, "os::DispatchGroup: leave without a matching enter, ignored");
            return;
        }
        if (--count_ > 0) return;
        // Taking the list under the lock sends each notification once, and leaves queue->async()
        // to run without the mutex held.
        ready.swap(notifications_);
    }
    cv_.notify_all();
    for (auto& [queue, block] : ready) queue->async(std::move(block));
}

void DispatchGroup::notify(const Ref<DispatchQueue>& queue, Block block) {
    if (!queue || !block) return;
    {
        std::lock_guard lock(mutex_);
        if (count_ > 0) {
            notifications_.emplace_back(queue, std::move(block));
            return;
        }
    }
    queue->async(std::move(block));
}

void DispatchGroup::async(const Ref<DispatchQueue>& queue, Block block) {
    if (!queue || !block) return;
    // Entered before queueing, so a wait() straight after async() already sees the work.
    enter();
    auto self = this->self<DispatchGroup>();
    queue->async([self, block = std::move(block)] {
        // The destructor leaves the group even when the block throws, which keeps the count
        // balanced.
        struct Leave {
            DispatchGroup* g;
            ~Leave() { g->leave(); }
        } leave{self.get()};
        block();
    });
}

void DispatchGroup::wait() {
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [&] { return count_ == 0; });
}

bool DispatchGroup::waitFor(double seconds) {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return count_ == 0; });
}

long DispatchGroup::count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

}  // namespace os
