#pragma once
// Delayed blocks of the background queues, released to their queue when os::Clock reaches their
// time (real or virtual), in time order.

#include <cstdint>
#include <functional>
#include <optional>

#include "os/base/Object.h"

namespace os {

class DispatchQueue;

class DelayedScheduler {
public:
    static DelayedScheduler& shared();

    void add(double time, Ref<DispatchQueue> queue, std::function<void()> block);
    void fireDue();  // hands every due block to its queue now
    bool hasDue() const;
    std::optional<double> nextTime() const;
    void clear();  // tests: drop everything pending

    struct State;

private:
    DelayedScheduler();
    State* state_;
};

}  // namespace os
