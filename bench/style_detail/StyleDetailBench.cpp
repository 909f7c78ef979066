// The tablet style detail (1024 x 768 points, scale 2): a page change for each page the screen
// builds (the page made from its scene with a fixture style, its HTML loaded or its tiles made,
// laid out and drawn, the fade finished on the virtual clock), side by side in one run with
// Cairo and Pango drawing the same visible items straight into a surface (target: at most 3x, under 16 ms). Each is the median of nine repetitions, interleaved
// with the others'; the slowest page's ratio is then taken from its change and its floor timed in
// alternation. The floor's frame of each page is checked against the screen's pixels.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/detail/ZHStyleDetailScenes.h"
#include "app/research/detail/ZHStylePageController.h"
#include "backend/testing/FixtureServer.h"
#include "bench/common/ColorChip.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/ScratchSandbox.h"
#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/storage/Sandbox.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/ui/Storyboard.h"
#include "os/ui/WebView.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 1024, kHeight = 768, kScale = 2;
const std::vector<std::pair<std::string, std::string>> kPages = {
    {"Zemvale Review", "Review"}, {"Technology", "Technology"}, {"Features & Specs", "Specs"},
    {"Photos", "Photos"},         {"Color Options", "Colors"}};
// Each benchmark's repetitions run interleaved with the others' (see initializeInterleaved), each
// after the same warm-up.
constexpr int kRepetitions = 9;
constexpr double kWarmUp = 0.05;

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<os::View> container;
    os::Ref<ZHStyle> style;
    std::vector<std::vector<zvbench::DrawItem>> frames;  // each page as drawn, flattened, for the floor
    std::vector<double> differing;  // each page: the share of pixels where the floor differs from the screen
    zvbench::Pictures pictures;
};
Screen* g_screen = nullptr;

os::Ref<os::View> showPage(Screen& s, const std::string& identifier, os::Ref<os::ViewController>* out) {
    auto page = os::cast<ZHStylePageController>(
        os::Storyboard::named("iPad_StyleDetail")->instantiateViewControllerWithIdentifier(identifier));
    if (!page) return nullptr;
    page->setStyle(s.style);
    auto view = page->view();
    view->setFrame(os::Rect(20, 0, s.container->bounds().size.width - 40, s.container->bounds().size.height));
    s.container->addSubview(view);
    s.window->layoutIfNeeded();
    os::testing::runUntilIdle();
    os::testing::advance(0.25);  // the web view's fade
    os::testing::runUntilIdle();
    *out = page;
    return view;
}

// One page change, timed.
void pageChange(Screen& s, std::size_t index) {
    os::Ref<os::ViewController> page;
    auto view = showPage(s, kPages[index].first, &page);
    auto image = s.window->snapshot();
    benchmark::DoNotOptimize(image);
    if (view) view->removeFromSuperview();
}

void BM_Page(benchmark::State& state, std::size_t index) {
    Screen& s = *g_screen;
    for (auto _ : state) pageChange(s, index);
}

void BM_Floor(benchmark::State& state, std::size_t index) {
    Screen& s = *g_screen;
    for (auto _ : state) zvbench::draw(s.frames[index], kWidth, kHeight, kScale);
    state.counters["items"] = static_cast<double>(s.frames[index].size());
    state.counters["pixels_differing_pct"] = s.differing[index] * 100;
}

// The page as the window shows it, flattened (a web view's page is in its labels).
std::vector<zvbench::DrawItem> flattenPage(Screen& s) {
    std::vector<zvbench::DrawItem> items;
    zvbench::flatten(s.window, s.window, s.pictures, items);
    return items;
}

bool setUp(Screen& s) {
    zvbench::knowColorChips();
    auto config = os::Device::tabletConfiguration();
    config.screenSize = os::Size{kWidth, kHeight};
    config.screenScale = kScale;
    os::Device::currentDevice()->setConfiguration(config);
    zhresearch::registerStyleDetailScenes();
    s.window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
    s.window->setScreenScale(kScale);
    s.window->setRootViewController(os::make<os::ViewController>());
    s.window->makeKeyAndVisible();
    s.container = os::make<os::View>(os::Rect(0, 52, kWidth, kHeight - 170));
    s.window->rootViewController()->view()->addSubview(s.container);
    // The first fixture style with its detail.
    auto repo = ZHFinderRepository::sharedInstance();
    os::Ref<ZHFinderResult> result;
    repo->finderResultWithSelectedFacetsCompletion({}, [&](os::Ref<ZHFinderResult> r, std::optional<os::Error>) { result = r; });
    os::testing::waitForIdle();
    if (!result || result->styles().empty()) return false;
    repo->loadStyleKeyPriorityWidthCallback(result->styles()[0], repo, 800,
                                            [&](os::Ref<ZHStyle> st, std::optional<os::Error>) { s.style = st; });
    os::testing::waitForIdle();
    os::testing::runUntilIdle();
    if (!s.style) return false;
    for (const auto& [identifier, name] : kPages) {
        os::Ref<os::ViewController> page;
        // Once to fetch the page's pictures into the memory cache, then as the timed change finds it.
        if (auto view = showPage(s, identifier, &page)) view->removeFromSuperview();
        os::testing::waitForIdle();
        os::testing::runUntilIdle();
        auto view = showPage(s, identifier, &page);
        auto frame = s.window->snapshot();
        s.frames.push_back(flattenPage(s));
        s.differing.push_back(frame ? zvbench::differingShare(s.frames.back(), *frame, kScale) : 1);
        if (frame) zvbench::printFrameDifference(("the " + name + " page").c_str(), s.frames.back(), *frame, kScale);
        if (view) view->removeFromSuperview();
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    os::setLogSink([](os::LogLevel, const std::string&) {});
    os::testing::TestEnvironment::prepareProcess();
    zvbench::ScratchSandbox sandbox("bench-style-detail");
    int status = 0;
    {
        os::testing::FixtureServer server;
        server.installAsEnvironment("Local", {{"ZVW Pixel Test URL", ""}, {"Image Base URL", ""}});
        ZCNetworkConfiguration::setSharedConfiguration(
            os::make<ZCNetworkConfiguration>(os::Dictionary{{"Local", server.baseUrl()}}, "Local"));
        Screen screen;
        g_screen = &screen;
        if (!setUp(screen)) {
            std::fprintf(stderr, "the style detail did not load from the fixture back end\n");
            status = 1;
        } else {
            for (std::size_t i = 0; i < kPages.size(); ++i) {
                benchmark::RegisterBenchmark(("BM_Page_" + kPages[i].second).c_str(), BM_Page, i)
                    ->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
                benchmark::RegisterBenchmark(("BM_Floor_" + kPages[i].second).c_str(), BM_Floor, i)
                    ->Unit(benchmark::kMillisecond)->MinWarmUpTime(kWarmUp)->Repetitions(kRepetitions)->ReportAggregatesOnly(true);
            }
            zvbench::initializeInterleaved(&argc, argv);
            zvbench::MedianRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            std::string slowest;
            double worst = -1;
            for (const auto& [identifier, name] : kPages)
                if (reporter.realTime["BM_Page_" + name] > worst) {
                    worst = reporter.realTime["BM_Page_" + name];
                    slowest = name;
                }
            std::size_t index = 0;
            while (index + 1 < kPages.size() && kPages[index].second != slowest) ++index;
            for (std::size_t i = 0; i < kPages.size(); ++i)
                std::printf("    the %s page: %.3f ms, floor %.3f ms; the floor differs in %.3f%% of pixels\n",
                            kPages[i].second.c_str(), reporter.realTime["BM_Page_" + kPages[i].second] / 1e6,
                            reporter.realTime["BM_Floor_" + kPages[i].second] / 1e6, screen.differing[i] * 100);
            // The slowest page's change and its floor timed in alternation, ten of each a round.
            Screen& sc = screen;
            const auto paired = zvbench::pairedRatio([&sc, index](std::size_t) { pageChange(sc, index); },
                                                     [&sc, index](std::size_t) { zvbench::draw(sc.frames[index], kWidth, kHeight, kScale); },
                                                     10, 1);
            const std::string what = "a page change to the " + slowest + " page / Cairo floor";
            zvbench::printPaired(1, what.c_str(), paired, 3, 16);
        }
        std::fflush(stdout);
    }
    return status;
}
