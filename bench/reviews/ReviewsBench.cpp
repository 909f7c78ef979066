// An owner-review page read and merged, side by side with its floor in one run: the 40th page of
// 25 (the fixture's review objects, as its server writes them) from the reply bytes into a vehicle
// that holds the 975 reviews of the pages before, as the main queue applies it, against os/json
// reading the same bytes (target: at most 4x, under 1 ms), the two timed in alternation.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/reviews/ZVReviewsAssembler.h"
#include "backend/src/DataStore.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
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

// Each benchmark's repetitions run interleaved with the other's (see initializeInterleaved), each
// after the same warm-up.
BENCHMARK(BM_PageMerged)->Unit(benchmark::kMillisecond)->MinTime(0.1)->MinWarmUpTime(0.05)->Repetitions(15)->ReportAggregatesOnly(true);
BENCHMARK(BM_PageFloor)->Unit(benchmark::kMillisecond)->MinTime(0.1)->MinWarmUpTime(0.05)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    os::setLogSink([](os::LogLevel, const std::string&) {});
    buildPages();
    std::printf("page %d of %d reviews: %zu bytes\n", kPage + 1, kPageSize, g_pages[kPage].size());
    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The merge and its floor timed in alternation, fifty of each a round; the vehicle is given
    // back its 975 reviews before each merge, not timed, as above.
    auto vehicle = ZVVehicle::vehicle();
    for (int p = 0; p < kPage; ++p) apply(vehicle, g_pages[static_cast<std::size_t>(p)], p);
    const auto before = vehicle->reviews()->consumerReviews();
    bool merged = true;
    const auto paired = zvbench::pairedRatio(
        [&vehicle](std::size_t) { apply(vehicle, g_pages[kPage], kPage); },
        [](std::size_t) {
            auto reply = os::JSONReader::read(std::string_view(g_pages[kPage]));
            benchmark::DoNotOptimize(reply);
        },
        50, 1, 41, [&](std::size_t) {
            if (vehicle->reviews()->consumerReviews().size() != before.size())
                merged = merged && vehicle->reviews()->consumerReviewsCount() == kTotal;
            vehicle->reviews()->setConsumerReviews(before);
        });
    if (!merged || before.size() != static_cast<std::size_t>(kPage * kPageSize)) {
        std::fprintf(stderr, "the page did not merge\n");
        std::_Exit(1);
    }
    zvbench::printPaired(1, "the 40th page of 25 read and merged into 975 reviews / os/json floor", paired, 4, 1);
    std::fflush(stdout);
    std::_Exit(0);
}
