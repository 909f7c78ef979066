// The cars-for-sale results list on a phone window (320 x 568 points, scale 2), side by side with
// its floors in one run:
// (1) scrolling the list with 100 listings loaded, 40 points a frame through the whole content,
//     each frame laid out and rendered, against Cairo and Pango drawing the same visible rows
//     straight into a surface (target: at most 1.3x, under 4 ms a frame);
// (2) a page of 25 SecondGo listings from the reply bytes to the rows laid out and rendered (the
//     inventory reader included), against simdjson reading the same bytes into plain records and
//     Cairo drawing the visible rows (target: at most 2x, under 8 ms).
// Each is the median of five repetitions.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <simdjson.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "app/core/ZCNetworkConfiguration.h"
#include "app/inventory/ZVSecondGoInventoryAssembler.h"
#include "app/listings/ZVInventoryListViewController.h"
#include "app/vehicles/catalogue/ZVVehicle.h"
#include "app/vehicles/listings/ZVVehicleInventoryList.h"
#include "backend/src/FixtureBackend.h"
#include "bench/common/MedianRatioReporter.h"
#include "os/base/Log.h"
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

// What a frame shows, flattened: fills and texts in window points.
struct Item {
    enum Kind { Fill, Text } kind;
    os::Rect rect;
    os::Color color;
    std::string text;
    double fontSize = 17;
    bool bold = false;
};

void flatten(const os::Ref<os::View>& v, const os::Ref<os::Window>& w, std::vector<Item>& out) {
    if (v->isHidden()) return;
    os::Rect r = v->convertRectToView(v->bounds(), w);
    if (r.maxY() < 0 || r.minY() > kHeight) return;
    if (auto bg = v->backgroundColor(); bg && bg->a() > 0) out.push_back({Item::Fill, r, *bg, {}});
    if (auto l = std::dynamic_pointer_cast<os::Label>(v)) {
        std::string text = l->hasAttributedText() ? l->attributedText().string() : l->text();
        if (!text.empty()) out.push_back({Item::Text, r, l->textColor(), text, l->font().pointSize(), l->font().isBold()});
    }
    for (auto& s : v->subviews()) flatten(s, w, out);
}

void draw(const std::vector<Item>& items, std::vector<std::uint32_t>& copy) {
    int pw = static_cast<int>(kWidth * kScale), ph = static_cast<int>(kHeight * kScale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    for (const auto& it : items) {
        if (it.kind == Item::Fill) {
            cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a());
            cairo_rectangle(cr, it.rect.minX(), it.rect.minY(), it.rect.width(), it.rect.height());
            cairo_fill(cr);
            continue;
        }
        PangoLayout* layout = pango_cairo_create_layout(cr);
        PangoFontDescription* font = pango_font_description_new();
        pango_font_description_set_family(font, "DejaVu Sans");
        pango_font_description_set_weight(font, it.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_absolute_size(font, it.fontSize * PANGO_SCALE);
        pango_layout_set_font_description(layout, font);
        pango_layout_set_text(layout, it.text.c_str(), -1);
        pango_layout_set_width(layout, static_cast<int>(it.rect.width() * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        cairo_save(cr);
        cairo_rectangle(cr, it.rect.minX(), it.rect.minY(), it.rect.width(), it.rect.height());
        cairo_clip(cr);
        cairo_move_to(cr, it.rect.minX(), it.rect.minY());
        cairo_set_source_rgba(cr, it.color.r(), it.color.g(), it.color.b(), it.color.a());
        pango_cairo_show_layout(cr, layout);
        cairo_restore(cr);
        pango_font_description_free(font);
        g_object_unref(layout);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    copy.resize(static_cast<std::size_t>(pw) * ph);
    std::memcpy(copy.data(), cairo_image_surface_get_data(surface), copy.size() * 4);
    benchmark::DoNotOptimize(copy.data());
    cairo_surface_destroy(surface);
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

void BM_ListScrollFloor(benchmark::State& state) {
    Screen screen;
    screen.show(hundred());
    std::vector<std::vector<Item>> frames;
    for (double y = 0; y <= screen.lastOffset(); y += kStep) {
        screen.scrollTo(y);
        frames.emplace_back();
        flatten(screen.window, screen.window, frames.back());
    }
    std::vector<std::uint32_t> copy;
    std::size_t i = 0;
    for (auto _ : state) {
        draw(frames[i], copy);
        i = (i + 1) % frames.size();
    }
    state.counters["frames_in_walk"] = static_cast<double>(frames.size());
}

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

void BM_PageFloor(benchmark::State& state) {
    Screen screen;
    screen.show(readPage(g_pages[0]));
    std::vector<Item> frame;
    flatten(screen.window, screen.window, frame);
    simdjson::ondemand::parser parser;
    simdjson::padded_string bytes(g_pages[0]);
    std::vector<std::uint32_t> copy;
    for (auto _ : state) {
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
        draw(frame, copy);
    }
}

BENCHMARK(BM_ListScrollFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ListScrollFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PageToRows)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PageFloor)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    os::setLogSink([](os::LogLevel, const std::string&) {});
    // The screen's page hits (and any request it makes) go to a back end of the bench's own,
    // never to the application's default port.
    backend::FixtureBackend backend;
    try {
        backend.start();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "fixture back end: %s\n", e.what());
        return 1;
    }
    const std::string local = "http://127.0.0.1:" + std::to_string(backend.port());
    ::setenv(ZCNetworkConfiguration::kLocalURLVariable, local.c_str(), 1);
    for (int i = 0; i < 4; ++i) g_pages.push_back(page(i));
    benchmark::Initialize(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.ratio("(1) a scrolled frame of 100 listings / Cairo floor", "BM_ListScrollFrame", "BM_ListScrollFloor", 1.3);
    reporter.absolute("(1) a scrolled frame", "BM_ListScrollFrame", 4.0);
    reporter.ratio("(2) a page of 25 from the reply to the rows / simdjson and Cairo floor", "BM_PageToRows", "BM_PageFloor", 2.0);
    reporter.absolute("(2) a page of 25 to the rows", "BM_PageToRows", 8.0);
    std::fflush(stdout);
    std::_Exit(0);
}
