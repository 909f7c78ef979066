// The tablet owner-review list (1024 x 768 points, scale 2) with 100 fixture reviews, side by side
// in one run with the floor:
//   (1) a rotation: the list takes the other orientation's width, every row height is measured
//       again on the sizing cell and the visible rows are drawn; the floor has Pango measure the
//       same texts at the new width and Cairo draw the visible rows (target: at most 2x, under 16 ms);
//   (2) an expand tap: one row reloaded with the other sizes cached, then the frame drawn; the
//       floor measures that row's texts and draws the frame (target: at most 2x, under 8 ms).
// Each is the median of five repetitions.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/finder/model/ZHConsumerReview.h"
#include "app/finder/model/ZHConsumerReviews.h"
#include "app/finder/model/ZHStyle.h"
#include "app/research/owners/ZHConsumerReviewCell.h"
#include "app/research/owners/ZHConsumerReviewTableController.h"
#include "bench/common/DirectDraw.h"
#include "bench/common/MedianRatioReporter.h"
#include "bench/common/ScreenBench.h"
#include "bench/common/ScratchSandbox.h"
#include "os/base/Log.h"
#include "os/device/Device.h"
#include "os/json/JSONReader.h"
#include "os/storage/Sandbox.h"
#include "os/testing/TestEnvironment.h"
#include "os/testing/Testing.h"
#include "os/ui/TableView.h"
#include "os/ui/ViewController.h"
#include "os/ui/Window.h"

namespace {

constexpr double kWidth = 1024, kHeight = 768, kScale = 2;
constexpr int kReviews = 100;
// The list's frame in each orientation: the right-hand column of the owner-ratings page.
const os::Rect kLandscapeList{{400, 120}, {600, 600}};
const os::Rect kPortraitList{{360, 120}, {384, 856}};

struct Screen {
    os::Ref<os::Window> window;
    os::Ref<os::TableView> table;
    os::Ref<ZHConsumerReviewTableController> controller;
    os::Ref<ZHStyle> style;
    // The texts the list measures on a rotation: each review's title, author line and body, and the
    // notes of the expanded rows.
    std::vector<std::string> texts;
    std::string expandedRow1;  // the texts the expand tap measures
    bool landscape = true;
};
Screen* g_screen = nullptr;

// A turn to the other orientation. Each turn's list is a point narrower than the last one of
// that orientation (for 40 turns), so that no text is measured at a width it was measured at.
int g_turn = 0;
double turnWidth(bool landscape, int turn) {
    return (landscape ? kLandscapeList : kPortraitList).size.width - (turn / 2) % 40;
}

void orient(Screen& s, bool landscape) {
    s.landscape = landscape;
    s.window->setFrame(landscape ? os::Rect(0, 0, kWidth, kHeight) : os::Rect(0, 0, kHeight, kWidth));
    os::Rect list = landscape ? kLandscapeList : kPortraitList;
    list.size.width = turnWidth(landscape, g_turn++);
    s.table->setFrame(list);
}

double listWidth(const Screen& s) { return s.table->frame().size.width; }

// Pango measuring `text` at `width` points in the cell's body font.
void measure(PangoLayout* layout, const std::string& text, double width) {
    pango_layout_set_text(layout, text.c_str(), -1);
    pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    benchmark::DoNotOptimize(h);
}

struct Measurer {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 14px");
    Measurer() {
        pango_layout_set_font_description(layout, font);
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    ~Measurer() {
        pango_font_description_free(font);
        g_object_unref(layout);
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

void BM_Rotation(benchmark::State& state) {
    Screen& s = *g_screen;
    for (auto _ : state) {
        orient(s, !s.landscape);
        s.controller->didRotate();
        s.window->layoutIfNeeded();
        zvbench::drawFrame(*s.window);
    }
}

void BM_RotationFloor(benchmark::State& state) {
    Screen& s = *g_screen;
    Measurer m;
    zvbench::Pictures pictures;
    std::vector<zvbench::DrawItem> items;
    zvbench::flatten(s.window, s.window, pictures, items);
    bool landscape = s.landscape;
    int turn = 0;
    for (auto _ : state) {
        landscape = !landscape;
        double width = turnWidth(landscape, turn++) - 60;
        for (const auto& text : s.texts) measure(m.layout, text, width);
        zvbench::draw(items, s.window->bounds().size.width, s.window->bounds().size.height, kScale);
    }
}

void BM_Expand(benchmark::State& state) {
    Screen& s = *g_screen;
    for (auto _ : state) {
        s.controller->tableViewDidSelectRowAtIndexPath(*s.table, os::IndexPath::forRowInSection(1, 0));
        s.window->layoutIfNeeded();
        zvbench::drawFrame(*s.window);
    }
}

void BM_ExpandFloor(benchmark::State& state) {
    Screen& s = *g_screen;
    Measurer m;
    zvbench::Pictures pictures;
    std::vector<zvbench::DrawItem> items;
    zvbench::flatten(s.window, s.window, pictures, items);
    for (auto _ : state) {
        measure(m.layout, s.expandedRow1, listWidth(s) - 60);
        zvbench::draw(items, s.window->bounds().size.width, s.window->bounds().size.height, kScale);
    }
}

// The first 100 owner reviews of the fixture back end's data, as one list.
std::optional<os::Value> fixtureReviews() {
    std::ifstream in(ZV_REVIEWS_FILE);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto parsed = os::JSONReader::read(bytes.str());
    if (!parsed || !parsed.value().dictionary()) return std::nullopt;
    os::Array list;
    for (const auto& [key, reviews] : *parsed.value().dictionary()) {
        if (!reviews.array()) continue;
        for (const auto& review : *reviews.array()) {
            if (static_cast<int>(list.size()) == kReviews) break;
            list.push_back(review);
        }
    }
    if (static_cast<int>(list.size()) < kReviews) return std::nullopt;
    return os::Value(os::Dictionary{{"reviews", os::Value(std::move(list))}, {"moreComing", os::Value(false)}});
}

bool setUp(Screen& s) {
    zvbench::useTablet(kWidth, kHeight, kScale);
    auto reply = fixtureReviews();
    if (!reply) return false;
    s.style = os::make<ZHStyle>();
    s.style->setConsumerReviews(ZHConsumerReviews::consumerReviewsWithDictionary(&*reply));
    if (!s.style->consumerReviews() || s.style->consumerReviews()->reviewCount() != kReviews) return false;
    // Row 0 starts expanded; the others show title, author line and body.
    const auto& reviews = s.style->consumerReviews()->reviews();
    for (std::size_t i = 0; i < reviews.size(); ++i) {
        const auto& review = reviews[i];
        s.texts.push_back(review->title().value_or(""));
        s.texts.push_back(ZHConsumerReviewCell::authorLine(*review));
        s.texts.push_back(review->body().value_or(""));
        if (i == 0) {
            s.texts.push_back(review->favoriteFeatures().value_or(""));
            s.texts.push_back(review->suggestImprovements().value_or(""));
        }
    }
    s.expandedRow1 = reviews[1]->title().value_or("") + "\n" + ZHConsumerReviewCell::authorLine(*reviews[1]) + "\n" +
                     reviews[1]->body().value_or("") + "\n" + reviews[1]->favoriteFeatures().value_or("") + "\n" +
                     reviews[1]->suggestImprovements().value_or("");
    s.window = zvbench::makeWindow(kWidth, kHeight, kScale);
    s.window->setRootViewController(os::make<os::ViewController>());
    s.table = os::make<os::TableView>(kLandscapeList);
    s.window->rootViewController()->view()->addSubview(s.table);
    s.controller = os::make<ZHConsumerReviewTableController>();
    s.controller->setStyle(s.style);
    s.controller->setTable(s.table);
    s.controller->refresh();
    s.window->layoutIfNeeded();
    os::testing::runUntilIdle();
    return s.controller->cellSizes().size() >= static_cast<std::size_t>(kReviews);
}

}  // namespace

int main(int argc, char** argv) {
    os::setLogSink([](os::LogLevel, const std::string&) {});
    os::testing::TestEnvironment::prepareProcess();
    zvbench::ScratchSandbox sandbox("bench-owner-reviews");
    Screen screen;
    g_screen = &screen;
    if (!setUp(screen)) {
        std::fprintf(stderr, "the owner-review list did not take the fixture reviews\n");
        return 1;
    }
    for (const auto& [name, fn] : std::vector<std::pair<const char*, void (*)(benchmark::State&)>>{
             {"BM_Rotation", BM_Rotation}, {"BM_RotationFloor", BM_RotationFloor},
             {"BM_Expand", BM_Expand}, {"BM_ExpandFloor", BM_ExpandFloor}})
        benchmark::RegisterBenchmark(name, fn)->Unit(benchmark::kMillisecond)->Repetitions(5);
    benchmark::Initialize(&argc, argv);
    zvbench::MedianRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    zvbench::printAgainstFloor(reporter, 1, "rotation of 100 reviews, every height measured, visible rows drawn",
                               "BM_Rotation", "BM_RotationFloor", 2, 16);
    zvbench::printAgainstFloor(reporter, 2, "expand tap, one row reloaded, frame drawn", "BM_Expand", "BM_ExpandFloor", 2,
                               8);
    std::fflush(stdout);
    return 0;
}
