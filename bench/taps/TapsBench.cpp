// A shopper's slowest taps on the phone (the default phone window, scale 2), with the whole
// application launched in process on the headless host against the fixture back end in process,
// each timed from the tap to the screen it opens drawn (the transition run to its end on the
// virtual clock, every reply the screen asks for answered, the window laid out and drawn):
// (1) "SEE ALL FOR SALE" on the vehicle overview to the cars-for-sale results list;
// (2) a results row to the listing detail;
// (3) the drawer's "Yard Mate" entry to Yard Mate with one saved car.
// The back end's part is the wall time in which the back end was handling at least one request the
// tap led to (from the handler taking the request to its reply made, as the back end records it);
// the application's own part is the rest (target: under 50 ms). Each is the median of five
// repetitions of ten taps; the way back between taps (Back, the drawer) is not timed. The first tap
// of each road in the process (its screens' code, data and pictures met for the first time) is
// printed apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/InstallList.h"
#include "app/listings/ZVVehicleInventoryViewController.h"
#include "app/listings/detail/ZVInventoryDetailViewController.h"
#include "app/overview/ZVVehicleOverviewViewController.h"
#include "app/shell/ZVAppDelegate.h"
#include "app/shell/ZVInstaller.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "app/yardmate/root/ZVYardMateRootViewController.h"
#include "bench/common/FixtureSession.h"
#include "bench/common/MedianRatioReporter.h"
#include "os/base/Log.h"
#include "os/host/HeadlessHost.h"
#include "os/host/Scenario.h"
#include "os/host/ScenarioRunner.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/Window.h"

namespace {

using Clock = std::chrono::steady_clock;

// From the launch to the overview of a used 2015 Solenne, scrolled to its cars-for-sale button.
constexpr const char* kToOverview = R"(clock 2026-02-03T16:20:00 America/Chicago
wait idle
advance 1
wait idle
advance 2
wait idle
tap "Introduction Pages"
advance 1
tap "Skip"
advance 1
wait idle
advance 1
tap Aurelia
advance 1
wait idle
advance 1
tap Solenne
advance 1
wait idle
advance 1
tap "2015 Used"
advance 1
wait idle
advance 1
tap Continue
advance 1
wait idle
advance 1
wait idle
advance 1
select row 0
advance 1
wait idle
advance 1
wait idle
advance 1
wait idle
expect text "Vehicle Overview"
scroll 0 400 in "Vehicle Overview Scrollview"
advance 1
wait idle
)";

os::testing::FixtureServer* g_server = nullptr;
std::unique_ptr<os::HeadlessHost> g_host;
bool g_saved = false;  // a listing saved to Yard Mate

// Untimed steps between the timed taps; false (and why, on stderr) when one fails.
bool walk(const std::string& script) {
    std::string error;
    auto scenario = os::Scenario::parse(script, &error);
    if (!scenario) {
        std::fprintf(stderr, "walk: %s\n", error.c_str());
        return false;
    }
    auto result = os::ScenarioRunner().run(*scenario);
    if (!result.ok) std::fprintf(stderr, "walk: %s\n", result.error.c_str());
    return result.ok;
}

// Whether the screen on top is a T or inside one (Yard Mate's tabs).
template <class T> bool showing() {
    auto top = os::testing::UIDriver(g_host->keyWindow()).visibleViewController();
    for (os::ViewController* c = top.get(); c; c = c->parentViewController())
        if (dynamic_cast<T*>(c)) return true;
    return false;
}

bool goBack() { return walk("tap Back\nadvance 1\nwait idle\n"); }

// The time of one tap, and the back end's share of it.
struct Split {
    double totalMs = 0, backendMs = 0;
    long requests = 0;
};

// One timed tap: the scenario line `tap` touches the screen; then the transition runs to its end,
// the replies come in, and the window is laid out and drawn.
Split timedTap(const char* tap) {
    g_server->clearRequests();
    os::testing::UIDriver ui(g_host->keyWindow());
    auto start = Clock::now();
    if (!walk(tap)) std::abort();
    for (int round = 0; round < 2; ++round) {
        ui.finishTransitions();
        os::testing::waitForIdle();
    }
    ui.layout();
    auto image = ui.window()->snapshot();
    benchmark::DoNotOptimize(image);
    auto end = Clock::now();
    // The union of the intervals in which the back end handled a request of this tap.
    std::vector<std::pair<Clock::time_point, Clock::time_point>> spans;
    auto requests = g_server->requests();
    for (const auto& r : requests) {
        auto from = std::max(r.receivedAt, start);
        auto to = r.answeredAt == Clock::time_point{} ? end : std::min(r.answeredAt, end);
        if (to > from) spans.emplace_back(from, to);
    }
    std::sort(spans.begin(), spans.end());
    Clock::duration busy{};
    Clock::time_point reached{};
    for (const auto& [from, to] : spans) {
        auto f = std::max(from, reached);
        if (to > f) busy += to - f;
        reached = std::max(reached, to);
    }
    return {std::chrono::duration<double, std::milli>(end - start).count(),
            std::chrono::duration<double, std::milli>(busy).count(), static_cast<long>(requests.size())};
}

// The first tap of each road in the process: the screens' code and resources met for the first
// time, as on a shopper's first visit.
std::map<std::string, Split> g_first;

void record(benchmark::State& state, const char* road, const Split& s, Split& sums) {
    g_first.emplace(road, s);
    state.SetIterationTime((s.totalMs - s.backendMs) / 1e3);
    sums.totalMs += s.totalMs;
    sums.backendMs += s.backendMs;
    sums.requests += s.requests;
}

void counters(benchmark::State& state, const Split& sums) {
    state.counters["total_ms"] = benchmark::Counter(sums.totalMs, benchmark::Counter::kAvgIterations);
    state.counters["backend_ms"] = benchmark::Counter(sums.backendMs, benchmark::Counter::kAvgIterations);
    state.counters["requests"] = benchmark::Counter(static_cast<double>(sums.requests), benchmark::Counter::kAvgIterations);
}

void fail(benchmark::State& state, const char* why) {
    std::fprintf(stderr, "%s\n", why);
    state.SkipWithError(why);
}

bool toOverview() {
    while (!showing<ZVVehicleOverviewViewController>()) {
        if (!showing<ZVVehicleInventoryViewController>() && !showing<ZVInventoryDetailViewController>()) return false;
        if (!goBack()) return false;
    }
    return true;
}

bool toResults() {
    if (showing<ZVInventoryDetailViewController>() && !goBack()) return false;
    if (showing<ZVVehicleInventoryViewController>()) return true;
    return toOverview() && walk("tap \"SEE ALL FOR SALE\"\nadvance 1\nwait idle\nadvance 1\nwait idle\n") &&
           showing<ZVVehicleInventoryViewController>();
}

// A road: the untimed way to its tap, the timed tap (a scenario line), the screen it must open, and
// the untimed way back.
struct Road {
    const char* name;
    bool (*before)();
    const char* tap;
    bool (*opened)();
    const char* failure;
    bool (*after)();
};

void run(benchmark::State& state, const Road& road) {
    Split sums;
    for (auto _ : state) {
        if (road.before && !road.before()) return fail(state, "the way to the tap failed");
        auto s = timedTap(road.tap);
        if (!road.opened()) return fail(state, road.failure);
        record(state, road.name, s, sums);
        if (road.after && !road.after()) return fail(state, "the way back failed");
    }
    counters(state, sums);
}

bool shows(const char* text) { return os::testing::UIDriver(g_host->keyWindow()).findByText(text) != nullptr; }

void BM_SeeAllForSale(benchmark::State& state) {
    if (!toOverview()) return fail(state, "the overview is not on screen");
    run(state, {"BM_SeeAllForSale", nullptr, "tap \"SEE ALL FOR SALE\"\n",
                [] { return showing<ZVVehicleInventoryViewController>() && shows("For Sale Nearby"); },
                "the results list did not open", goBack});
}

void BM_RowToDetail(benchmark::State& state) {
    if (!toResults()) return fail(state, "the results list is not on screen");
    run(state, {"BM_RowToDetail", nullptr, "select row 0\n",
                [] { return showing<ZVInventoryDetailViewController>() && shows("Copy VIN"); },
                "the listing detail did not open", goBack});
}

void BM_OpenYardMate(benchmark::State& state) {
    if (!g_saved) {
        if (!toResults() || !walk("tap \"Save Listing\"\nadvance 1\nwait idle\nadvance 3\nwait idle\n"))
            return fail(state, "no listing could be saved");
        g_saved = true;
    }
    // The drawer opened from another section.
    auto toDrawer = [] {
        if (showing<ZVYardMateRootViewController>() &&
            !walk("tap \"Navigation Drawer Toggle\"\nadvance 1\ntap \"Research Cars\"\nadvance 1\nwait idle\n"))
            return false;
        return walk("tap \"Navigation Drawer Toggle\"\nadvance 1\nwait idle\n");
    };
    run(state, {"BM_OpenYardMate", toDrawer, "tap \"Yard Mate\"\n", [] { return showing<ZVYardMateRootViewController>(); },
                "Yard Mate did not open", nullptr});
}

BENCHMARK(BM_SeeAllForSale)->UseManualTime()->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowToDetail)->UseManualTime()->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenYardMate)->UseManualTime()->Iterations(10)->Repetitions(5)->Unit(benchmark::kMillisecond);

void print(zvbench::MedianRatioReporter& reporter, int n, const char* what, const char* name) {
    auto& c = reporter.counters[name];
    std::printf("(%d) %s: total %.1f ms, back end %.1f ms (%.0f requests), the application's own part %.1f ms "
                "(target: under 50 ms)\n",
                n, what, c["total_ms"], c["backend_ms"], c["requests"], reporter.realTime[name] / 1e6);
    if (auto it = g_first.find(name); it != g_first.end()) {
        const Split& s = it->second;
        std::printf("(%d) the first such tap in the process: total %.1f ms, back end %.1f ms, the application's own "
                        "part %.1f ms\n",
                    n, s.totalMs, s.backendMs, s.totalMs - s.backendMs);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    {
        zvbench::FixtureSession session("bench-taps");
        g_server = &session.server();
        zvInstallAll(ZVInstaller::shared());
        std::string error;
        auto scenario = os::Scenario::parse(kToOverview, &error);
        if (scenario) os::ScenarioRunner::applyLaunchClock(*scenario);
        g_host = std::make_unique<os::HeadlessHost>(os::make<ZVAppDelegate>());
        g_host->launch();
        os::setLogSink([](os::LogLevel, const std::string&) {});  // quiet again after the launch
        // The shopper's ZIP code is known, as after a first search.
        auto location = ZVLocationService::sharedInstance();
        location->lazyInitialize();
        location->userLocation()->setZipCode(std::string("62701"));
        auto result = scenario ? os::ScenarioRunner().run(*scenario) : os::ScenarioRunner::Result{false, 0, error};
        if (!result.ok || !showing<ZVVehicleOverviewViewController>()) {
            std::fprintf(stderr, "the walk to the vehicle overview failed: %s\n", result.error.c_str());
            if (auto top = os::testing::UIDriver(g_host->keyWindow()).visibleViewController())
                std::fprintf(stderr, "on top: %s\n", top->className().c_str());
            status = 1;
        } else {
            benchmark::Initialize(&argc, argv);
            zvbench::MedianRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            print(reporter, 1, "\"SEE ALL FOR SALE\" to the results list drawn", "BM_SeeAllForSale");
            print(reporter, 2, "a results row to the listing detail drawn", "BM_RowToDetail");
            print(reporter, 3, "the drawer's \"Yard Mate\" to Yard Mate drawn", "BM_OpenYardMate");
        }
        std::fflush(stdout);
    }
    std::_Exit(status);
}
