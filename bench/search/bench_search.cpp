// The text search as the shopper types: every prefix of a set of queries searched in full, one
// search per keystroke, over the fixture back end's base facets, beside a floor that matches each
// typed word against every facet's full name by plain substring search. Prints the ratio over all
// keystrokes and the slowest keystroke.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/finder/model/ZHBaseFacetRepository.h"
#include "app/selection/ZVSearchRepository.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "os/base/Log.h"
#include "os/json/JSONReader.h"
#include "os/runtime/RunLoop.h"
#include "os/storage/Sandbox.h"

namespace {

const char* kQueries[] = {"aurelia varo 2015", "new brenholt harbor", "sedan under 20k", "2012 2014 corvane",
                          "used dunmore", "kelmont suv heated seats", "halden 2016", "cpo fenwick"};

std::vector<std::string> g_keystrokes;
os::Ref<ZVSearchRepository> g_search;
std::vector<std::string> g_names;

// Every keystroke searched once.
void searchAll() {
    for (const auto& text : g_keystrokes) {
        g_search->setSearchText(text);
        benchmark::DoNotOptimize(g_search->hasMatches());
    }
}

void substringAll() {
    for (const auto& text : g_keystrokes) {
        std::size_t hits = 0;
        for (const auto& word : ZVSearchRepository::tokenize(ZVSearchRepository::lowercase(text)))
            for (const auto& name : g_names) hits += name.find(word) != std::string::npos;
        benchmark::DoNotOptimize(hits);
    }
}

// Each benchmark's repetitions run interleaved with the other's (see initializeInterleaved), each
// after the same warm-up.
void BM_SearchPerKeystroke(benchmark::State& state) {
    for (auto _ : state) searchAll();
}
BENCHMARK(BM_SearchPerKeystroke)->Unit(benchmark::kMicrosecond)->MinTime(0.1)->MinWarmUpTime(0.05)->Repetitions(15)->ReportAggregatesOnly(true);

void BM_SubstringFloor(benchmark::State& state) {
    for (auto _ : state) substringAll();
}
BENCHMARK(BM_SubstringFloor)->Unit(benchmark::kMicrosecond)->MinTime(0.1)->MinWarmUpTime(0.05)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto dir = std::filesystem::temp_directory_path() / ("bench-search-" + std::to_string(::getpid()));
    os::Sandbox::setRoot(dir.string());
    os::setLogSink([](os::LogLevel, const std::string&) {});
    std::ifstream in(ZV_BASE_FACETS_FILE);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto reply = os::JSONReader::read(bytes.str());
    if (!reply) return 1;
    auto base = os::make<ZHBaseFacetRepository>(os::Sandbox::documentsPath() + "/BaseFacets.json");
    base->setLastJsonDict(reply.value());
    while (os::RunLoop::main()->runOnce()) {
    }
    g_search = os::make<ZVSearchRepository>(base, nullptr);
    g_search->start();
    for (const auto& [name, facet] : base->baseFacetsByName()) g_names.push_back(ZVSearchRepository::lowercase(name));
    for (const char* q : kQueries) {
        std::string query(q);
        for (std::size_t n = 1; n <= query.size(); ++n) g_keystrokes.push_back(query.substr(0, n));
    }
    double slowest = 0;
    for (int round = 0; round < 5; ++round)
        for (const auto& text : g_keystrokes) {
            auto start = std::chrono::steady_clock::now();
            g_search->setSearchText(text);
            slowest = std::max(slowest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    std::printf("%zu indexed facets, %zu keystrokes\n", g_names.size(), g_keystrokes.size());

    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The two timed in alternation, ten passes over all keystrokes a round.
    const auto paired = zvbench::pairedRatio([](std::size_t) { searchAll(); }, [](std::size_t) { substringAll(); }, 10, 1);
    std::printf("search / floor over all keystrokes: %.2f (target: at most 5.00); slowest keystroke %.3f ms "
                "(target: under 1 ms); all keystrokes %.3f ms, floor %.3f ms; timed in alternation, the middle half "
                "of %d rounds' ratios %.2f to %.2f\n",
                paired.ratio, slowest, paired.ours, paired.floor, paired.rounds, paired.low, paired.high);
    std::filesystem::remove_all(dir);
    return 0;
}
