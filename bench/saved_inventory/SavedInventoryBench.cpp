// The tablet's saved-listings section (1024 x 768 points, scale 2) appearing with 100 saved
// listings, side by side with its floor in one run:
// (1) the listings reply bytes (prepared in process from the fixture data, four VINs saved twice)
//     read into listings, handed to the saved list, which drops the repeated VINs, counts them,
//     rebuilds the dealer pins and sorts by price, and the section drawn; against simdjson reading
//     the same bytes into plain records, deduplicated, sorted by price and the pins' region found,
//     and Cairo and Pango drawing the same cards and map straight into a surface (target: at most
//     3x, under 16 ms). Timed with the two in alternation (see PairedRatio.h); beside it the
//     median of five repetitions, interleaved at random.
#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/finder/map/ZVVehicleInventoryCard_iPad.h"
#include "app/finder/saved/ZHSavedInventoryController.h"
#include "app/finder/saved/ZHSavedInventoryDetailController_old.h"
#include "app/vehicles/listings/ZVInventoryRepository.h"
#include "app/vehicles/listings/ZVVehicleInventoryAssembler.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "backend/src/DataStore.h"
#include "backend/src/FixtureBackend.h"
#include "backend/src/routes/Routes.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/LocalBackend.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/ScreenBench.h"
#include "os/base/Log.h"
#include "os/json/JSONReader.h"
#include "os/ui/MapView.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 1024, kHeight = 768, kScale = 2;
constexpr int kListings = 100, kRepeated = 4;

std::string g_reply;

// The listings reply for 96 fixture listings and four of them again under other ids (a car listed
// twice), photo addresses left out so that nothing goes to the network.
std::string prepareReply() {
    auto data = backend::DataStore::load(backend::DataStore::defaultDirectory());
    backend::Json list = backend::Json::array();
    for (const auto& listing : data->listings()) {
        if (list.size() >= kListings - kRepeated) break;
        if (listing.value("inventoryId", "").empty()) continue;
        auto reply = backend::Routes::listingReply(*data, listing);
        for (const char* key : {"photoUrlsT", "photoUrlsE", "f34PhotoUrlE", "f34PhotoUrlT"}) reply.erase(key);
        reply["photoCount"] = 0;
        list.push_back(reply);
    }
    for (int i = 0; i < kRepeated; ++i) {
        auto again = list[static_cast<std::size_t>(i * 7)];
        again["inventoryId"] = "R-" + std::to_string(i);
        list.push_back(again);
    }
    return backend::Json{{"totalCount", list.size()}, {"resultsList", list}}.dump();
}

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<ZHSavedInventoryController> screen;
    Screen() {
        ZHSavedInventoryController::registerScene("iPad");
        ZVVehicleInventoryCard_iPad::registerNib();
        window = zvbench::makeWindow(kWidth, kHeight, kScale);
        screen = ZHSavedInventoryController::make("iPad");
        window->setRootViewController(screen);
        screen->view()->setFrame(window->bounds());
        window->layoutIfNeeded();
    }
    // The reply read into listings, saved newest first, and the section showing them.
    void appear(const std::string& bytes) {
        auto list = ZVVehicleInventoryAssembler::sharedInstance()->inventoryListWithDictionary(
            os::JSONReader::read(std::string_view(bytes)).value());
        auto repository = ZVInventoryRepository::sharedInstance();
        while (repository->countOfSavedInventory() > 0) repository->removeObjectFromSavedInventoryAtIndex(0);
        std::size_t i = 0;
        for (const auto& l : list->listings()) repository->insertObjectInSavedInventoryAtIndex(l, i++);
        auto detail = screen->inventoryDetailController();
        detail->updateContent();
        detail->sortSavedInventory(0);
        detail->table()->layoutIfNeeded();
        window->layoutIfNeeded();
    }
};

void BM_SavedSectionAppears(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.appear(g_reply);
        zvbench::drawFrame(*screen.window);
    }
    auto detail = screen.screen->inventoryDetailController();
    state.counters["shown"] = detail->inventoryList()->inventoryCount();
    state.counters["pins"] = static_cast<double>(screen.screen->mapView()->annotations().size());
}

struct PlainListing {
    std::string id, vin, type, msrp, price, location, dealer;
    double lat = 0, lon = 0, sortPrice = 0;
};

// The floor: simdjson reading the bytes into plain records, deduplicated, sorted by price and the
// pins' region found, and the section's frame drawn.
struct Floor {
    zvbench::Pictures pictures;
    std::vector<zvbench::DrawItem> frame;
    simdjson::ondemand::parser parser;
    simdjson::padded_string bytes{g_reply};
    double differing = 1;  // the share of pixels where the floor's frame differs from the screen's
    explicit Floor(bool print = false) {
        Screen screen;  // gone before any timing: it would follow the saved listings' changes
        screen.appear(g_reply);
        auto shown = screen.window->snapshot();
        zvbench::flatten(screen.window, screen.window, pictures, frame);
        differing = zvbench::differingShare(frame, *shown, kScale);
        if (print) zvbench::printFrameDifference("the saved section", frame, *shown, kScale);
    }
    void run() {
        std::vector<PlainListing> listings;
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
                else if (key == "inventoryType") l.type = text;
                else if (key == "msrpPrice") l.msrp = text;
                else if (key == "inventoryPrice") l.price = text;
                else if (key == "dealerLocationId") l.location = text;
                else if (key == "dealerName") l.dealer = text;
            }
            listings.push_back(std::move(l));
        }
        std::unordered_set<std::string> vins;
        std::vector<PlainListing> shown;
        for (auto& l : listings)
            if (vins.insert(l.vin).second) {
                l.sortPrice = std::strtod((l.type == "NEW" ? l.msrp : l.price).c_str(), nullptr);
                shown.push_back(std::move(l));
            }
        std::stable_sort(shown.begin(), shown.end(), [](const PlainListing& a, const PlainListing& b) { return a.sortPrice < b.sortPrice; });
        std::set<std::string> pins;
        double minLat = 90, maxLat = -90, minLon = 180, maxLon = -180;
        for (const auto& l : shown)
            if (pins.insert(l.location).second) {
                minLat = std::min(minLat, l.lat), maxLat = std::max(maxLat, l.lat);
                minLon = std::min(minLon, l.lon), maxLon = std::max(maxLon, l.lon);
            }
        if (shown.size() != kListings - kRepeated) std::abort();
        benchmark::DoNotOptimize(maxLat + minLat + maxLon + minLon);
        zvbench::draw(frame, kWidth, kHeight, kScale);
    }
};

void BM_SavedSectionFloor(benchmark::State& state) {
    Floor floor;
    for (auto _ : state) floor.run();
    state.counters["pixels_differing_pct"] = floor.differing * 100;
}

// Each repetition after the same warm-up, interleaved at random with the other's.
constexpr double kWarmUp = 0.05;
BENCHMARK(BM_SavedSectionAppears)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_SavedSectionFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);

}  // namespace

int main(int argc, char** argv) {
    // Any request the screen makes goes to a back end of the bench's own.
    backend::FixtureBackend backend;
    if (!zvbench::startLocalBackend(backend)) return 1;
    try {
        g_reply = prepareReply();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fixture reply: %s\n", e.what());
        return 1;
    }
    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    {
        // The ratio from the two timed in alternation, five appearances a round.
        Screen screen;
        Floor floor(true);
        const auto paired = zvbench::pairedRatio(
            [&](std::size_t) {
                screen.appear(g_reply);
                zvbench::drawFrame(*screen.window);
            },
            [&](std::size_t) { floor.run(); }, 5, 1);
        zvbench::printPaired(1, "the saved section appearing with 100 saved listings / simdjson and Cairo floor", paired, 3,
                             16);
        std::printf("    pixels_differing_pct %.3f\n", floor.differing * 100);
    }
    double ours = reporter.realTime["BM_SavedSectionAppears"] / 1e6, floor = reporter.realTime["BM_SavedSectionFloor"] / 1e6;
    std::printf("    the medians of the repetitions: %.3f ms, floor %.3f ms, ratio %.2f\n",
                ours, floor, floor > 0 ? ours / floor : 0.0);
    std::fflush(stdout);
    std::_Exit(0);
}
