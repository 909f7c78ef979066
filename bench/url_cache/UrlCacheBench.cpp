// The URL cache's store of one reply (memory and disk) while 100, 1,000 and 3,000 files are on
// disk, each store writing one of them anew and keeping the disk within its capacity (target: the
// time a store grows at most as n log n does). Each is the median of nine
// repetitions, interleaved with the other sizes' (see initializeInterleaved).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/common/MedianRatioReporter.h"
#include "bench/common/ScratchSandbox.h"
#include "os/base/Log.h"
#include "os/net/URLCache.h"
#include "os/runtime/Clock.h"
#include "os/storage/Sandbox.h"

namespace {

std::string url(long i) { return "http://127.0.0.1:8080/photos/n" + std::to_string(100000 + i) + "_1_300.jpg"; }

os::Ref<os::CachedURLResponse> reply(const std::string& address) {
    auto r = os::make<os::HTTPURLResponse>(os::URL::URLWithString(address), 200,
                                           os::HTTPURLResponse::HeaderList{{"Content-Type", "image/jpeg"},
                                                                           {"Cache-Control", "max-age=86400"}});
    std::string body(2048, 'j');
    return os::make<os::CachedURLResponse>(r, os::Data(body.begin(), body.end()), os::Clock::now());
}

void BM_Store(benchmark::State& state) {
    const long n = state.range(0);
    std::string folder = os::Sandbox::cachesPath() + "/bench-url-cache-" + std::to_string(n);
    // Room for the n files and no more: every store past the first n trims.
    os::URLCache cache(1 << 20, static_cast<std::size_t>(n) * 2300, folder);
    for (long i = 0; i < n; ++i) cache.storeCachedResponseForRequest(reply(url(i)), os::URLRequest(os::URL::URLWithString(url(i))));
    long i = n;
    for (auto _ : state) {
        std::string address = url(i++);
        cache.storeCachedResponseForRequest(reply(address), os::URLRequest(os::URL::URLWithString(address)));
    }
    state.counters["disk_kb"] = static_cast<double>(cache.currentDiskUsage()) / 1024;
    cache.removeAllCachedResponses();
}

BENCHMARK(BM_Store)->Arg(100)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    os::setLogSink([](os::LogLevel, const std::string&) {});
    zvbench::ScratchSandbox sandbox("bench-url-cache");
    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.growth("a store with that many files on disk", "BM_Store");
    std::fflush(stdout);
    return 0;
}
