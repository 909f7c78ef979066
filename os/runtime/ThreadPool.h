#pragma once
// The worker threads behind every background queue. A job never waits for a free thread: when
// none is idle a new one starts; threads idle for a while end.

#include <functional>

namespace os {

class ThreadPool {
public:
    static ThreadPool& shared();
    void submit(std::function<void()> job);
    // Jobs submitted and not yet taken by a thread: work that is ready to run but has not begun.
    long queuedJobs() const;

    struct State;

private:
    ThreadPool();
    State* state_;
};

}  // namespace os
