#pragma once
// A count of work in flight: enter/leave per piece of work, notify a block on a queue once the
// count is back at zero. With nothing entered, a notify runs on the queue's next turn.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "os/base/Object.h"

namespace os {

class DispatchQueue;

class DispatchGroup : public Object {
public:
    using Block = std::function<void()>;

    void enter();
    // An unbalanced leave (more leaves than enters) is ignored and logged.
    void leave();
    void notify(const Ref<DispatchQueue>& queue, Block block);
    // Runs `block` on `queue` inside the group (enter before, leave after).
    void async(const Ref<DispatchQueue>& queue, Block block);

    void wait();  // until the count is zero
    // Waits at most `seconds` of real time (a safety bound, not a timer); true when the count hit zero.
    bool waitFor(double seconds);

    long count() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    long count_ = 0;
    std::vector<std::pair<Ref<DispatchQueue>, Block>> notifications_;
};

}  // namespace os
