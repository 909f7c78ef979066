// The fixture's broadest styles-and-facets reply (no facet selected) read into a finder result as
// the tablet reads it, beside the floor of parsing the same bytes with os/json alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/finder/model/ZHFinderResult.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "os/base/Log.h"
#include "os/json/JSONContent.h"
#include "os/json/JSONReader.h"
#include "os/storage/Sandbox.h"

namespace {

// Each benchmark's repetitions run interleaved with the others' (see initializeInterleaved), each
// after the same warm-up: many short ones, so that a change of load meets every benchmark alike.
constexpr int kRepetitions = 25;
constexpr double kWarmUp = 0.05;
constexpr double kMinTime = 0.05;

std::string g_bytes;

void BM_ReadFinderResult(benchmark::State& state) {
    for (auto _ : state) {
        auto reply = os::JSONReader::read(g_bytes);
        auto result = os::make<ZHFinderResult>();
        result->updateWithDictionaryFacetsOnlyIdiom(reply.value(), false, 1);
        benchmark::DoNotOptimize(result->styles().size());
    }
}
BENCHMARK(BM_ReadFinderResult)->Unit(benchmark::kMillisecond)->MinTime(kMinTime)->Repetitions(kRepetitions)->MinWarmUpTime(kWarmUp)->ReportAggregatesOnly(true);

// The same reply read compact, as replies from kCompactThreshold up are (this one is below it).
void BM_ReadFinderResultCompact(benchmark::State& state) {
    for (auto _ : state) {
        auto reply = os::JSONContent::read(g_bytes, os::JSONReader::Options{}, 0);
        auto result = os::make<ZHFinderResult>();
        result->updateWithDictionaryFacetsOnlyIdiom(reply.value(), false, 1);
        benchmark::DoNotOptimize(result->styles().size());
    }
}
BENCHMARK(BM_ReadFinderResultCompact)->Unit(benchmark::kMillisecond)->MinTime(kMinTime)->Repetitions(kRepetitions)->MinWarmUpTime(kWarmUp)->ReportAggregatesOnly(true);

// The phone reads no detail keys: its compact read converts nothing.
void BM_ReadFinderResultPhone(benchmark::State& state) {
    for (auto _ : state) {
        auto reply = os::JSONReader::read(g_bytes);
        auto result = os::make<ZHFinderResult>();
        result->updateWithDictionaryFacetsOnlyIdiom(reply.value(), false, 0);
        benchmark::DoNotOptimize(result->styles().size());
    }
}
BENCHMARK(BM_ReadFinderResultPhone)->Unit(benchmark::kMillisecond)->MinTime(kMinTime)->Repetitions(kRepetitions)->MinWarmUpTime(kWarmUp)->ReportAggregatesOnly(true);

void BM_ReadFinderResultPhoneCompact(benchmark::State& state) {
    for (auto _ : state) {
        auto reply = os::JSONContent::read(g_bytes, os::JSONReader::Options{}, 0);
        auto result = os::make<ZHFinderResult>();
        result->updateWithDictionaryFacetsOnlyIdiom(reply.value(), false, 0);
        benchmark::DoNotOptimize(result->styles().size());
    }
}
BENCHMARK(BM_ReadFinderResultPhoneCompact)->Unit(benchmark::kMillisecond)->MinTime(kMinTime)->Repetitions(kRepetitions)->MinWarmUpTime(kWarmUp)->ReportAggregatesOnly(true);

void BM_ParseFloor(benchmark::State& state) {
    for (auto _ : state) {
        auto reply = os::JSONReader::read(g_bytes);
        benchmark::DoNotOptimize(reply.value().dictionary());
    }
}
BENCHMARK(BM_ParseFloor)->Unit(benchmark::kMillisecond)->MinTime(kMinTime)->Repetitions(kRepetitions)->MinWarmUpTime(kWarmUp)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto dir = std::filesystem::temp_directory_path() / ("bench-finder-" + std::to_string(::getpid()));
    os::Sandbox::setRoot(dir.string());
    os::setLogSink([](os::LogLevel, const std::string&) {});
    std::ifstream in(ZV_FINDER_REPLY_FILE);
    std::stringstream bytes;
    bytes << in.rdbuf();
    g_bytes = bytes.str();
    if (!os::JSONReader::read(g_bytes)) return 1;
    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio from the two timed in alternation, a hundred reads a round.
    const auto paired = zvbench::pairedRatio(
        [](std::size_t) {
            auto reply = os::JSONReader::read(g_bytes);
            auto result = os::make<ZHFinderResult>();
            result->updateWithDictionaryFacetsOnlyIdiom(reply.value(), false, 1);
            benchmark::DoNotOptimize(result->styles().size());
        },
        [](std::size_t) {
            auto reply = os::JSONReader::read(g_bytes);
            benchmark::DoNotOptimize(reply.value().dictionary());
        },
        100, 1);
    const std::string what = "tablet styles-and-facets reply (" + std::to_string(g_bytes.size()) + " bytes) into a finder result";
    zvbench::printPaired(1, what.c_str(), paired, 3, 10);
    const double floor = reporter.realTime["BM_ParseFloor"] / 1e6;
    if (floor > 0) {
        double compact = reporter.realTime["BM_ReadFinderResultCompact"] / 1e6;
        double phone = reporter.realTime["BM_ReadFinderResultPhone"] / 1e6;
        double phoneCompact = reporter.realTime["BM_ReadFinderResultPhoneCompact"] / 1e6;
        std::printf("    read compact: %.3f ms, ratio %.2f; the phone's read: %.3f ms, compact %.3f ms (%.2f of it)\n",
                    compact, compact / floor, phone, phoneCompact, phone > 0 ? phoneCompact / phone : 0.0);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
