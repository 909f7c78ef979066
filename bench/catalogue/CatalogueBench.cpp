// The make/model/year catalogue at a realistic size (50 makes, 1,500 models, years 1990 to now,
// about 1 MB of JSON) made ready for the selection screens (tree, lookups) (a) from the reply's
// bytes and (b) from the cache file, beside os/json parsing the same bytes (the floor). The
// cache-file rewrite of each load is measured apart. Prints the two ratios, each from the load
// and the floor timed in alternation. The reply is read as
// the repository reads it, as a Value (it keeps the whole reply for the cache file); the tree from
// a compact document of the reply, and the cache file written from one, are measured beside it.
// A model's years become objects when they are first asked for (a shopper opens a few models):
// BM_ModelYearsOfEveryModel measures making all of them apart.
// BM_LaunchFromCacheFile/<makes> is a launch's load through the repository from a fresh cache file
// of that many makes (no request goes out), with its time and the load's peak memory above the
// resident set before it; its floor is the same file unarchived and assembled, nothing written.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "os/base/Log.h"
#include "os/runtime/RunLoop.h"
#include "os/json/CompactDocument.h"
#include "os/json/JSONContent.h"
#include "os/json/JSONReader.h"
#include "os/json/JSONWriter.h"
#include "os/storage/KeyedArchiver.h"
#include "os/storage/KeyedUnarchiver.h"
#include "os/storage/Sandbox.h"

namespace {

constexpr int kMakes = 50;
constexpr int kModelsPerMake = 30;
constexpr int kFirstYear = 1990;
constexpr int kLastYear = 2026;

std::string g_bytes;
os::Value g_document;
std::string g_cachePath;

os::Value makeCatalogue(int makeCount = kMakes) {
    os::Array makes;
    for (int m = 0; m < makeCount; ++m) {
        std::string make = "Make " + std::to_string(m) + " Motor Company";
        os::Array models;
        for (int i = 0; i < kModelsPerMake; ++i) {
            std::string model = "Model " + std::to_string(m) + "-" + std::to_string(i) + " Touring Edition";
            int first = kFirstYear + (m * 7 + i * 3) % 12;
            os::Array used, fresh, cpo;
            for (int y = kLastYear; y >= first; --y) used.push_back(os::Value(y));
            for (int y = kLastYear; y >= kLastYear - 9; --y) fresh.push_back(os::Value(y));
            for (int y = kLastYear - 1; y >= kLastYear - 8; --y) cpo.push_back(os::Value(y));
            os::Array pss{os::Value(os::Dictionary{{"ps", "NEW"}, {"y", fresh}}),
                          os::Value(os::Dictionary{{"ps", "USED"}, {"y", used}}),
                          os::Value(os::Dictionary{{"ps", "CPO"}, {"y", cpo}})};
            if (i % 5 == 0) pss.push_back(os::Value(os::Dictionary{{"ps", "NEW_USED"}, {"y", os::Array{kLastYear}}}));
            models.push_back(os::Value(os::Dictionary{{"model", model},
                                                      {"niceName", "model-" + std::to_string(m) + "-" + std::to_string(i)},
                                                      {"pss", pss}}));
        }
        makes.push_back(os::Value(os::Dictionary{{"make", make}, {"niceName", "make-" + std::to_string(m)}, {"models", models}}));
    }
    return os::Value(std::move(makes));
}

void ready(const ZVMakeModelYearRepository::Catalogue& c) {
    if (!c.makes || c.makes->size() != kMakes || c.modelsByMakeModelName.size() != kMakes * kModelsPerMake) std::abort();
    benchmark::DoNotOptimize(c.makesByMakeName.find("Make 7 Motor Company"));
}

std::uintmax_t launchCacheFile(int makes);

// Results are freed outside the timed part: loading ends when the catalogue is ready.
void BM_ParseFloor(benchmark::State& state) {
    for (auto _ : state) {
        auto read = os::JSONReader::read(g_bytes);
        if (!read.ok()) std::abort();
        benchmark::DoNotOptimize(read.value());
        state.PauseTiming();
        { auto gone = std::move(read); }
        state.ResumeTiming();
    }
}

void BM_FromReplyBytesCompact(benchmark::State& state) {
    for (auto _ : state) {
        auto read = os::JSONContent::read(g_bytes);
        if (!read.ok() || !read.value().isCompact()) std::abort();
        std::optional<os::JSONContent> document = std::move(read).value();
        auto catalogue = ZVMakeModelYearRepository::assembleCatalogue(document);
        ready(catalogue);
        state.PauseTiming();
        { auto gone = std::move(catalogue); document.reset(); }
        state.ResumeTiming();
    }
}

// The compact document's read alone.
void BM_ParseCompact(benchmark::State& state) {
    for (auto _ : state) {
        auto read = os::CompactDocument::read(g_bytes);
        if (!read.ok()) std::abort();
        benchmark::DoNotOptimize(read.value());
        state.PauseTiming();
        { auto gone = std::move(read); }
        state.ResumeTiming();
    }
}

// The cache file written after a compact read: the document converted, then archived.
void BM_CacheFileRewriteFromCompact(benchmark::State& state) {
    auto document = os::CompactDocument::read(g_bytes);
    if (!document.ok()) std::abort();
    launchCacheFile(kMakes);
    for (auto _ : state)
        if (!os::KeyedArchiver::archiveRootObjectToFile(document.value().toValue(), g_cachePath)) std::abort();
}

void BM_FromReplyBytes(benchmark::State& state) {
    for (auto _ : state) {
        auto read = os::JSONReader::read(g_bytes);
        if (!read.ok()) std::abort();
        std::optional<os::Value> document = std::move(read).value();
        auto catalogue = ZVMakeModelYearRepository::assembleCatalogue(document);
        ready(catalogue);
        state.PauseTiming();
        { auto gone = std::move(catalogue); document.reset(); }
        state.ResumeTiming();
    }
}

void BM_FromCacheFile(benchmark::State& state) {
    launchCacheFile(kMakes);
    for (auto _ : state) {
        auto content = os::KeyedUnarchiver::unarchiveObjectWithFile(g_cachePath);
        if (!content) std::abort();
        auto catalogue = ZVMakeModelYearRepository::assembleCatalogue(content);
        ready(catalogue);
        state.PauseTiming();
        { auto gone = std::move(catalogue); content.reset(); }
        state.ResumeTiming();
    }
}

void BM_CacheFileRewrite(benchmark::State& state) {
    launchCacheFile(kMakes);
    for (auto _ : state)
        if (!os::KeyedArchiver::archiveRootObjectToFile(g_document, g_cachePath)) std::abort();
}

// Every model's years asked for once, on a ready catalogue.
void BM_ModelYearsOfEveryModel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<os::Value> document = os::JSONReader::read(g_bytes).value();
        auto catalogue = ZVMakeModelYearRepository::assembleCatalogue(document);
        state.ResumeTiming();
        std::size_t years = 0;
        for (const auto& [key, model] : catalogue.modelsByMakeModelName) years += model->years().size();
        benchmark::DoNotOptimize(years);
        state.PauseTiming();
        { auto gone = std::move(catalogue); document.reset(); }
        state.ResumeTiming();
    }
}

// The process's resident set in kB, now or at its peak (Linux).
long statusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// A cache file of `makes` makes at the repository's path, dated now; its size in bytes. Each size
// is made once, in a child process (the parent keeps none of the memory making it took), and
// copied into place.
std::uintmax_t launchCacheFile(int makes) {
    static int placed = -1;
    std::string made = g_cachePath + "." + std::to_string(makes);
    if (!std::filesystem::exists(made)) {
        pid_t child = ::fork();
        if (child == 0) std::_Exit(os::KeyedArchiver::archiveRootObjectToFile(makeCatalogue(makes), made) ? 0 : 1);
        int status = 1;
        if (child < 0 || ::waitpid(child, &status, 0) != child || status != 0) std::abort();
    }
    if (placed != makes) {
        std::filesystem::copy_file(made, g_cachePath, std::filesystem::copy_options::overwrite_existing);
        placed = makes;
    }
    return std::filesystem::file_size(g_cachePath);
}

// One launch's load; the repository is handed back to be freed outside the timed part.
os::Ref<ZVMakeModelYearRepository> launchLoad(int makes) {
    auto repository = os::make<ZVMakeModelYearRepository>();
    repository->loadAllMakesCancellationKey(nullptr, nullptr);
    auto loaded = repository->makes();
    if (!loaded || loaded->size() != static_cast<std::size_t>(makes) || repository->shouldRefreshMMYData()) std::abort();
    return repository;
}

// The load's peak above the resident set before it, in MB: run once in a child process, so that
// no memory an earlier run freed is there to be reused.
double peakMb(const std::function<void()>& load) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        long before = statusKb("VmRSS:");
        load();
        long grown = statusKb("VmHWM:") - before;
        if (::write(fds[1], &grown, sizeof grown) != sizeof grown) std::_Exit(1);
        std::_Exit(0);
    }
    ::close(fds[1]);
    long grown = -1024;
    if (child < 0 || ::read(fds[0], &grown, sizeof grown) != sizeof grown) grown = -1024;
    ::close(fds[0]);
    if (child > 0) ::waitpid(child, nullptr, 0);
    return grown / 1024.0;
}
std::map<std::string, double> g_peakMb;  // by benchmark name, measured before the timed runs

void BM_LaunchFromCacheFile(benchmark::State& state) {
    int makes = static_cast<int>(state.range(0));
    auto bytes = launchCacheFile(makes);
    for (auto _ : state) {
        auto repository = launchLoad(makes);
        state.PauseTiming();
        repository.reset();
        state.ResumeTiming();
    }
    state.counters["file_KB"] = bytes / 1024.0;
}

std::pair<ZVMakeModelYearRepository::Catalogue, std::optional<os::Value>> floorLoad() {
    auto content = os::KeyedUnarchiver::unarchiveObjectWithFile(g_cachePath);
    if (!content) std::abort();
    return std::make_pair(ZVMakeModelYearRepository::assembleCatalogue(content), std::move(content));
}

void BM_LaunchFloor(benchmark::State& state) {
    int makes = static_cast<int>(state.range(0));
    launchCacheFile(makes);
    auto load = floorLoad;
    for (auto _ : state) {
        auto loaded = load();
        if (loaded.first.makes->size() != static_cast<std::size_t>(makes)) std::abort();
        state.PauseTiming();
        { auto gone = std::move(loaded); }
        state.ResumeTiming();
    }
}

// Each benchmark's repetitions run interleaved with the others' (see initializeInterleaved), each
// after the same warm-up, so that a change of load meets a load and its floor alike.
constexpr int kRepetitions = 15;
constexpr double kWarmUp = 0.05;
constexpr double kMinTime = 0.15;

BENCHMARK(BM_ParseFloor)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_FromReplyBytes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_FromReplyBytesCompact)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ParseCompact)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_FromCacheFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_CacheFileRewrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_CacheFileRewriteFromCompact)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_ModelYearsOfEveryModel)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LaunchFloor)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LaunchFromCacheFile)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LaunchFloor)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LaunchFromCacheFile)->Arg(200)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LaunchFloor)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
BENCHMARK(BM_LaunchFromCacheFile)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kMinTime)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    auto dir = std::filesystem::temp_directory_path() / ("bench-catalogue-" + std::to_string(::getpid()));
    os::Sandbox::setRoot(dir.string());
    os::setLogSink([](os::LogLevel, const std::string&) {});
    os::RunLoop::setMainThread();
    // The repository asks for the base URL at creation; a fresh cache file sends no request.
    ZCNetworkConfiguration::setSharedConfiguration(
        os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", "http://127.0.0.1:9"}}, "Local"));
    g_document = makeCatalogue();
    g_bytes = os::JSONWriter::write(g_document).value();
    g_cachePath = ZVMakeModelYearRepository::cacheFilePath();
    if (!os::KeyedArchiver::archiveRootObjectToFile(g_document, g_cachePath)) return 1;
    std::printf("%d makes, %d models, %zu bytes of JSON, cache file %ju bytes\n", kMakes, kMakes * kModelsPerMake,
                g_bytes.size(), static_cast<std::uintmax_t>(std::filesystem::file_size(g_cachePath)));

    for (int makes : {50, 200, 500}) {
        launchCacheFile(makes);
        g_peakMb["app" + std::to_string(makes)] = peakMb([makes] { launchLoad(makes); });
        g_peakMb["floor" + std::to_string(makes)] = peakMb([] { floorLoad(); });
    }
    launchCacheFile(kMakes);  // the file the other series read

    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (auto& [name, ns] : reporter.realTime) ns /= 1e6;  // milliseconds
    double floor = reporter.realTime["BM_ParseFloor"];
    // (a) and (b) from each load timed in alternation with the floor, five of each a round; what a
    // call made is freed before the next call, not timed, as above.
    std::vector<std::shared_ptr<void>> made;
    auto keep = [&made](auto value) { made.push_back(std::make_shared<decltype(value)>(std::move(value))); };
    auto freeMade = [&made](std::size_t) { made.clear(); };
    auto parseFloor = [&keep](std::size_t) {
        auto read = os::JSONReader::read(g_bytes);
        if (!read.ok()) std::abort();
        keep(std::move(read));
    };
    const auto a = zvbench::pairedRatio(
        [&keep](std::size_t) {
            auto read = os::JSONReader::read(g_bytes);
            if (!read.ok()) std::abort();
            std::optional<os::Value> document = std::move(read).value();
            auto catalogue = ZVMakeModelYearRepository::assembleCatalogue(document);
            ready(catalogue);
            keep(std::make_pair(std::move(catalogue), std::move(document)));
        },
        parseFloor, 5, 1, 41, freeMade, freeMade);
    launchCacheFile(kMakes);
    const auto b = zvbench::pairedRatio(
        [&keep](std::size_t) {
            auto content = os::KeyedUnarchiver::unarchiveObjectWithFile(g_cachePath);
            if (!content) std::abort();
            auto catalogue = ZVMakeModelYearRepository::assembleCatalogue(content);
            ready(catalogue);
            keep(std::make_pair(std::move(catalogue), std::move(content)));
        },
        parseFloor, 5, 1, 41, freeMade, freeMade);
    made.clear();
    if (floor > 0) {
        std::printf("(a) from the reply bytes / floor: %.2f (target: at most 3.00, under 30 ms: %.1f ms); floor %.1f ms, "
                    "timed in alternation, the middle half of %d rounds' ratios %.2f to %.2f\n",
                    a.ratio, a.ours, a.floor, a.rounds, a.low, a.high);
        std::printf("(b) from the cache file / floor:  %.2f (target: at most 4.00, under 30 ms: %.1f ms); floor %.1f ms, "
                    "timed in alternation, the middle half of %d rounds' ratios %.2f to %.2f\n",
                    b.ratio, b.ours, b.floor, b.rounds, b.low, b.high);
        std::printf("    the same through a compact document of the reply / floor: %.2f (%.1f ms); compact read alone "
                    "%.1f ms\n",
                    reporter.realTime["BM_FromReplyBytesCompact"] / floor, reporter.realTime["BM_FromReplyBytesCompact"],
                    reporter.realTime["BM_ParseCompact"]);
        std::printf("cache-file rewrite, apart: %.1f ms (from a compact reply, converted first: %.1f ms)\n",
                    reporter.realTime["BM_CacheFileRewrite"], reporter.realTime["BM_CacheFileRewriteFromCompact"]);
        std::printf("every model's years made, apart: %.1f ms\n", reporter.realTime["BM_ModelYearsOfEveryModel"]);
    }
    for (int makes : {50, 200, 500}) {
        const double app = reporter.bySize["BM_LaunchFromCacheFile"][makes] / 1e6, base = reporter.bySize["BM_LaunchFloor"][makes] / 1e6;
        if (base <= 0) continue;
        std::printf("launch from the cache file, %d makes / floor: %.2f (%.1f ms against %.1f ms), peak %.1f MB "
                    "against %.1f MB\n",
                    makes, app / base, app, base, g_peakMb["app" + std::to_string(makes)], g_peakMb["floor" + std::to_string(makes)]);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::fflush(stdout);
    std::_Exit(0);
}
