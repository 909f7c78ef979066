// The phone vehicle overview (320 x 568 points, scale 2) of a new vehicle filled from the fixture
// back end's replies (prices, photo, counts, review, dealers), side by side with its floor in one
// run:
// (1) one frame: the page scrolled one step of 40 points, walking its whole content, laid out and
//     drawn, against Cairo and Pango drawing the same visible fills, texts and images straight
//     into a surface (target: at most 2x, under 8 ms a frame); beside it the scroll's limit (the
//     frame shown moved by the step, only the newly exposed strip drawn) and the ratio to it.
// Each is the median of nine repetitions, interleaved with the others'.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/overview/ZVVehicleOverviewViewController.h"
#include "app/selection/ZVStyleSelectionViewController.h"
#include "app/selection/ZVVehicleSelectionViewController.h"
#include "app/shell/assembly/ZCComponentFactory.h"
#include "app/shell/assembly/ZVAssembly_iPhone.h"
#include "app/shell/roots/ZVPlaceholderViewController.h"
#include "app/vehicles/catalogue/ZVMakeModelYearRepository.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/catalogue/ZVVehicleRepository.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "bench/common/FixtureSession.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/ScrollLimit.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/NavigationController.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

namespace {

// Each benchmark's repetitions run interleaved with the others' (see initializeInterleaved).
constexpr int kRepetitions = 9;

constexpr double kWidth = 320, kHeight = 568, kScale = 2, kStep = 40;

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<os::NavigationController> nav;
    os::Ref<ZVVehicleOverviewViewController> overview;
    std::vector<double> offsets;
    std::vector<std::vector<zvbench::DrawItem>> frames;
    zvbench::Pictures pictures;
    std::unique_ptr<zvbench::ScrollLimit> limit;
    double differing = 1;  // the share of pixels where the floor's first frame differs from the screen's
    void scrollTo(double y) {
        overview->scrollView->setContentOffset({0, y});
        window->layoutIfNeeded();
    }
};

Screen* g_screen = nullptr;

void settle() { zvbench::settleClock(); }

// The screens the overview's segues name, as placeholders: none is opened here.
void registerPlaceholders() {
    for (const char* scene : {"VehicleInventoryViewController", "EditorialReviewController", "PhotosAndVideosViewController",
                              "ConsumerReviewsViewController", "FeaturesViewController", "DealerDetailViewController",
                              "SafetyRatingViewController", "LREViewController", "IncentiveViewController"}) {
        std::string id = scene;
        os::SceneDefinition d;
        d.controller = [id]() -> os::Ref<os::ViewController> { return os::make<ZVPlaceholderViewController>(id, id); };
        os::Storyboard::registerScene("iPhone_Flexible", scene, std::move(d));
    }
}

// A new vehicle of the catalogue with its styles loaded, as the submodel list hands it on.
os::Ref<ZVVehicle> loadedVehicle(const char* makeName, const char* modelName) {
    auto repository = ZVMakeModelYearRepository::sharedInstance();
    repository->loadAllMakesCancellationKey(nullptr, nullptr);
    settle();
    auto make = repository->makeForMakeName(makeName);
    if (!make || make->models().empty()) return nullptr;
    auto model = make->models().at(0);
    for (const auto& m : make->models())
        if (m->name() == std::optional<std::string>(modelName)) model = m;
    os::Ref<ZVModelYear> year;
    for (const auto& y : model->years())
        if (y->publicationState() == 0 && (!year || y->year() == 2015)) year = y;
    if (!year) return nullptr;
    repository->findSubmodelsForModelYearCallbackCancellationKey(year, [] {}, nullptr);
    settle();
    if (year->submodels().empty()) return nullptr;
    auto vehicle = ZVVehicle::vehicleWithSubmodel(*year->submodels().at(0));
    ZVVehicleRepository::sharedInstance()->loadVehicleWithCallbackAndCancellationKey(vehicle, [] {}, nullptr);
    settle();
    return vehicle;
}

bool setUp(Screen& s) {
    auto location = ZVLocationService::sharedInstance();
    location->lazyInitialize();
    location->userLocation()->setZipCode(std::string("62701"));
    ZVVehicleSelectionViewController::registerScenes();
    ZVStyleSelectionViewController::registerScene();
    ZVVehicleOverviewViewController::registerScenes();
    registerPlaceholders();
    ZCComponentFactory::createWithAssembly(os::make<ZVAssembly_iPhone>())->makeDefault();
    auto vehicle = loadedVehicle("Brenholt", "Harbor");
    if (!vehicle) return false;
    s.window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
    s.window->setScreenScale(kScale);
    s.overview = std::dynamic_pointer_cast<ZVVehicleOverviewViewController>(
        ZCComponentFactory::defaultFactory()->componentForKey<os::ViewController>("vehicleOverviewViewController"));
    if (!s.overview) return false;
    s.overview->setVehicle(vehicle);
    s.overview->setTitle("Vehicle Overview");
    s.nav = os::make<os::NavigationController>(s.overview);
    s.window->setRootViewController(s.nav);
    s.window->makeKeyAndVisible();
    os::testing::UIDriver driver{nullptr};
    driver.layout();
    settle();
    driver.layout();
    if (s.overview->priceLoadingView && !s.overview->priceLoadingView->isHidden()) return false;
    double last = s.overview->scrollView->contentSize().height - s.overview->scrollView->bounds().size.height;
    for (double y = 0; y <= last; y += kStep) s.offsets.push_back(y);
    if (s.offsets.size() < 2) return false;
    for (double y : s.offsets) {
        s.scrollTo(y);
        s.frames.emplace_back();
        auto frame = s.window->snapshot();  // flattened as drawn
        zvbench::flatten(s.window, s.window, s.pictures, s.frames.back());
        if (s.frames.size() == 1) {
            s.differing = zvbench::differingShare(s.frames.back(), *frame, kScale);
            zvbench::printFrameDifference("the vehicle overview", s.frames.back(), *frame, kScale);
        }
    }
    s.limit = std::make_unique<zvbench::ScrollLimit>(s.frames, s.offsets, zvbench::shownArea(s.overview->scrollView, s.window),
                                                     kWidth, kHeight, kScale);
    s.scrollTo(0);
    return true;
}

void BM_OverviewScrollFrame(benchmark::State& state) {
    Screen& s = *g_screen;
    std::size_t i = 0;
    for (auto _ : state) {
        s.scrollTo(s.offsets[i]);
        auto image = s.window->snapshot();
        benchmark::DoNotOptimize(image);
        i = (i + 1) % s.offsets.size();
    }
    state.counters["frames_in_walk"] = static_cast<double>(s.offsets.size());
    os::testing::runUntilIdle();
}

void BM_OverviewScrollFloor(benchmark::State& state) {
    Screen& s = *g_screen;
    std::size_t i = 0;
    for (auto _ : state) {
        zvbench::draw(s.frames[i], kWidth, kHeight, kScale);
        i = (i + 1) % s.frames.size();
    }
    state.counters["pixels_differing_pct"] = s.differing * 100;
}

void BM_OverviewScrollLimit(benchmark::State& state) { g_screen->limit->run(state); }

// Each repetition of the frame, floor and limit walks the whole page the same number of times
// (about 0.2 s of frames), so that each measures the same frames.
constexpr std::size_t kWalks = 20;
void registerWalk(std::size_t frames) {
    const auto n = static_cast<benchmark::IterationCount>(frames * kWalks);
    for (auto [name, fn] : {std::pair{"BM_OverviewScrollFrame", &BM_OverviewScrollFrame},
                            std::pair{"BM_OverviewScrollFloor", &BM_OverviewScrollFloor},
                            std::pair{"BM_OverviewScrollLimit", &BM_OverviewScrollLimit}})
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(n)
            ->Repetitions(kRepetitions);
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    {
        zvbench::FixtureSession session("bench-overview");
        Screen screen;
        g_screen = &screen;
        if (!setUp(screen)) {
            std::fprintf(stderr, "the overview did not fill from the fixture back end\n");
            status = 1;
        } else {
            registerWalk(screen.offsets.size());
            zvbench::initializeInterleaved(&argc, argv);
            zvbench::MedianRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            // The ratio from the frame and its floor timed in alternation, three walks a round (the
            // run loop let idle before each walk, as after each timed walk above).
            Screen& s = screen;
            const auto paired = zvbench::pairedScrollRatio(
                *s.window, [&s](std::size_t i) { s.scrollTo(s.offsets[i]); }, s.frames, kWidth, kHeight, kScale, 3,
                [](std::size_t i) {
                    if (i == 0) os::testing::runUntilIdle();
                });
            zvbench::printPaired(1, "a scrolled frame of the vehicle overview / Cairo floor", paired, 2, 8);
            zvbench::printAgainstLimit(reporter, "(1) the vehicle overview", "BM_OverviewScrollFrame", "BM_OverviewScrollLimit");
        }
        std::fflush(stdout);
    }
    std::_Exit(status);
}
