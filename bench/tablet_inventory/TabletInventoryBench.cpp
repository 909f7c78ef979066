// The tablet inventory page on a landscape tablet window (1024 x 768 points, scale 2) holding the
// listings of the 2015 Solenne around 62701 (two pages from the fixture back end) and their
// dealers' pins, side by side in one run with its floors:
// (1) the listings table scrolled one step a frame through the whole list (cards recycled, laid
//     out and drawn with the map and pins above), against Cairo and Pango drawing the same cards,
//     map and pins straight into a surface (target: at most 2x, under 8 ms a frame); beside it the
//     scroll's limit (the frame shown moved by the step, only the newly exposed strip drawn);
// (2) the second page arriving: 25 listings read from the reply bytes in process and appended,
//     the table reloaded, the pins refitted and the frame drawn; against simdjson reading the same
//     bytes into plain records, the pins' region found, and the same frame drawn directly (target:
//     at most 3x, under 16 ms). Each is the median of nine repetitions, interleaved with the others'. The floors' frames
// are checked against the screen's pixels (pixels_differing_pct).
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/ZCDownloadDelegate.h"
#include "app/core/ZCNetworkConfiguration.h"
#include "app/dealers/tablet/ZVDealerListTableController.h"
#include "app/finder/inventory/ZHInventoryDetailController_old.h"
#include "app/finder/inventory/ZHInventoryPage.h"
#include "app/finder/map/Annotation.h"
#include "app/finder/map/MyCalloutView.h"
#include "app/finder/map/ZVVehicleInventoryCard_iPad.h"
#include "app/finder/model/ZHFinderRepository.h"
#include "app/finder/model/ZHStyle.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVVehicleInventory.h"
#include "app/vehicles/listings/ZVVehicleInventoryAssembler.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "app/vehicles/location/ZVLocation.h"
#include "app/vehicles/location/ZVLocationService.h"
#include "backend/testing/FixtureServer.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/FixtureSession.h"
#include "bench/common/FixtureStyles.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/ScrollLimit.h"
#include "bench/common/ScreenBench.h"
#include "os/base/Log.h"
#include "os/json/JSONReader.h"
#include "os/testing/Testing.h"
#include "os/testing/UIDriver.h"
#include "os/ui/MapView.h"
#include "os/ui/Storyboard.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"

namespace {

// Each benchmark's repetitions run interleaved with the others' (see initializeInterleaved), each
// after the same warm-up.
constexpr int kRepetitions = 9;
constexpr double kWarmUp = 0.05;

constexpr const char* kBoard = "InventoryBenchBoard";
constexpr const char* kListingsPath = "/api/uinventory/getvehicleinventory";
constexpr double kWidth = 1024, kHeight = 768, kScale = 2, kStep = 40;
constexpr long kPage = 25;

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<ZHInventoryPage> page;
    os::Ref<ZHInventoryDetailController_old> child;
    std::vector<std::vector<zvbench::DrawItem>> frames;  // each scroll step as drawn, flattened
    std::vector<zvbench::DrawItem> arrived;               // the frame after the second page
    zvbench::Pictures pictures;
    std::vector<double> offsets;
    std::vector<os::Ref<ZVVehicleInventory>> firstPage;
    std::optional<std::int64_t> firstTotal;
    std::string secondPageReply;
    std::unique_ptr<zvbench::ScrollLimit> limit;
    long held = 0;  // the listings of both pages
    // The share of pixels where a floor's frame differs from the screen's: the walk's first frame,
    // the frame after the second page.
    double differing = 1, arrivedDiffering = 1;

    os::Ref<os::TableView> table() const { return child->table(); }
    os::Ref<ZVVehicleInventoryList> list() const { return page->currentVehicle()->inventory(); }
    std::size_t pins() const {
        std::size_t n = 0;
        for (const auto& a : page->mapView()->annotations()) n += std::dynamic_pointer_cast<Annotation>(a) ? 1 : 0;
        return n;
    }
    void scrollTo(double y) {
        table()->setContentOffset({0, y});
        window->layoutIfNeeded();
    }
    void settle() { os::testing::UIDriver(window).settle(3); }
    // Back to the first page only, as the page held it before asking for more.
    void backToFirstPage() {
        auto l = list();
        l->clearAllInventory();
        for (const auto& listing : firstPage) l->addInventory(listing);
        l->totalInventoryCount = firstTotal;
        l->lastPageLoaded = 1;
        table()->setContentOffset({0, 0});
    }
    // The second page's reply read and appended, the table reloaded, the pins refitted, a frame drawn.
    void secondPageArrives() {
        auto reply = os::JSONReader::read(std::string_view(secondPageReply));
        if (reply) ZVVehicleInventoryAssembler::sharedInstance()->updateVehicleInventoryWithItem(*page->currentVehicle(), reply.value());
        list()->lastPageLoaded = 2;
        child->didLoadMoreInventory();
        page->showInventoryDealersOnMap();
        window->layoutIfNeeded();
    }
};

Screen* g_screen = nullptr;

// The reply bytes of the request the page made for its second page, asked for again.
std::string secondPageBytes(os::testing::FixtureServer& server) {
    std::optional<os::Dictionary> params;
    for (const auto& r : server.requestsTo(kListingsPath))
        if (r.param("pageNumber") == std::optional<std::string>("2")) {
            os::Dictionary d;
            for (const auto& [k, v] : r.params) d.set(k, os::Value(v));
            params = d;
        }
    if (!params) return {};
    std::string bytes;
    ZCDownloadDelegate::sharedInstanceWithBaseURL(ZCNetworkConfiguration::baseUrlString())
        ->requestWithPathParamsAndCallback(kListingsPath, params, [&bytes](const os::Ref<ZCDownloadQueueItem>& item) {
            if (!item->isSuccessful()) return;
            auto data = item->data();
            bytes.assign(data.begin(), data.end());
        });
    os::testing::waitForIdle();
    return bytes;
}

bool setUp(Screen& s, os::testing::FixtureServer& server) {
    zvbench::useTablet(kWidth, kHeight, kScale);
    auto location = ZVLocationService::sharedInstance();
    location->lazyInitialize();
    location->userLocation()->setZipCode(std::string("62701"));
    ZHInventoryPage::registerScene(kBoard);
    ZHInventoryDetailController_old::registerScene(kBoard);
    ZVVehicleInventoryCard_iPad::registerNib();
    ZVDealerListTableController::registerNib();
    MyCalloutView::registerNib();
    auto style = zvbench::fixtureStyle("Solenne", 2015);
    if (!style) return false;

    s.page = os::cast<ZHInventoryPage>(os::Storyboard::named(kBoard)->instantiateViewControllerWithIdentifier(
        ZHInventoryPage::kSceneIdentifier));
    if (!s.page) return false;
    s.page->setStyle(style);
    s.window = zvbench::makeWindow(kWidth, kHeight, kScale);
    s.window->setRootViewController(s.page);
    s.child = s.page->inventoryDetailController();
    if (!s.child) return false;
    if (!s.child->isAppearedOrAppearing()) s.page->didMoveToParentViewController(s.page.get());
    s.settle();
    auto firstList = s.list();
    if (!firstList || firstList->inventoryCount() < kPage) return false;
    s.firstPage = firstList->listings();
    s.firstTotal = firstList->totalInventoryCount;
    s.child->loadMore();
    s.settle();
    s.held = s.list()->inventoryCount();
    if (s.held <= kPage || s.table()->numberOfRowsInSection(0) < s.held) {
        std::fprintf(stderr, "listings held: %d\n", s.list()->inventoryCount());
        return false;
    }
    s.secondPageReply = secondPageBytes(server);
    if (s.secondPageReply.empty()) return false;
    // Every step of the walk once, flattened for the floor.
    double last = s.table()->contentSize().height - s.table()->bounds().size.height;
    for (double y = 0; y <= last; y += kStep) s.offsets.push_back(y);
    for (double y : s.offsets) {
        s.scrollTo(y);
        os::testing::waitForIdle();
        s.window->layoutIfNeeded();
        s.frames.emplace_back();
        zvbench::flatten(s.window, s.window, s.pictures, s.frames.back());
    }
    s.limit = std::make_unique<zvbench::ScrollLimit>(s.frames, s.offsets, zvbench::shownArea(s.table(), s.window), kWidth,
                                                     kHeight, kScale);
    // The frame the second page leaves, flattened for the second floor.
    s.backToFirstPage();
    s.secondPageArrives();
    os::testing::waitForIdle();
    s.window->layoutIfNeeded();
    zvbench::flatten(s.window, s.window, s.pictures, s.arrived);
    s.arrivedDiffering = zvbench::differingShare(s.arrived, *s.window->snapshot(), kScale);
    s.scrollTo(0);
    auto first = s.window->snapshot();
    s.differing = zvbench::differingShare(s.frames[0], *first, kScale);
    zvbench::printFrameDifference("the inventory page", s.frames[0], *first, kScale);
    return s.list()->inventoryCount() >= s.held;
}

void BM_InventoryScrollFrame(benchmark::State& state) {
    Screen& s = *g_screen;
    std::size_t i = 0;
    for (auto _ : state) {
        s.scrollTo(s.offsets[i]);
        zvbench::drawFrame(*s.window);
        i = (i + 1) % s.offsets.size();
    }
    state.counters["rows"] = static_cast<double>(s.table()->numberOfRowsInSection(0));
    state.counters["pins"] = static_cast<double>(s.pins());
    state.counters["frames_in_walk"] = static_cast<double>(s.offsets.size());
}

void BM_InventoryScrollFloor(benchmark::State& state) {
    Screen& s = *g_screen;
    std::size_t i = 0;
    for (auto _ : state) {
        zvbench::draw(s.frames[i], kWidth, kHeight, kScale);
        i = (i + 1) % s.frames.size();
    }
    state.counters["items"] = static_cast<double>(s.frames[0].size());
    state.counters["pixels_differing_pct"] = s.differing * 100;
}

void BM_InventoryScrollLimit(benchmark::State& state) { g_screen->limit->run(state); }

void BM_InventorySecondPage(benchmark::State& state) {
    Screen& s = *g_screen;
    for (auto _ : state) {
        state.PauseTiming();
        s.backToFirstPage();
        s.table()->reloadData();
        s.window->layoutIfNeeded();
        state.ResumeTiming();
        s.secondPageArrives();
        zvbench::drawFrame(*s.window);
    }
    if (s.list()->inventoryCount() < s.held) state.SkipWithError("the second page did not arrive");
    state.counters["rows"] = static_cast<double>(s.table()->numberOfRowsInSection(0));
    state.counters["pins"] = static_cast<double>(s.pins());
}

struct PlainListing {
    std::string id, vin, location, dealer, price;
    double lat = 0, lon = 0;
};

// The second page's floor: the reply read into plain records appended to the first page's, the
// pins' region found, and the frame drawn.
struct SecondPageFloor {
    simdjson::ondemand::parser parser;
    simdjson::padded_string bytes;
    std::vector<PlainListing> held;
    explicit SecondPageFloor(const Screen& s) : bytes(s.secondPageReply) {
        for (const auto& l : s.firstPage) held.push_back({"", l->vin.value_or(""), "", "", ""});
    }
    void operator()(const Screen& s) {
        std::vector<PlainListing> listings = held;
        std::set<std::string> vins;
        for (const auto& l : listings) vins.insert(l.vin);
        auto doc = parser.iterate(bytes);
        for (auto item : doc["resultsList"].get_array()) {
            PlainListing l;
            for (auto f : item.get_object()) {
                std::string_view key = f.unescaped_key().value();
                auto value = f.value();
                auto type = value.type().value();
                if (type == simdjson::ondemand::json_type::number) {
                    if (key == "dealerLatitude") l.lat = value.get_double().value();
                    else if (key == "dealerLongitude") l.lon = value.get_double().value();
                    continue;
                }
                if (type != simdjson::ondemand::json_type::string) continue;
                std::string_view text = value.get_string().value();
                if (key == "inventoryId") l.id = text;
                else if (key == "vin") l.vin = text;
                else if (key == "inventoryPrice") l.price = text;
                else if (key == "dealerLocationId") l.location = text;
                else if (key == "dealerName") l.dealer = text;
            }
            if (vins.insert(l.vin).second) listings.push_back(std::move(l));
        }
        std::set<std::string> pins;
        double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
        for (const auto& l : listings)
            if (!l.location.empty() && pins.insert(l.location).second) {
                minLat = std::min(minLat, l.lat), maxLat = std::max(maxLat, l.lat);
                minLon = std::min(minLon, l.lon), maxLon = std::max(maxLon, l.lon);
            }
        if (listings.size() < static_cast<std::size_t>(s.held)) std::abort();
        benchmark::DoNotOptimize(maxLat + minLat + maxLon + minLon);
        zvbench::draw(s.arrived, kWidth, kHeight, kScale);
    }
};

void BM_InventorySecondPageFloor(benchmark::State& state) {
    Screen& s = *g_screen;
    SecondPageFloor floor(s);
    for (auto _ : state) floor(s);
    state.counters["items"] = static_cast<double>(s.arrived.size());
    state.counters["pixels_differing_pct"] = s.arrivedDiffering * 100;
}

// Each repetition of the walk's frame, floor and limit walks the whole list once, so that each
// measures the same frames (a time-bound repetition ended partway, the faster side further on).
void registerWalk(std::size_t frames) {
    const auto n = static_cast<benchmark::IterationCount>(frames);
    for (auto [name, fn] : {std::pair{"BM_InventoryScrollFrame", &BM_InventoryScrollFrame},
                            std::pair{"BM_InventoryScrollFloor", &BM_InventoryScrollFloor},
                            std::pair{"BM_InventoryScrollLimit", &BM_InventoryScrollLimit}})
        benchmark::RegisterBenchmark(name, fn)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(n)
            ->Repetitions(kRepetitions);
}

BENCHMARK(BM_InventorySecondPage)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_InventorySecondPageFloor)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->MinWarmUpTime(kWarmUp);

}  // namespace

int main(int argc, char** argv) {
    int status = 0;
    {
        zvbench::FixtureSession session("bench-tablet-inventory");
        Screen screen;
        g_screen = &screen;
        if (!setUp(screen, session.server())) {
            std::fprintf(stderr, "the inventory page did not hold two pages of listings\n");
            status = 1;
        } else {
            registerWalk(screen.offsets.size());
            zvbench::initializeInterleaved(&argc, argv);
            zvbench::MedianRatioReporter reporter;
            benchmark::RunSpecifiedBenchmarks(&reporter);
            // The ratios from each screen and its floor timed in alternation, the same frames of the
            // walk a round; the second page sixteen times a round, the first page put back before
            // each (not timed).
            Screen& s = screen;
            const auto scroll = zvbench::pairedRatio(
                [&s](std::size_t i) {
                    s.scrollTo(s.offsets[i]);
                    zvbench::drawFrame(*s.window);
                },
                [&s](std::size_t i) { zvbench::draw(s.frames[i], kWidth, kHeight, kScale); }, 16, s.offsets.size());
            SecondPageFloor floor(s);
            const auto second = zvbench::pairedRatio(
                [&s](std::size_t) {
                    s.secondPageArrives();
                    zvbench::drawFrame(*s.window);
                },
                [&s, &floor](std::size_t) { floor(s); }, 16, 1, 41, [&s](std::size_t) {
                    s.backToFirstPage();
                    s.table()->reloadData();
                    s.window->layoutIfNeeded();
                });
            zvbench::printPaired(1, "a scrolled frame of the inventory page's listings", scroll, 1.5, 8);
            zvbench::printAgainstLimit(reporter, "(1) the inventory page's listings", "BM_InventoryScrollFrame",
                                       "BM_InventoryScrollLimit");
            zvbench::printPaired(2, "the inventory page's second page of 25 listings arriving", second, 3, 16);
        }
        std::fflush(stdout);
    }
    std::_Exit(status);
}
