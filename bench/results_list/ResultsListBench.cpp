// The cars-for-sale results list on a phone window (320 x 568 points, scale 2), side by side with
// its floors in one run:
// (1) scrolling the list with 100 listings loaded, 40 points a frame through the whole content,
//     each frame laid out and rendered, against Cairo and Pango drawing the same visible rows
//     straight into a surface, pictures and buttons included, texts laid out and pictures resampled
//     once (target: at most 1.1x, under 4 ms a frame); beside it the scroll's limit (the frame
//     shown moved by the step, only the newly exposed strip drawn) and the ratio to it;
// (2) a page of 25 SecondGo listings from the reply bytes to the rows laid out and rendered (the
//     inventory reader included), against simdjson reading the same bytes into plain records and
//     Cairo drawing the visible rows (target: at most 2x, under 8 ms).
// Each ratio is timed with the screen and its floor in alternation (see PairedRatio.h); the
// repetitions, the median of five each, run interleaved at random.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/inventory/ZVSecondGoInventoryAssembler.h"
#include "app/listings/ZVInventoryListViewController.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "backend/src/FixtureBackend.h"
#include "bench/common/LocalBackend.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/PairedRatio.h"
#include "bench/common/ScrollLimit.h"
#include "os/gfx/Image.h"
#include "os/json/JSONReader.h"
#include "os/ui/ImageView.h"
#include "os/ui/Label.h"
#include "os/ui/TableView.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 320, kHeight = 568, kScale = 2, kStep = 40;
const char* kTrims[] = {"Base", "Sport", "Touring", "Limited", "EX", "LX"};

std::string q(const std::string& text) { return "\"" + text + "\""; }
std::string field(const char* key, const std::string& value) { return q(key) + ":" + q(value) + ","; }

// A SecondGo page: every third listing a guaranteed-price SecondGo offer; no photo addresses, so
// the rows keep their placeholder and nothing goes to the network.
std::string page(int number) {
    std::string out = R"({"totalCount":100,"inventory":[)";
    for (int i = 0; i < 25; ++i) {
        std::string n = std::to_string(300000 + number * 25 + i);
        bool offer = i % 3 == 0;
        out += std::string(i ? "," : "") + "{" + field("inventoryId", "U-" + n) + field("vin", "1ZA0S15F0FS" + n) +
               field("make", "Aurelia") + field("model", "Solenne") + field("submodel", "Sedan") + field("year", "2015") +
               field("price", std::to_string(16000 + 41 * i)) + field("mileage", std::to_string(20000 + 113 * i)) +
               q("largePhotoUrls") + ":[]," + field("type", i % 4 ? "USED" : "CPO") + field("trim", kTrims[i % 6]) +
               field("styleId", "200100001") + field("styleName", "Touring 4dr Sedan") +
               field("extColor", "Ember Red|160,24,30") + field("intColor", "Black|0,0,0") + field("stockId", "P" + n) +
               field("usedAnchorInventory", offer ? "true" : "false") +
               field("guaranteedPrice", offer ? std::to_string(15500 + 41 * i) : "N/A") +
               field("guaranteedPriceExpireDate", offer ? "2035-12-31" : "N/A") + field("dealerDistance", "3.4") +
               field("franchiseId", "1000101") + field("locationId", "71") + field("dealerName", "Springfield Aurelia") +
               q("dealerRating") + ":" + q("4.5") + "}";
    }
    return out + "]}";
}

std::vector<std::string> g_pages;

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<ZVInventoryListViewController> list;
    Screen() {
        window = os::make<os::Window>(os::Rect(0, 0, kWidth, kHeight));
        window->setScreenScale(kScale);
        list = os::make<ZVInventoryListViewController>();
        auto vehicle = os::make<ZVVehicle>();
        vehicle->setPublicationState(1);
        list->setVehicle(vehicle);
        window->setRootViewController(list);
        window->makeKeyAndVisible();
        list->view()->setFrame(window->bounds());
    }
    os::Ref<os::TableView> table() const { return list->tableView(); }
    void show(const os::Ref<ZVVehicleInventoryList>& listings) {
        list->setInventoryList(listings);
        table()->reloadData();
        table()->setContentOffset({0, 0});
        table()->layoutIfNeeded();
    }
    void scrollTo(double y) {
        table()->setContentOffset({0, y});
        table()->layoutIfNeeded();
    }
    double lastOffset() const { return table()->contentSize().height - kHeight; }
};

os::Ref<ZVVehicleInventoryList> readPage(const std::string& text) {
    ZVSecondGoInventoryAssembler assembler;
    return assembler.assembleSecondGoInventoryList(os::JSONReader::read(std::string_view(text)).value());
}

os::Ref<ZVVehicleInventoryList> hundred() {
    auto all = os::make<ZVVehicleInventoryList>();
    for (const auto& p : g_pages) all->appendInventoryList(*readPage(p));
    return all;
}

void BM_ListScrollFrame(benchmark::State& state) {
    Screen screen;
    screen.show(hundred());
    double y = 0;
    for (auto _ : state) {
        screen.scrollTo(y);
        auto image = screen.window->snapshot();
        benchmark::DoNotOptimize(image);
        y = y + kStep > screen.lastOffset() ? 0 : y + kStep;
    }
    state.counters["rows"] = static_cast<double>(screen.table()->numberOfRowsInSection(0));
}

// The walk of the scroll, every step flattened once for the floor and the limit: the rows' fills,
// texts, pictures and buttons, texts laid out and pictures resampled once.
struct Walk {
    zvbench::Pictures pictures;
    std::vector<double> offsets;
    std::vector<std::vector<zvbench::DrawItem>> frames;
    os::Rect area;
    double differing = 0;  // the share of pixels where the floor's first frame differs from the screen's
    std::unique_ptr<zvbench::ScrollLimit> limit;
};

Walk* g_walk = nullptr;

void walkTheList(Walk& walk) {
    Screen screen;
    screen.show(hundred());
    walk.area = zvbench::shownArea(screen.table(), screen.window);
    for (double y = 0; y <= screen.lastOffset(); y += kStep) {
        screen.scrollTo(y);
        walk.offsets.push_back(y);
        walk.frames.emplace_back();
        zvbench::flatten(screen.window, screen.window, walk.pictures, walk.frames.back());
        if (walk.frames.size() == 1) {
            auto frame = screen.window->snapshot();
            walk.differing = zvbench::differingShare(walk.frames.back(), *frame, kScale);
            zvbench::printFrameDifference("(1) the list of 100 listings", walk.frames.back(), *frame, kScale);
        }
    }
    walk.limit = std::make_unique<zvbench::ScrollLimit>(walk.frames, walk.offsets, walk.area, kWidth, kHeight, kScale);
}

void BM_ListScrollFloor(benchmark::State& state) {
    Walk& walk = *g_walk;
    std::size_t i = 0;
    for (auto _ : state) {
        zvbench::draw(walk.frames[i], kWidth, kHeight, kScale);
        i = (i + 1) % walk.frames.size();
    }
    state.counters["frames_in_walk"] = static_cast<double>(walk.frames.size());
    state.counters["pixels_differing_pct"] = walk.differing * 100;
}

void BM_ListScrollLimit(benchmark::State& state) { g_walk->limit->run(state); }

void BM_PageToRows(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.show(readPage(g_pages[0]));
        auto image = screen.window->snapshot();
        benchmark::DoNotOptimize(image);
    }
}

struct PlainListing {
    std::string id, make, model, year, trim, price, mileage, dealer;
    bool offer = false;
};

// The page's floor: simdjson reading the bytes into plain records, the rows' texts laid out anew
// and the frame drawn.
struct PageFloor {
    zvbench::Pictures pictures;
    std::vector<zvbench::DrawItem> frame;
    simdjson::ondemand::parser parser;
    simdjson::padded_string bytes{g_pages[0]};
    double differing = 1;  // the share of pixels where the floor's frame differs from the screen's
    PageFloor() {
        Screen screen;
        screen.show(readPage(g_pages[0]));
        auto shown = screen.window->snapshot();
        zvbench::flatten(screen.window, screen.window, pictures, frame);
        differing = zvbench::differingShare(frame, *shown, kScale);
    }
    void run() {
        std::vector<PlainListing> listings;
        auto doc = parser.iterate(bytes);
        for (auto item : doc["inventory"].get_array()) {
            PlainListing l;
            for (auto f : item.get_object()) {
                std::string_view key = f.unescaped_key().value();
                auto value = f.value();
                if (value.type() != simdjson::ondemand::json_type::string) continue;
                std::string_view text = value.get_string().value();
                if (key == "inventoryId") l.id = text;
                else if (key == "make") l.make = text;
                else if (key == "model") l.model = text;
                else if (key == "year") l.year = text;
                else if (key == "trim") l.trim = text;
                else if (key == "price") l.price = text;
                else if (key == "mileage") l.mileage = text;
                else if (key == "dealerName") l.dealer = text;
                else if (key == "usedAnchorInventory") l.offer = text == "true";
            }
            listings.push_back(std::move(l));
        }
        if (listings.size() != 25) std::abort();
        // The page shown again: its texts' layouts kept, as the views find theirs kept (the
        // shared text layout cache), its pictures the ones already resampled.
        zvbench::draw(frame, kWidth, kHeight, kScale);
    }
};

void BM_PageFloor(benchmark::State& state) {
    PageFloor floor;
    for (auto _ : state) floor.run();
    state.counters["pixels_differing_pct"] = floor.differing * 100;
}

// Each repetition after the same warm-up, interleaved at random with the others'.
constexpr double kWarmUp = 0.05;
BENCHMARK(BM_ListScrollFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_ListScrollFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_ListScrollLimit)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_PageToRows)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);
BENCHMARK(BM_PageFloor)->Unit(benchmark::kMillisecond)->Repetitions(5)->MinWarmUpTime(kWarmUp);

}  // namespace

int main(int argc, char** argv) {
    // The screen's page hits (and any request it makes) go to a back end of the bench's own,
    // never to the application's default port.
    backend::FixtureBackend backend;
    if (!zvbench::startLocalBackend(backend)) return 1;
    for (int i = 0; i < 4; ++i) g_pages.push_back(page(i));
    Walk walk;
    walkTheList(walk);
    g_walk = &walk;
    zvbench::initializeInterleaved(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    {
        // (1) timed in alternation, a walk of the scroll a round.
        Screen screen;
        screen.show(hundred());
        const std::size_t n = walk.offsets.size();
        const auto paired = zvbench::pairedScrollRatio(
            *screen.window, [&](std::size_t i) { screen.scrollTo(walk.offsets[i]); }, walk.frames, kWidth, kHeight, kScale);
        zvbench::printPaired(1, "a scrolled frame of 100 listings / Cairo floor", paired, 1.1, 4);
        std::printf("    pixels_differing_pct %.3f\n", walk.differing * 100);
    }
    zvbench::printAgainstLimit(reporter, "(1) the list of 100 listings", "BM_ListScrollFrame", "BM_ListScrollLimit");
    {
        // (2) timed in alternation, ten pages a round.
        Screen screen;
        PageFloor floor;
        const auto paired = zvbench::pairedRatio(
            [&](std::size_t) {
                screen.show(readPage(g_pages[0]));
                auto image = screen.window->snapshot();
                benchmark::DoNotOptimize(image);
            },
            [&](std::size_t) { floor.run(); }, 10, 1);
        zvbench::printPaired(2, "a page of 25 from the reply to the rows / simdjson and Cairo floor", paired, 2, 8);
        std::printf("    pixels_differing_pct %.3f\n", floor.differing * 100);
    }
    std::fflush(stdout);
    std::_Exit(0);
}
