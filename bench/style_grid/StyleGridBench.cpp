// The tablet finder grid at 1024 x 768 points, scale 2, with the styles of an open query of the
// fixture back end on the overview card, side by side with its floor in one run:
// (1) the grid scrolled 40 points a frame through its content, each frame laid out and rendered,
//     against Cairo and Pango drawing the same visible tiles straight into a surface (target: at
//     most 2x, under 8 ms a frame); beside it the scroll's limit (the frame shown moved by the
//     step, only the newly exposed strip drawn) and the ratio to it. The ratio to the floor is timed
//     with the two in alternation (see PairedRatio.h); the repetitions, the median of five each,
//     run interleaved at random.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/finder/ZHFinderController.h"
#include "app/finder/tray/ZHFacetsController.h"
#include "app/research/grid/ZHStyleGridTile.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "bench/common/FixtureSession.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/ScrollLimit.h"
#include "os/device/Device.h"
#include "os/storage/UserDefaults.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 1024, kHeight = 768, kScale = 2, kStep = 40;

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<ZHFinderController> finder;
    std::vector<double> offsets;
    std::vector<std::vector<zvbench::DrawItem>> frames;
    zvbench::Pictures pictures;
    std::size_t styles = 0;
    std::unique_ptr<zvbench::ScrollLimit> limit;
    double differing = 1;  // the share of pixels where the floor's first frame differs from the screen's
    void scrollTo(double y) {
        finder->gridCarousel()->setContentOffset({0, y});
        window->layoutIfNeeded();
    }
};

Screen* g_screen = nullptr;

void settle() { zvbench::settleClock(); }

bool setUp(Screen& s) {
    os::Device::setCurrentConfiguration(os::Device::tabletConfiguration());
    auto location = ZVLocationService::sharedInstance();
    location->lazyInitialize();
    location->userLocation()->setZipCode(std::string("62701"));
    // The tray stays closed: the Make drawer has opened by itself before.
    os::UserDefaults::standardUserDefaults()->setBoolForKey(true, ZHFacetsController::kFirstTimeKey);
    ZHStyleGridTile::registerNib();
    ZHFinderController::registerScene("iPad");
    ZHFacetsController::registerScenes("iPad");
    s.window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
    s.window->setScreenScale(kScale);
    s.finder = os::cast<ZHFinderController>(os::Storyboard::named("iPad")->instantiateViewControllerWithIdentifier("Finder"));
    if (!s.finder) return false;
    s.window->setRootViewController(s.finder);
    s.window->makeKeyAndVisible();
    os::testing::UIDriver driver{nullptr};
    driver.layout();
    settle();
    driver.layout();
    settle();
    s.styles = s.finder->styles().size();
    if (s.styles < 50) return false;
    auto carousel = s.finder->gridCarousel();
    double last = carousel->contentSize().height - carousel->bounds().size.height;
    for (double y = 0; y <= last; y += kStep) s.offsets.push_back(y);
    if (s.offsets.size() < 2) return false;
    // Every tile's picture and count in place before the walk is flattened.
    for (double y : s.offsets) {
        s.scrollTo(y);
        settle();
    }
    for (double y : s.offsets) {
        s.scrollTo(y);
        s.frames.emplace_back();
        auto shown = s.window->snapshot();
        zvbench::flatten(s.window, s.window, s.pictures, s.frames.back());
        if (s.frames.size() == 1) {
            s.differing = zvbench::differingShare(s.frames.back(), *shown, kScale);
            zvbench::printFrameDifference("the finder grid", s.frames.back(), *shown, kScale);
        }
    }
    s.limit = std::make_unique<zvbench::ScrollLimit>(s.frames, s.offsets, zvbench::shownArea(s.finder->gridCarousel(), s.window),
                                                     kWidth, kHeight, kScale);
    s.scrollTo(0);
    return true;
}

void BM_GridScrollFrame(benchmark::State& state) {
    Screen& s = *g_screen;
    std::size_t i = 0;
    for (auto _ : state) {
        s.scrollTo(s.offsets[i]);
        auto image = s.window->snapshot();
        benchmark::DoNotOptimize(image);
        i = (i + 1) % s.offsets.size();
    }
    state.counters["tiles"] = static_cast<double>(s.styles);
    state.counters["frames_in_walk"] = static_cast<double>(s.offsets.size());
    os::testing::runUntilIdle();
}

void BM_GridScrollFloor(benchmark::State& state) {
    Screen& s = *g_screen;
    std::size_t i = 0;
    for (auto _ : state) {
        zvbench::draw(s.frames[i], kWidth, kHeight, kScale);
        i = (i + 1) % s.frames.size();
    }
    state.counters["pixels_differing_pct"] = s.differing * 100;
}

void BM_GridScrollLimit(benchmark::State& state) { g_screen->limit->run(state); }

// Each repetition after the same warm-up, interleaved at random with the others'.
constexpr double kWarmUp = 0.05;
BENCHMARK(BM_GridScrollFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_GridScrollFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_GridScrollLimit)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    {
        zvbench::FixtureSession session("bench-style-grid");
        Screen screen;
        g_screen = &screen;
        if (!setUp(screen)) {
            std::fprintf(stderr, "the finder grid did not fill from the fixture back end\n");
            status = 1;
        } else {
            zvbench::initializeInterleaved(&argc, argv);
            zvbench::MedianRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            // The ratio from the frame and its floor timed in alternation, a walk a round (the run
            // loop let idle before each walk, as after each timed run above).
            Screen& s = screen;
            const auto paired = zvbench::pairedScrollRatio(
                *s.window, [&s](std::size_t i) { s.scrollTo(s.offsets[i]); }, s.frames, kWidth, kHeight, kScale, 1,
                [](std::size_t i) {
                    if (i == 0) os::testing::runUntilIdle();
                });
            zvbench::printPaired(1, "a scrolled frame of the finder grid / Cairo floor", paired, 2, 8);
            std::printf("    pixels_differing_pct %.3f\n", s.differing * 100);
            zvbench::printAgainstLimit(reporter, "(1) the finder grid", "BM_GridScrollFrame", "BM_GridScrollLimit");
        }
        std::fflush(stdout);
    }
    std::_Exit(status);
}
