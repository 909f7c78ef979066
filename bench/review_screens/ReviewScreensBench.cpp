// The phone's review screens (375 x 667 points, scale 2) filled from the fixture back end, side
// by side with their floors in one run:
// (1) the editorial review of a vehicle that holds its review, from syncUI to its first frame
//     (the styled page built, laid out and drawn), against Cairo and Pango drawing the same
//     texts straight into a surface (target: at most 2x, under 16 ms);
// (2) one scroll step of 40 points through the owner-review list holding 50 reviews, against
//     drawing the visible rows directly (target: at most 2x, under 8 ms); beside it the scroll's
//     limit (the frame shown moved by the step, only the newly exposed strip drawn).
// Each ratio is timed with the screen and its floor in alternation (see PairedRatio.h); the
// repetitions, the median of five each, run interleaved at random.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/reviews/ZVReviewsRepository.h"
#include "app/reviews/screens/ZVConsumerReviewsViewController.h"
#include "app/reviews/screens/ZVEditorialReviewController.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/reviews/ZVReviews.h"
#include "bench/common/FixtureSession.h"
#include "bench/common/AdBanner.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/ScrollLimit.h"
#include "os/device/Device.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/WebView.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 375, kHeight = 667, kScale = 2, kStep = 40;

struct Screens {
    os::Ref<os::Window> editorialWindow, listWindow;
    os::Ref<ZVEditorialReviewController> editorial;
    os::Ref<ZVConsumerReviewsViewController> list;
    std::vector<zvbench::DrawItem> editorialFrame;
    std::vector<double> offsets;
    std::vector<std::vector<zvbench::DrawItem>> listFrames;
    zvbench::Pictures pictures;
    std::unique_ptr<zvbench::ScrollLimit> listLimit;
    // The share of pixels where each floor's first frame differs from the screen's.
    double editorialDiffering = 1, listDiffering = 1;
};

Screens* g_screens = nullptr;

void settle() { zvbench::settleClock(); }

os::Ref<ZVVehicle> ferro() {
    auto v = ZVVehicle::vehicle();
    v->setMake(std::string("Halden"));
    v->setModel(std::string("Ferro"));
    v->setYear(std::string("2015"));
    v->setSubmodel(std::string("sedan"));
    return v;
}

template <class T> os::Ref<T> present(os::Ref<os::Window>& window, const char* scene, const os::Ref<ZVVehicle>& vehicle) {
    auto screen = std::dynamic_pointer_cast<T>(
        os::Storyboard::named("iPhone_Flexible")->instantiateViewControllerWithIdentifier(scene));
    if (!screen) return nullptr;
    screen->setVehicle(vehicle);
    window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
    window->setScreenScale(kScale);
    window->setRootViewController(os::make<os::NavigationController>(screen));
    window->makeKeyAndVisible();
    window->layoutIfNeeded();
    settle();
    window->layoutIfNeeded();
    return screen;
}

bool setUp(Screens& s) {
    zvbench::knowAdBanners();
    os::Device::currentDevice()->setScreenSize({kWidth, kHeight});
    ZVEditorialReviewController::registerScene();
    ZVConsumerReviewsViewController::registerScenes();

    s.editorial = present<ZVEditorialReviewController>(s.editorialWindow, "EditorialReviewController", ferro());
    if (!s.editorial || !s.editorial->vehicle()->reviews() || !s.editorial->vehicle()->reviews()->hasEditorial()) return false;
    if (s.editorial->webView()->styledBoxes().size() < 10) return false;
    auto editorialShown = s.editorialWindow->snapshot();
    zvbench::flatten(s.editorialWindow, s.editorialWindow, s.pictures, s.editorialFrame);
    s.editorialDiffering = zvbench::differingShare(s.editorialFrame, *editorialShown, kScale);
    zvbench::printFrameDifference("(1) the editorial review", s.editorialFrame, *editorialShown, kScale);

    auto vehicle = ferro();
    s.list = present<ZVConsumerReviewsViewController>(s.listWindow, "ConsumerReviewsViewController", vehicle);
    auto reviews = vehicle->reviews();
    if (!s.list || !reviews || reviews->consumerReviewsCount() < 10) return false;
    // Fifty reviews held, as after five pages: copies of the ten loaded, each its own object.
    std::vector<os::Ref<ZVReview>> fifty;
    for (int i = 0; i < 50; ++i) {
        auto from = reviews->consumerReviewWithIndex(i % 10);
        auto r = ZVReview::review(true);
        r->setUserReviewTitle(from->userReviewTitle());
        r->setUserReviewBody(from->userReviewBody());
        r->setAuthor(from->author());
        r->setStyle(from->style());
        r->setFormattedDate(from->formattedDate());
        r->setOverallRating(from->overallRating());
        r->setReviewId(std::string("B-") + std::to_string(i));
        fifty.push_back(r);
    }
    reviews->setConsumerReviews(fifty);
    reviews->setMoreComing(false);
    reviews->setTotalConsumerReviewCount(50.0);
    auto table = s.list->tableView();
    table->setTableFooterView(nullptr);
    table->reloadData();
    s.listWindow->layoutIfNeeded();
    if (table->numberOfRowsInSection(0) != 50) return false;
    double last = table->contentSize().height - table->bounds().size.height;
    for (double y = 0; y <= last; y += kStep) s.offsets.push_back(y);
    for (double y : s.offsets) {
        table->setContentOffset({0, y});
        s.listWindow->layoutIfNeeded();
        s.listFrames.emplace_back();
        auto shown = s.listWindow->snapshot();
        zvbench::flatten(s.listWindow, s.listWindow, s.pictures, s.listFrames.back());
        if (s.listFrames.size() == 1) {
            s.listDiffering = zvbench::differingShare(s.listFrames.back(), *shown, kScale);
            zvbench::printFrameDifference("(2) the owner-review list", s.listFrames.back(), *shown, kScale);
        }
    }
    s.listLimit = std::make_unique<zvbench::ScrollLimit>(s.listFrames, s.offsets, zvbench::shownArea(table, s.listWindow),
                                                         kWidth, kHeight, kScale);
    table->setContentOffset({0, 0});
    return s.offsets.size() > 10;
}

void BM_EditorialFirstFrame(benchmark::State& state) {
    Screens& s = *g_screens;
    for (auto _ : state) {
        s.editorial->syncUI();
        os::testing::runUntilIdle();
        auto image = s.editorialWindow->snapshot();
        benchmark::DoNotOptimize(image);
    }
}

void BM_EditorialFloor(benchmark::State& state) {
    Screens& s = *g_screens;
    for (auto _ : state) zvbench::draw(s.editorialFrame, kWidth, kHeight, kScale);
    state.counters["pixels_differing_pct"] = s.editorialDiffering * 100;
}

void BM_ReviewListScrollStep(benchmark::State& state) {
    Screens& s = *g_screens;
    auto table = s.list->tableView();
    std::size_t i = 0;
    for (auto _ : state) {
        table->setContentOffset({0, s.offsets[i]});
        s.listWindow->layoutIfNeeded();
        auto image = s.listWindow->snapshot();
        benchmark::DoNotOptimize(image);
        i = (i + 1) % s.offsets.size();
    }
    state.counters["steps_in_walk"] = static_cast<double>(s.offsets.size());
}

void BM_ReviewListFloor(benchmark::State& state) {
    Screens& s = *g_screens;
    std::size_t i = 0;
    for (auto _ : state) {
        zvbench::draw(s.listFrames[i], kWidth, kHeight, kScale);
        i = (i + 1) % s.listFrames.size();
    }
    state.counters["pixels_differing_pct"] = s.listDiffering * 100;
}

void BM_ReviewListScrollLimit(benchmark::State& state) { g_screens->listLimit->run(state); }

// Each repetition after the same warm-up, interleaved at random with the others'.
constexpr double kWarmUp = 0.05;
BENCHMARK(BM_EditorialFirstFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_EditorialFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_ReviewListScrollStep)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_ReviewListFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_ReviewListScrollLimit)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    {
        zvbench::FixtureSession session("bench-review-screens");
        Screens screens;
        g_screens = &screens;
        if (!setUp(screens)) {
            std::fprintf(stderr, "the review screens did not fill from the fixture back end\n");
            status = 1;
        } else {
            zvbench::initializeInterleaved(&argc, argv);
            zvbench::MedianRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            // Each ratio from the screen and its floor timed in alternation: five first frames a
            // round, a walk of the list a round.
            Screens& s = screens;
            const auto editorial = zvbench::pairedRatio(
                [&s](std::size_t) {
                    s.editorial->syncUI();
                    os::testing::runUntilIdle();
                    auto image = s.editorialWindow->snapshot();
                    benchmark::DoNotOptimize(image);
                },
                [&s](std::size_t) { zvbench::draw(s.editorialFrame, kWidth, kHeight, kScale); }, 5, 1);
            zvbench::printPaired(1, "the editorial review from syncUI to its first frame / Cairo floor", editorial, 2, 16);
            std::printf("    pixels_differing_pct %.3f\n", s.editorialDiffering * 100);
            auto table = s.list->tableView();
            const std::size_t n = s.offsets.size();
            const auto list = zvbench::pairedRatio(
                [&](std::size_t i) {
                    table->setContentOffset({0, s.offsets[i]});
                    s.listWindow->layoutIfNeeded();
                    auto image = s.listWindow->snapshot();
                    benchmark::DoNotOptimize(image);
                },
                [&s](std::size_t i) { zvbench::draw(s.listFrames[i], kWidth, kHeight, kScale); }, n, n);
            zvbench::printPaired(2, "a scroll step of 50 owner reviews / Cairo floor", list, 2, 8);
            std::printf("    pixels_differing_pct %.3f\n", s.listDiffering * 100);
            zvbench::printAgainstLimit(reporter, "(2) the owner-review list", "BM_ReviewListScrollStep",
                                       "BM_ReviewListScrollLimit");
        }
        std::fflush(stdout);
    }
    std::_Exit(status);
}
