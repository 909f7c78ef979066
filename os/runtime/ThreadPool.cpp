/*
 * Hands jobs to detached threads through one shared queue. submit() wakes an idle worker or starts
 * a new one, and each worker takes jobs until it has been idle for 10 seconds.
 */
#include "os/runtime/ThreadPool.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace os {

struct ThreadPool::State {
    std::mutex mutex;
    std::condition_variable cv;
    std::deque<std::function<void()>> jobs;
    int idle = 0;
    std::atomic<long> queued{0};
};

namespace {

void workerLoop(ThreadPool::State* s) {
    std::unique_lock lock(s->mutex);
    for (;;) {
        if (s->jobs.empty()) {
            ++s->idle;
            bool got = s->cv.wait_for(lock, std::chrono::seconds(10), [&] { return !s->jobs.empty(); });
            --s->idle;
            if (!got) return;  // idle long enough: let the thread go
        }
        auto job = std::move(s->jobs.front());
        s->jobs.pop_front();
        lock.unlock();
        s->queued.fetch_sub(1);
        job();
        job = nullptr;  // release captures before taking the lock again
        lock.lock();
    }
}

}  // namespace

ThreadPool::ThreadPool() : state_(new State) {}

ThreadPool& ThreadPool::shared() {
    static auto* pool = new ThreadPool;  // never destroyed: detached workers may outlive main()
    return *pool;
}

long ThreadPool::queuedJobs() const { return state_->queued.load(); }

void ThreadPool::submit(std::function<void()> job) {
    state_->queued.fetch_add(1);
    std::unique_lock lock(state_->mutex);
    state_->jobs.push_back(std::move(job));
    // A woken worker still counts as idle until it gets the mutex back, so the test compares
    // against all queued jobs. With 1 idle worker and 2 jobs queued, 1 >= 2 fails and a new thread
    // starts, where a test for any idle worker would leave the second job waiting.
    if (state_->idle >= static_cast<int>(state_->jobs.size())) {
        lock.unlock();
        state_->cv.notify_one();
        return;
    }
    lock.unlock();
    std::thread(workerLoop, state_).detach();
}

}  // namespace os
