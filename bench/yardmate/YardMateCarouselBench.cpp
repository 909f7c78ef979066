// The Yard Mate saved-cars carousel on a phone window (375 x 667 points, scale 2) with 20 cards
// whose pictures come from the memory cache: each frame a drag step of 60 points and, every sixth
// frame, the snap to the next card, laid out and rendered; side by side in one run with Cairo and
// Pango drawing the same visible cards, pictures and label straight into a surface, texts laid out
// and pictures resampled once (target: at most 2x,
// under 8 ms a frame), the two timed in alternation over the same frames. The floor's first frame
// is checked against the screen's pixels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/vehicles/dealers/ZVDealer.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/widgets/categories/ColorExtra.h"
#include "app/yardmate/saved/ZVSavedCarsViewController.h"
#include "backend/src/FixtureBackend.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/LocalBackend.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/ScreenBench.h"
#include "os/base/Log.h"
#include "os/gfx/Image.h"
#include "os/ui/Label.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 375, kHeight = 667, kScale = 2, kStep = 60;

os::Ref<ZVVehicleInventory> benchListing(int i) {
    auto l = os::make<ZVVehicleInventory>();
    l->inventoryId = "N-" + std::to_string(500000 + i);
    l->vin = "ZA1C15LA2FL" + std::to_string(500000 + i);
    l->make = std::string("Aurelia");
    l->model = std::string("Solenne");
    l->year = std::string("2015");
    l->trim = std::string(i % 2 ? "Touring" : "Limited");
    l->setInventoryType(std::string("NEW"));
    l->setStyleName(std::string("Touring 4dr Sedan (2.5L 4cyl 6A)"));
    l->setMsrpPrice(std::to_string(27000 + 150 * i));
    l->setInventoryPrice(std::to_string(26000 + 150 * i));
    auto d = ZVDealer::dealer();
    d->setDealerId(ZVDealerId("1000101"));
    d->setLocationId(ZVLocationId("71"));
    d->setName(std::string("Springfield Aurelia"));
    l->setDealer(d);
    return l;
}

struct Carousel {
    os::Ref<os::Window> window;
    os::Ref<ZVSavedCarsViewController> screen;
    Carousel() {
        ZVSavedCarsViewController::registerScene();
        window = zvbench::makeWindow(kWidth, kHeight, kScale);
        screen = std::dynamic_pointer_cast<ZVSavedCarsViewController>(
            os::Storyboard::named(ZVSavedCarsViewController::kStoryboard)
                ->instantiateViewControllerWithIdentifier(ZVSavedCarsViewController::kSceneIdentifier));
        window->setRootViewController(screen);
        screen->view()->setFrame(window->bounds());
        for (int i = 0; i < 20; ++i) {
            auto m = os::make<ZVYardMateViewModel>();
            m->inventory = benchListing(i);
            m->loan = ZVLoan::loanWithVehiclePriceInterestRateSalesTaxRate(26000 + 150 * i, 0.049, 0.0625);
            m->lease = ZVLease::leaseWithVehiclePriceMoneyFactorSalesTaxRate(26000 + 150 * i, 0.0019, 0.0625);
            m->onLotInventoryCount = 12;
            m->order = static_cast<std::uint64_t>(i);
            screen->yardMateViewModels[*m->inventory->inventoryId] = m;
        }
        screen->collectionView->reloadData();
        screen->collectionView->layoutIfNeeded();
    }
    double lastOffset() const {
        return screen->collectionView->collectionViewLayout()->collectionViewContentSize().width - kWidth;
    }
    // One frame: the drag moves on, and every sixth frame the carousel comes to rest on a card.
    void frame(long n) {
        auto cv = screen->collectionView;
        double x = cv->contentOffset().x + kStep;
        if (x > lastOffset()) x = 0;
        if (n % 6 == 5)
            x = cv->collectionViewLayout()->targetContentOffsetForProposedContentOffsetWithScrollingVelocity({x, 0}, {0, 0}).x;
        cv->setContentOffset({x, 0});
        window->layoutIfNeeded();
    }
};

// The floor's frames: the first 60 of a carousel shown afresh, flattened, and how the first differs
// from the screen's pixels.
struct FloorFrames {
    zvbench::Pictures pictures;
    std::vector<std::vector<zvbench::DrawItem>> frames;
    double differing = 0;
    FloorFrames() {
        Carousel carousel;
        for (long n = 0; n < 60; ++n) {
            carousel.frame(n);
            auto shown = carousel.window->snapshot();  // flattened as drawn
            frames.emplace_back();
            zvbench::flatten(carousel.window, carousel.window, pictures, frames.back());
            if (n == 0) {
                differing = zvbench::differingShare(frames.back(), *shown, kScale);
                zvbench::printFrameDifference("the carousel", frames.back(), *shown, kScale);
            }
        }
    }
};
FloorFrames* g_floor = nullptr;

void BM_CarouselFrame(benchmark::State& state) {
    Carousel carousel;
    long n = 0;
    for (auto _ : state) {
        carousel.frame(n++);
        zvbench::drawFrame(*carousel.window);
    }
    state.counters["cards"] = static_cast<double>(carousel.screen->yardMateViewModels.size());
}

void BM_CarouselFloor(benchmark::State& state) {
    const auto& frames = g_floor->frames;
    std::size_t i = 0;
    for (auto _ : state) {
        zvbench::draw(frames[i], kWidth, kHeight, kScale);
        i = (i + 1) % frames.size();
    }
    state.counters["pixels_differing_pct"] = g_floor->differing * 100;
}

// Each benchmark's repetitions run interleaved with the other's (see initializeInterleaved), each
// after the same warm-up.
BENCHMARK(BM_CarouselFrame)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.05)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_CarouselFloor)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.05)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    // The rates the screen asks for go to a back end of the bench's own.
    backend::FixtureBackend backend;
    if (!zvbench::startLocalBackend(backend)) return 1;
    initializeNamedColors();
    FloorFrames floor;
    g_floor = &floor;
    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The frames and their floor timed in alternation over the same 60 frames, two walks a round;
    // the carousel starts each walk at rest at its first card, as the floor's frames do.
    Carousel carousel;
    const auto paired = zvbench::pairedRatio(
        [&carousel](std::size_t i) {
            carousel.frame(static_cast<long>(i));
            zvbench::drawFrame(*carousel.window);
        },
        [&floor](std::size_t i) { zvbench::draw(floor.frames[i], kWidth, kHeight, kScale); }, 2 * floor.frames.size(),
        floor.frames.size(), 41, [&carousel](std::size_t i) {
            if (i != 0) return;
            carousel.screen->collectionView->setContentOffset({0, 0});
            carousel.window->layoutIfNeeded();
        });
    zvbench::printPaired(1, "a carousel frame of 20 saved cars / Cairo floor", paired, 2, 8);
    std::printf("    the floor's first frame differs from the screen's in %.3f%% of pixels\n", floor.differing * 100);
    std::fflush(stdout);
    std::_Exit(0);
}
