// The media gallery on a phone (375 x 667 points, scale 2): a completed page turn (the page made
// from its scene, its image from the image repository's memory cache, the title set), laid out
// and rendered, side by side in one run with Cairo and Pango drawing the same image, caption and
// title straight into a surface (target: at most 2x, under 8 ms). The ratio is timed with the two
// in alternation (see PairedRatio.h); the repetitions, the median of five each, run interleaved.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "app/reviews/media/ZVMediaGalleryViewController.h"
#include "app/reviews/media/ZVMediaNavigationViewController.h"
#include "app/reviews/media/ZVMediaViewController.h"
#include "app/vehicles/images/ZCImageRepository.h"
#include "app/vehicles/media/ZVVehicleMedia.h"
#include "backend/src/FixtureBackend.h"
#include "bench/common/LocalBackend.h"
#include "bench/common/AdBanner.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "os/device/Device.h"
#include "os/gfx/Image.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/NavigationController.h"
#include "os/ui/Storyboard.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 375, kHeight = 667, kScale = 2;
constexpr int kItems = 12;
constexpr const char* kBoard = "iPhone_Flexible";

// A photo of its own colours, so that no two pages draw the same picture.
os::Ref<os::Image> picture(int n) {
    return os::Image::filled(os::Size{700, 466}, os::Color::withRGBA(0.2 + 0.05 * n, 0.3, 0.5 - 0.03 * n), 1);
}

std::vector<os::Ref<ZVVehicleMedia>> items() {
    std::vector<os::Ref<ZVVehicleMedia>> out;
    for (int i = 0; i < kItems; ++i) {
        auto m = ZVVehicleMedia::vehicleMedia();
        std::string base = "/aurelia/solenne/2015/oem/2015_aurelia_solenne_bench_" + std::to_string(i);
        m->addPathAndWidths({base + "_350.jpg", base + "_700.jpg", base + "_1000.jpg"}, {"350", "700", "1000"});
        m->setCaption("2015 Aurelia Solenne Limited Sedan, view " + std::to_string(i + 1));
        m->setAuthorNames(std::vector<std::string>{"Staff Photographer"});
        out.push_back(m);
    }
    return out;
}

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<ZVMediaGalleryViewController> gallery;
    Screen() {
        auto config = os::Device::phoneConfiguration();
        config.screenSize = os::Size{kWidth, kHeight};
        config.screenScale = kScale;
        os::Device::currentDevice()->setConfiguration(config);
        ZVMediaNavigationViewController::registerScenes(kBoard);
        auto list = items();
        // Every page's image is in the memory cache at the page's size.
        auto repository = ZCImageRepository::sharedInstance();
        for (int i = 0; i < kItems; ++i) {
            auto path = list[i]->pathForSizeRetina(kWidth, false);
            repository->memCache().setObjectForKey(picture(i),
                                                   ZCImageRepository::memCacheKeyForPathSize(*path, os::Size{kWidth, kHeight}));
        }
        window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
        window->setScreenScale(kScale);
        auto nav = std::dynamic_pointer_cast<ZVMediaNavigationViewController>(
            os::Storyboard::named(kBoard)->instantiateViewControllerWithIdentifier("MediaGalleryNavigationController"));
        gallery = std::dynamic_pointer_cast<ZVMediaGalleryViewController>(nav->topViewController());
        gallery->setMediaList(list);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }
    // Forward to the end, then back to the start, and so on.
    void turn(bool& forward) {
        auto pager = gallery->pageViewController();
        auto direction = forward ? os::PageViewControllerNavigationDirection::Forward
                                 : os::PageViewControllerNavigationDirection::Reverse;
        if (!pager->swipe(direction)) {
            forward = !forward;
            turn(forward);
            return;
        }
        window->layoutIfNeeded();
    }
};

// The pages as the turns show them (forward to the end, back to the start: 2 (n - 1) turns before
// they come round), each flattened once as drawn: the picture fitted into the page on black
// (resampled once to its drawn pixels), the caption panel and the navigation bar with their texts
// (laid out once).
constexpr int kTurns = 2 * (kItems - 1);
struct FloorPages {
    zvbench::Pictures pictures;
    std::vector<std::vector<zvbench::DrawItem>> pages;
    double differing = 1;  // the share of pixels where the floor's first page differs from the screen's
    FloorPages() {
        zvbench::knowAdBanners();
        Screen screen;
        bool forward = true;
        for (int i = 0; i < kTurns; ++i) {
            screen.turn(forward);
            auto frame = screen.window->snapshot();
            pages.emplace_back();
            zvbench::flatten(screen.window, screen.window, pictures, pages.back());
            if (i == 0) {
                differing = zvbench::differingShare(pages.back(), *frame, kScale);
                zvbench::printFrameDifference("a page of the gallery", pages.back(), *frame, kScale);

            }
        }
    }
};

FloorPages* g_floor = nullptr;

void BM_GalleryPageTurn(benchmark::State& state) {
    Screen screen;
    bool forward = true;
    for (auto _ : state) {
        screen.turn(forward);
        auto image = screen.window->snapshot();
        benchmark::DoNotOptimize(image);
    }
    // Each turn showed its picture from the memory cache, with its title.
    auto pages = screen.gallery->pageViewController()->viewControllers();
    auto page = pages.empty() ? nullptr : std::dynamic_pointer_cast<ZVMediaViewController>(pages.front());
    if (screen.gallery->title().empty() || !page || !page->mediaImage()->image()) std::abort();
}

void BM_GalleryPageTurnFloor(benchmark::State& state) {
    const auto& pages = g_floor->pages;
    std::size_t i = 0;
    for (auto _ : state) {
        zvbench::draw(pages[i], kWidth, kHeight, kScale);
        i = (i + 1) % pages.size();
    }
    state.counters["pixels_differing_pct"] = g_floor->differing * 100;
}

// Each repetition after the same warm-up, interleaved at random with the others'.
constexpr double kWarmUp = 0.05;
BENCHMARK(BM_GalleryPageTurn)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_GalleryPageTurnFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);

}  // namespace
int main(int argc, char** argv) {
    // Page views go to a back end of the bench's own, never to the application's default port.
    backend::FixtureBackend backend;
    if (!zvbench::startLocalBackend(backend)) return 1;
    FloorPages floor;
    g_floor = &floor;
    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratio from the two timed in alternation, the turns of a round trip a round.
    Screen screen;
    bool forward = true;
    const auto paired = zvbench::pairedRatio(
        [&](std::size_t) {
            screen.turn(forward);
            auto image = screen.window->snapshot();
            benchmark::DoNotOptimize(image);
        },
        [&](std::size_t i) { zvbench::draw(floor.pages[i], kWidth, kHeight, kScale); }, kTurns, kTurns);
    zvbench::printPaired(1, "a completed page turn / Cairo and Pango floor", paired, 2, 8);
    std::printf("    pixels_differing_pct %.3f\n", floor.differing * 100);
    std::fflush(stdout);
    std::_Exit(0);
}
