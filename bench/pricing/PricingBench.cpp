// The phone pricing screen of a new style (375 x 667 points, scale 2) after an option tap, side by
// side with its floor in one run:
// (1) the configurator's reply to the tap applied to the style, the option rows re-measured, the
//     table reloaded, the header repriced, the window laid out and drawn; the taps alternate
//     between selecting and deselecting one option, with both replies fetched from the fixture
//     back end beforehand. The floor is Cairo and Pango drawing the same rows, texts and header
//     straight into a surface (target: at most 3x, under 16 ms). The loopback round trip of the
//     configurator request is measured apart and printed without a target.
// The ratio is timed with the two in alternation (see PairedRatio.h); the repetitions, the median of
// five each, run interleaved at random.
#include <benchmark/benchmark.h>


#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "app/core/ZCJSONUtility.h"
#include "app/pricing/ZVPricingRepository2.h"
#include "app/pricing/ZVStyleOption.h"
#include "app/pricing/ZVStyleOptionAssembler.h"
#include "app/pricing/ZVStyleOptions.h"
#include "app/pricing/screens/pricing/ZVPricingController.h"
#include "app/pricing/screens/table/ZVNewAndUsedTableController.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/vehicles/styles/ZVStyle.h"
#include "backend/testing/FixtureServer.h"
#include "bench/common/FixtureSession.h"
#include "bench/common/ColorChip.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "os/net/URLConnection.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/NavigationController.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 375, kHeight = 667, kScale = 2;
constexpr std::int64_t kStyleId = 200100033;  // a new Aurelia Solenne of the fixture with options

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<os::NavigationController> nav;
    os::Ref<ZVPricingController> pricing;
    os::Ref<ZVStyle> style;
    os::Ref<ZVStyleOption> option;  // the option tapped
    std::string requestText[2];     // select, then deselect
    os::Data reply[2];
    std::vector<zvbench::DrawItem> frame[2];  // the screen after each reply
    double differing = 1;  // the share of pixels where the floor's first frame differs from the screen's
    zvbench::Pictures pictures;
};

Screen* g_screen = nullptr;
os::testing::FixtureServer* g_server = nullptr;

os::Ref<ZVVehicle> newVehicle() {
    auto v = ZVVehicle::vehicle();
    v->setMake(std::string("Aurelia"));
    v->setModel(std::string("Solenne"));
    v->setYear(std::string("2016"));
    v->setSubmodel(std::string("Sedan"));
    v->setPublicationState(0);
    auto s = ZVStyle::styleWithTrim(nullptr);
    s->setStyleId(kStyleId);
    s->setName(std::string("Base 4dr Sedan"));
    s->setMsrp(24000);
    v->addStyleWithTrimName(s, std::string("Base"));
    v->setSelectedStyle(v->styleAtIndexPath(0, 0));
    return v;
}

std::optional<os::Data> fetch(const std::string& text) {
    auto url = os::URL::URLWithString(g_server->baseUrl() + text);
    if (!url) return std::nullopt;
    os::Ref<os::URLResponse> response;
    std::optional<os::Error> error;
    auto data = os::URLConnection::sendSynchronousRequest(os::URLRequest(url), &response, &error);
    if (error) return std::nullopt;
    return data;
}

// What the screen does once the configurator's reply to a tap is in.
void applyReply(Screen& s, int which) {
    std::optional<os::Dictionary> reply;
    ZCJSONUtility::createDictionaryFromDataCallback(
        s.reply[which], [&](std::optional<os::Dictionary> d, std::optional<os::Error>) { reply = std::move(d); });
    if (!reply) std::abort();
    ZVStyleOptionAssembler::newInstance()->updateStyleOptionsStyleCurrentOptionsSelectedOption(
        os::Value(*reply), *s.style, s.style->options(), s.option);
    auto table = s.pricing->table();
    table->setAlpha(1);
    s.pricing->usedAndNewTableController()->invalidateSizeCache();
    table->reloadData();
    s.pricing->didSelectOption(s.option);
    s.window->layoutIfNeeded();
}

bool setUp(Screen& s) {
    zvbench::knowColorChips();
    auto location = ZVLocationService::sharedInstance();
    location->lazyInitialize();
    location->userLocation()->setZipCode(std::string("62701"));
    s.window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
    s.window->setScreenScale(kScale);
    s.pricing = os::make<ZVPricingController>();
    auto vehicle = newVehicle();
    s.pricing->setCurrentVehicle(vehicle);
    s.pricing->setVehicles({vehicle});
    s.pricing->setTitle("Build with Options");
    s.nav = os::make<os::NavigationController>(s.pricing);
    s.window->setRootViewController(s.nav);
    s.window->makeKeyAndVisible();
    os::testing::UIDriver driver{nullptr};
    driver.finishTransitions();
    for (int i = 0; i < 4; ++i) {
        if (!os::testing::waitForIdle()) return false;
        os::testing::advance(1);
    }
    driver.layout();
    s.style = vehicle->selectedStyle();
    if (!s.style || !s.style->options()) return false;
    // The first option row of the table (an option, not a colour, when there is one).
    auto table = s.pricing->table();
    auto controller = s.pricing->usedAndNewTableController();
    for (long section = 0; section < controller->numberOfSectionsInTableView(*table) && !s.option; ++section)
        for (long row = 0; row < controller->tableViewNumberOfRowsInSection(*table, section); ++row)
            if (auto o = controller->optionAtIndexPath(os::IndexPath::forRowInSection(row, section)); o && !o->isColor()) {
                s.option = o;
                break;
            }
    if (!s.option) return false;
    // Both replies from the back end: the tap that selects the option, then the one that
    // deselects it, each applied once so that the screen ends where it started.
    auto repository = ZVPricingRepository2::newInstance();
    for (int which = 0; which < 2; ++which) {
        const auto& current = s.style->options()->selectedOptions();
        s.requestText[which] = repository->configuratorRequestText(
            *s.style, std::vector<os::Ref<ZVStyleOption>>(current.begin(), current.end()), *s.option);
        auto bytes = fetch(s.requestText[which]);
        if (!bytes) return false;
        s.reply[which] = *bytes;
        applyReply(s, which);
        os::testing::waitForIdle();
        // Flattened as drawn: a snapshot lays out what the reload left to lay out.
        auto shown = s.window->snapshot();
        zvbench::flatten(s.window, s.window, s.pictures, s.frame[which]);
        if (which == 0) {
            s.differing = zvbench::differingShare(s.frame[0], *shown, kScale);
            zvbench::printFrameDifference("the pricing screen", s.frame[0], *shown, kScale);
        }
    }
    return true;
}

void BM_OptionTapRepriced(benchmark::State& state) {
    Screen& s = *g_screen;
    int which = 0;
    for (auto _ : state) {
        applyReply(s, which);
        auto image = s.window->snapshot();
        benchmark::DoNotOptimize(image);
        which ^= 1;
    }
    state.counters["rows"] = static_cast<double>(s.pricing->table()->numberOfRowsInSection(1));
    os::testing::runUntilIdle();
}

void BM_OptionTapFloor(benchmark::State& state) {
    Screen& s = *g_screen;
    int which = 0;
    for (auto _ : state) {
        zvbench::draw(s.frame[which], kWidth, kHeight, kScale);
        which ^= 1;
    }
    state.counters["items"] = static_cast<double>(s.frame[0].size());
    state.counters["pixels_differing_pct"] = s.differing * 100;
}

void BM_ConfiguratorRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        auto bytes = fetch(g_screen->requestText[0]);
        if (!bytes) std::abort();
        benchmark::DoNotOptimize(bytes->data());
    }
}

// Each repetition after the same warm-up, interleaved at random with the others'.
constexpr double kWarmUp = 0.05;
BENCHMARK(BM_OptionTapRepriced)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_OptionTapFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_ConfiguratorRoundTrip)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    {
        zvbench::FixtureSession session("bench-pricing");
        g_server = &session.server();
        Screen screen;
        g_screen = &screen;
        if (!setUp(screen)) {
            std::fprintf(stderr, "the pricing screen did not load its configuration from the fixture back end\n");
            status = 1;
        } else {
            zvbench::initializeInterleaved(&argc, argv);
            zvbench::MedianRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            // The ratio from the two timed in alternation, 20 taps a round (the run loop let idle
            // before each round's taps, as after each timed run above).
            Screen& s = screen;
            constexpr std::size_t kTaps = 20;
            const auto paired = zvbench::pairedRatio(
                [&s](std::size_t i) {
                    applyReply(s, static_cast<int>(i % 2));
                    auto image = s.window->snapshot();
                    benchmark::DoNotOptimize(image);
                },
                [&s](std::size_t i) { zvbench::draw(s.frame[i % 2], kWidth, kHeight, kScale); }, kTaps, kTaps, 41,
                [](std::size_t i) {
                    if (i == 0) os::testing::runUntilIdle();
                });
            zvbench::printPaired(1, "an option tap to the repriced pricing screen / Cairo floor", paired, 3, 16);
            std::printf("    pixels_differing_pct %.3f\n", s.differing * 100);
            std::printf("(1) apart: the configurator's loopback round trip: %.3f ms\n",
                        reporter.realTime["BM_ConfiguratorRoundTrip"] / 1e6);
        }
        std::fflush(stdout);
    }
    std::_Exit(status);
}
