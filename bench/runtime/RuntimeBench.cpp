// Throughput of the queues: blocks through a serial queue, the main loop and an operation queue.
#include <benchmark/benchmark.h>

#include <atomic>

#include "os/runtime/DispatchQueue.h"
#include "os/runtime/OperationQueue.h"
#include "os/runtime/RunLoop.h"
#include "os/runtime/Timer.h"

namespace {

void BM_SerialQueueAsync(benchmark::State& state) {
    auto q = os::DispatchQueue::serial("bench.serial");
    std::atomic<long> n{0};
    for (auto _ : state) {
        // The block captures `n` by reference and may run on another thread, hence the atomic.
        for (int i = 0; i < 1000; ++i) q->async([&] { ++n; });
        // Blocks on a serial queue run in order, so this empty one returns only after the 1000
        // before it have run, which puts their execution inside the timed iteration.
        q->sync([] {});
    }
    // Counts blocks rather than iterations: 50 iterations report 50,000 items.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_SerialQueueAsync);

void BM_ConcurrentQueueAsync(benchmark::State& state) {
    auto q = os::DispatchQueue::concurrent("bench.concurrent", static_cast<int>(state.range(0)));
    std::atomic<long> n{0};
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) q->async([&] { ++n; });
        // On a concurrent queue a trailing empty block could finish before earlier ones, so
        // completion is read from the count instead. Resetting `n` before it reaches 1000 would
        // let late increments leak into the next iteration.
        while (n.load() < 1000) {
        }
        n = 0;
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_ConcurrentQueueAsync)->Arg(4)->Arg(10);

void BM_MainLoopBlocks(benchmark::State& state) {
    os::RunLoop::setMainThread();
    auto main = os::DispatchQueue::main();
    long n = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) main->async([&] { ++n; });
        // Blocks run on this thread inside `runOnce`, so `n` needs no atomic; the loop drains
        // until a pass returns false.
        while (os::RunLoop::main()->runOnce()) {
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_MainLoopBlocks);

void BM_MainLoopWithManyTimers(benchmark::State& state) {
    os::RunLoop::setMainThread();
    std::vector<os::Ref<os::Timer>> timers;
    // Due in an hour, these timers stay pending, so the 10 and 1000 cases compare passes with no
    // timer to fire.
    for (int i = 0; i < state.range(0); ++i)
        timers.push_back(os::Timer::scheduledTimer(3600, false, [](os::Timer&) {}));
    for (auto _ : state) benchmark::DoNotOptimize(os::RunLoop::main()->runOnce());
    // The main loop is shared between benchmarks, so timers left scheduled would add to later
    // runs.
    for (auto& t : timers) t->invalidate();
}
BENCHMARK(BM_MainLoopWithManyTimers)->Arg(10)->Arg(1000);

void BM_OperationQueue(benchmark::State& state) {
    auto q = os::make<os::OperationQueue>();
    q->setMaxConcurrentOperationCount(static_cast<int>(state.range(0)));
    std::atomic<long> n{0};
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) q->addOperationWithBlock([&] { ++n; });
        // Keeps each iteration's 1000 operations from overlapping the next, whatever the
        // concurrency limit.
        q->waitUntilAllOperationsAreFinished();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_OperationQueue)->Arg(1)->Arg(5)->Arg(30);

}  // namespace

BENCHMARK_MAIN();
