// An owner-review page read and merged, side by side with its floor in one run: the 40th page of
// 25 (the fixture's review objects, as its server writes them) from the reply bytes into a vehicle
// that holds the 975 reviews of the pages before, as the main queue applies it, against os/json
// reading the same bytes (target: at most 4x, under 1 ms). Each is the median of five repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/reviews/ZVReviewsAssembler.h"
#include "backend/src/DataStore.h"
#include "bench/common/MedianRatioReporter.h"
#include "os/base/Log.h"
#include "os/json/JSONReader.h"

namespace {

constexpr int kPageSize = 25, kPage = 39, kTotal = (kPage + 1) * kPageSize;

std::vector<std::string> g_pages;  // the reply bytes of pages 0 to 39

// The fixture's owner reviews, repeated with ids of their own until there are enough.
void buildPages() {
    auto data = backend::DataStore::load(backend::DataStore::defaultDirectory());
    backend::Json all = backend::Json::array();
    for (const auto& [sub, list] : data->ownerReviews().items())
        for (const auto& r : list) all.push_back(r);
    if (all.empty()) {
        std::fprintf(stderr, "no owner reviews in the fixture data\n");
        std::exit(1);
    }
    for (int p = 0; p <= kPage; ++p) {
        backend::Json reviews = backend::Json::array();
        for (int i = p * kPageSize; i < (p + 1) * kPageSize; ++i) {
            backend::Json r = all[static_cast<std::size_t>(i) % all.size()];
            r["reviewId"] = "R-" + std::to_string(100000 + i);
            reviews.push_back(std::move(r));
        }
        backend::Json reply = {{"crrReviews",
                                {{"reviews", reviews}, {"totalConsumerReviewCount", kTotal + 57}, {"moreComing", true}}}};
        g_pages.push_back(reply.dump());
    }
}

void apply(const os::Ref<ZVVehicle>& vehicle, const std::string& bytes, int page) {
    auto reply = os::JSONReader::read(std::string_view(bytes));
    auto assembler = ZVReviewsAssembler::sharedInstance();
    auto prepared = assembler->prepareVehicleReviews(reply.ok() ? &reply.value() : nullptr);
    assembler->applyToVehicle(vehicle, prepared);
    vehicle->reviews()->setLastPageLoaded(page);
}

void BM_PageMerged(benchmark::State& state) {
    auto vehicle = ZVVehicle::vehicle();
    for (int p = 0; p < kPage; ++p) apply(vehicle, g_pages[static_cast<std::size_t>(p)], p);
    const auto before = vehicle->reviews()->consumerReviews();
    if (before.size() != static_cast<std::size_t>(kPage * kPageSize)) state.SkipWithError("the first pages did not load");
    for (auto _ : state) {
        apply(vehicle, g_pages[kPage], kPage);
        state.PauseTiming();
        if (vehicle->reviews()->consumerReviewsCount() != kTotal) state.SkipWithError("the page did not merge");
        vehicle->reviews()->setConsumerReviews(before);
        state.ResumeTiming();
    }
}

void BM_PageFloor(benchmark::State& state) {
    for (auto _ : state) {
        auto reply = os::JSONReader::read(std::string_view(g_pages[kPage]));
        benchmark::DoNotOptimize(reply);
    }
}

BENCHMARK(BM_PageMerged)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5);
BENCHMARK(BM_PageFloor)->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    os::setLogSink([](os::LogLevel, const std::string&) {});
    buildPages();
    std::printf("page %d of %d reviews: %zu bytes\n", kPage + 1, kPageSize, g_pages[kPage].size());
    benchmark::Initialize(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("the 40th page of 25 read and merged into 975 reviews / os/json floor", "BM_PageMerged", "BM_PageFloor", 4.0);
    reporter.absolute("the 40th page of 25 read and merged", "BM_PageMerged", 1.0);
    std::fflush(stdout);
    std::_Exit(0);
}
